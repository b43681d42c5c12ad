/*
 * Runs the launcher with the review switch on a virtual X display and checks that it never takes
 * the keyboard focus. Another window is given the focus first. The launcher's window is then
 * looked up by its process id, and the active window is sampled about every 50 ms until the
 * launcher exits. At the end, the sampled list must contain only the window that held the focus
 * beforehand, and the run must have produced a clean exit and a complete review.
 */
#include "childprocess.h"
#include "launchertest.h"
#include "reviewoutput.h"
#include "xvfbsession.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>

class TestReviewXvfb : public QObject
{
    Q_OBJECT

private slots:
    void reviewLeavesTheFocusWhereItWas();
};

void TestReviewXvfb::reviewLeavesTheFocusWhereItWas()
{
    XvfbSession xvfb(true);
    QVERIFY2(xvfb.isRunning(), qPrintable(xvfb.errorString()));

    // A person's own window holds the focus: openbox activates xmessage when it maps.
    ChildProcess holder;
    holder.setProcessEnvironment(xvfb.environment());
    holder.start(QStringLiteral("xmessage"), {QStringLiteral("-center"), QStringLiteral("my own window")});
    QVERIFY2(holder.waitForStarted(), "xmessage (Debian package x11-utils) could not be started");
    // xdotool's "getactivewindow" output is compared as text with the id that a search for the
    // Xmessage class returns.
    const auto activeWindow = [&xvfb] { return xvfb.xdotool({QStringLiteral("getactivewindow")}); };
    QString focused;
    // The wait lasts up to 20 s, until the active window is not empty and is the xmessage window.
    // The id is kept in "focused" for the final comparison.
    QTRY_VERIFY_WITH_TIMEOUT(!(focused = activeWindow()).isEmpty()
            && focused
                == xvfb.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                    QStringLiteral("Xmessage")}),
        20000);

    QTemporaryDir current;
    const QString folder = current.filePath(QStringLiteral("review"));
    QTemporaryDir runtime;
    QProcessEnvironment environment = xvfb.environment();
    environment.insert(QStringLiteral("PELLDOCS_REVIEW_OUTPUT"), folder);
    // A separate runtime directory keeps the launcher from using the host's.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    ChildProcess launcher;
    launcher.setWorkingDirectory(current.path());
    launcher.setProcessEnvironment(environment);
    launcher.start(QStringLiteral(LAUNCHER_BINARY), {QStringLiteral("--pelldocs-review")});
    QVERIFY(launcher.waitForStarted());

    // Watched from start to exit, so that even a moment's activation shows.
    const QDeadlineTimer deadline(60000);
    QString windowId;
    QStringList activeWindows;
    // Each pass first looks for the launcher's window until it is found, then records the active
    // window. The pass repeats until the launcher finishes or 60 s have passed.
    do {
        if (windowId.isEmpty()) {
            windowId = xvfb.waitForWindow(launcher.processId(), 0);
            if (!windowId.isEmpty()) {
                // The window is really mapped, only fully transparent, while the review captures it.
                QCOMPARE(xvfb.windowGeometry(windowId).size(), QSize(960, 640));
                QCOMPARE(xvfb.xprop({QStringLiteral("-id"), windowId, QStringLiteral("_NET_WM_WINDOW_OPACITY")}),
                    QStringLiteral("_NET_WM_WINDOW_OPACITY(CARDINAL) = 0"));
            }
        }
        activeWindows << activeWindow();
    } while (!launcher.waitForFinished(50) && launcher.state() != QProcess::NotRunning && !deadline.hasExpired());
    // If the deadline ended the loop while the launcher was still running, this comparison fails.
    QCOMPARE(launcher.state(), QProcess::NotRunning);
    QVERIFY2(!windowId.isEmpty(), "the review window never appeared");
    // After duplicates are removed, exactly one entry must remain: the window that was focused
    // before the launch. Any activation of another window, however brief, would add a second
    // entry.
    activeWindows.removeDuplicates();
    QCOMPARE(activeWindows, QStringList(focused));

    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher.exitCode(), 0);
    QCOMPARE(launcher.readAllStandardError(), QByteArray());
    QCOMPARE(launcher.readAllStandardOutput(), QByteArray());
    checkCompleteReview(folder);
}

LAUNCHER_TEST_MAIN(TestReviewXvfb)

#include "tst_reviewxvfb.moc"
