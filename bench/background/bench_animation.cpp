#include "launchertest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

constexpr int animatedMs = 20000;

// User plus system CPU time of a process so far, in seconds.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The command name may hold blanks; the fields after its closing parenthesis do not.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks / sysconf(_SC_CLK_TCK);
}

// The peak resident memory of a process, in MiB.
double peakMemoryMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

} // namespace

// What the animation costs while a user just looks at it: the program in a real window for 20 s.
class BenchAnimation : public QObject
{
    Q_OBJECT

private slots:
    void animatedWindow();
};

void BenchAnimation::animatedWindow()
{
    XvfbSession session;
    QVERIFY2(session.isRunning(), qPrintable(session.errorString()));
    QTemporaryDir folder;
    ChildProcess program;
    program.setWorkingDirectory(folder.path());
    program.setStandardErrorFile(QProcess::nullDevice());
    const QString window = session.startWindowed(program, QStringLiteral(LAUNCHER_BINARY), QStringList());
    QVERIFY2(!window.isEmpty(), "the program showed no window");

    const double cpuBefore = cpuSeconds(program.processId());
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(animatedMs);
    const double cpu = cpuSeconds(program.processId()) - cpuBefore;
    const double seconds = wall.nsecsElapsed() / 1e9;
    QVERIFY(cpu >= 0);

    qInfo("animating in a real window for %.1f s: CPU %.1f %% of one core (user + system %.2f s), peak memory "
          "%.1f MiB",
        seconds, 100.0 * cpu / seconds, cpu, peakMemoryMiB(program.processId()));
}

LAUNCHER_TEST_MAIN(BenchAnimation)

#include "bench_animation.moc"
