#include "launchertest.h"
#include "runfigures.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

// Start-up as a user meets it: the built program, started afresh each run.
class bench_Startup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstShownFrame();
    void snapshotSaved();

private:
    std::unique_ptr<XvfbSession> session;
};

void bench_Startup::initTestCase()
{
    session = std::make_unique<XvfbSession>();
    QVERIFY2(session->isRunning(), qPrintable(session->errorString()));
}

// From the start of the process until its window is viewable on the X server, which is when the window
// system asks it for its first frame. The window is looked for every 2 ms, each look an xdotool run of
// about as long, so figures carry a few milliseconds of slack.
void bench_Startup::firstShownFrame()
{
    QTemporaryDir folder;
    QVector<double> times;
    // One run more than counted: the first warms the caches.
    for (int run = 0; run <= timedRuns; ++run) {
        ChildProcess program;
        program.setProcessEnvironment(session->environment());
        program.setWorkingDirectory(folder.path());
        QElapsedTimer clock;
        clock.start();
        program.start(QStringLiteral(LAUNCHER_BINARY), QStringList());
        QString window;
        while (window.isEmpty() && !clock.hasExpired(30000) && program.state() != QProcess::NotRunning) {
            window = session->xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                QStringLiteral("--pid"), QString::number(program.processId())});
            if (window.isEmpty())
                QTest::qSleep(2);
        }
        const double elapsed = clock.nsecsElapsed() / 1e6;
        QVERIFY2(!window.isEmpty(), "the program showed no window");
        if (run > 0)
            times << elapsed;
    }
    report("process start to window shown", times);
}

// From the start of the process until it has saved its snapshot and ended, off screen.
void bench_Startup::snapshotSaved()
{
    QVector<double> times;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (int run = 0; run <= timedRuns; ++run) {
        QTemporaryDir folder;
        ChildProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(folder.path());
        program.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        program.start(QStringLiteral(LAUNCHER_BINARY), {QStringLiteral("--snapshot")});
        QVERIFY(program.waitForFinished(60000));
        const double elapsed = clock.nsecsElapsed() / 1e6;
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("KORVATH_ZERELIN_demo_ver_1.png"))));
        if (run > 0)
            times << elapsed;
    }
    report("process start to snapshot saved", times);
}

LAUNCHER_TEST_MAIN(bench_Startup)

#include "bench_startup.moc"
