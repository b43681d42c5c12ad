#include "childprocess.h"
#include "launchertest.h"
#include "reviewoutput.h"
#include "xvfbsession.h"

#include <QTemporaryDir>

class TestReviewXvfb : public QObject
{
    Q_OBJECT

private slots:
    void reviewOnARealServer();
};

void TestReviewXvfb::reviewOnARealServer()
{
    XvfbSession xvfb;
    QVERIFY2(xvfb.isRunning(), qPrintable(xvfb.errorString()));

    QTemporaryDir current;
    const QString folder = current.filePath(QStringLiteral("review"));
    QProcessEnvironment env = xvfb.environment();
    env.insert(QStringLiteral("PELLDOCS_REVIEW_OUTPUT"), folder);

    ChildProcess launcher;
    launcher.setProcessEnvironment(env);
    launcher.setWorkingDirectory(current.path());
    launcher.start(QStringLiteral(LAUNCHER_BINARY), {QStringLiteral("--pelldocs-review")});
    QVERIFY(launcher.waitForStarted());

    // The window is really mapped, only fully transparent, while the review captures it.
    const QString windowId = xvfb.waitForWindow(launcher.processId());
    QVERIFY2(!windowId.isEmpty(), "the review window never appeared");
    QCOMPARE(xvfb.windowGeometry(windowId).size(), QSize(960, 640));
    QProcess xprop;
    xprop.setProcessEnvironment(env);
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId, QStringLiteral("_NET_WM_WINDOW_OPACITY")});
    QVERIFY(xprop.waitForFinished());
    QCOMPARE(xprop.readAllStandardOutput().trimmed(), QByteArray("_NET_WM_WINDOW_OPACITY(CARDINAL) = 0"));

    QVERIFY(launcher.waitForFinished(60000));
    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher.exitCode(), 0);
    checkCompleteReview(folder);
}

LAUNCHER_TEST_MAIN(TestReviewXvfb)

#include "tst_reviewxvfb.moc"
