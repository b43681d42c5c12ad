/*
 * Checks the XvfbSession helper that the window tests rely on. Each session must own a virtual X
 * server on its own display number until the session is destroyed, and openbox must run only when
 * the constructor is given true. startWindowed and waitForWindow must find a process's window, or
 * give up on a process that has none, and a missing server binary must show up in errorString. The
 * X tools xdpyinfo and xprop, run as child processes, serve as independent witnesses of the
 * server's state.
 */
#include "launchertest.h"

#include <QTemporaryDir>

namespace {

// What xdpyinfo says about a display, "" when nobody answers there.
QString describeDisplay(const QString &display)
{
    ChildProcess xdpyinfo;
    // Error output goes to the null device, so a display that does not answer fails quietly. A
    // timeout after 20 seconds and a nonzero exit both give the empty string.
    xdpyinfo.setStandardErrorFile(QProcess::nullDevice());
    xdpyinfo.start(QStringLiteral("xdpyinfo"), {QStringLiteral("-display"), display});
    if (!xdpyinfo.waitForFinished(20000) || xdpyinfo.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(xdpyinfo.readAllStandardOutput());
}

} // namespace

class tst_XvfbSession : public QObject
{
    Q_OBJECT

private slots:
    void serverAnswersUntilDestroyed();
    void parallelSessionsGetTheirOwnDisplays();
    void windowManagerOnlyWhenAsked_data();
    void windowManagerOnlyWhenAsked();
    void waitForWindowFindsTheProgramsWindow();
    void waitForWindowGivesUpOnWindowlessProcess();
    void missingServerIsReportedClearly();
};

void tst_XvfbSession::serverAnswersUntilDestroyed()
{
    // The display name is kept outside the inner block so the same display can be asked again
    // after the session's destructor has run.
    QString display;
    {
        XvfbSession session;
        QVERIFY2(session.isRunning(), qPrintable(session.errorString()));
        display = session.display();
        // A display name must be a colon followed only by digits, such as :99, with no host or
        // screen part.
        QVERIFY2(QRegularExpression(QStringLiteral("^:\\d+$")).match(display).hasMatch(), qPrintable(display));
        QCOMPARE(session.environment().value(QStringLiteral("DISPLAY")), display);
        QCOMPARE(session.environment().value(QStringLiteral("QT_QPA_PLATFORM")), QStringLiteral("xcb"));

        const QString info = describeDisplay(display);
        // These exact xdpyinfo lines pin the server at 1600x1000 pixels and a depth of 24.
        QVERIFY2(info.contains(QLatin1String("dimensions:    1600x1000 pixels")), qPrintable(info));
        QVERIFY2(info.contains(QLatin1String("depth of root window:    24 planes")), qPrintable(info));
    }
    QVERIFY2(describeDisplay(display).isEmpty(), "the server outlived its session");
}

void tst_XvfbSession::parallelSessionsGetTheirOwnDisplays()
{
    XvfbSession first;
    XvfbSession second;
    QVERIFY2(first.isRunning(), qPrintable(first.errorString()));
    QVERIFY2(second.isRunning(), qPrintable(second.errorString()));
    QVERIFY(first.display() != second.display());
    QVERIFY(!describeDisplay(first.display()).isEmpty());
    QVERIFY(!describeDisplay(second.display()).isEmpty());
}

void tst_XvfbSession::windowManagerOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("withWindowManager");
    QTest::newRow("bare server") << false;
    QTest::newRow("with openbox") << true;
}

void tst_XvfbSession::windowManagerOnlyWhenAsked()
{
    QFETCH(bool, withWindowManager);
    XvfbSession session(withWindowManager);
    QVERIFY2(session.isRunning(), qPrintable(session.errorString()));

    ChildProcess xprop;
    xprop.setProcessEnvironment(session.environment());
    // A window manager that follows the EWMH convention sets _NET_SUPPORTING_WM_CHECK on the root
    // window. xprop prints a window id only when the property exists, so its presence must match
    // the row.
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    QVERIFY(xprop.waitForFinished(20000));
    const QString answer = QString::fromLocal8Bit(xprop.readAllStandardOutput());
    QVERIFY2(answer.contains(QLatin1String("window id")) == withWindowManager, qPrintable(answer));
}

void tst_XvfbSession::waitForWindowFindsTheProgramsWindow()
{
    XvfbSession session;
    QVERIFY2(session.isRunning(), qPrintable(session.errorString()));
    QTemporaryDir folder;
    ChildProcess program;
    program.setWorkingDirectory(folder.path());
    const QString window = session.startWindowed(program, QStringLiteral(LAUNCHER_BINARY), QStringList());
    QVERIFY2(!window.isEmpty(), "no visible window of the program");
    // getwindowpid must name the launcher's own process. The geometry asked for id 0x7fffffff must
    // come back invalid.
    const QString pid = session.xdotool({QStringLiteral("getwindowpid"), window});
    QCOMPARE(pid.toLongLong(), program.processId());
    QVERIFY(session.windowGeometry(window).isValid());
    QVERIFY(!session.windowGeometry(QStringLiteral("0x7fffffff")).isValid());
}

void tst_XvfbSession::waitForWindowGivesUpOnWindowlessProcess()
{
    XvfbSession session;
    QVERIFY2(session.isRunning(), qPrintable(session.errorString()));
    ChildProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(sleeper.waitForStarted());
    // sleep opens no window, so waitForWindow must give up after its 500 ms and return an empty
    // id.
    QCOMPARE(session.waitForWindow(sleeper.processId(), 500), QString());
}

void tst_XvfbSession::missingServerIsReportedClearly()
{
    // PATH points at an empty folder only while the constructor runs, so no server binary can be
    // found. It is restored at once so that later tests are unaffected. The error text must then
    // mention xvfb.
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    XvfbSession session;
    qputenv("PATH", path);

    QVERIFY(!session.isRunning());
    QVERIFY2(session.errorString().contains(QLatin1String("xvfb")), qPrintable(session.errorString()));
}

LAUNCHER_TEST_MAIN(tst_XvfbSession)

#include "tst_xvfbsession.moc"
