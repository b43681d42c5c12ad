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
    QProcessEnvironment output;
    output.insert(QStringLiteral("PELLDOCS_REVIEW_OUTPUT"), folder);

    ChildProcess launcher;
    launcher.setWorkingDirectory(current.path());
    // The window is really mapped, only fully transparent, while the review captures it.
    const QString windowId
        = xvfb.startWindowed(launcher, QStringLiteral(LAUNCHER_BINARY), {QStringLiteral("--pelldocs-review")}, output);
    QVERIFY2(!windowId.isEmpty(), "the review window never appeared");
    QCOMPARE(xvfb.windowGeometry(windowId).size(), QSize(960, 640));
    QCOMPARE(xvfb.xprop({QStringLiteral("-id"), windowId, QStringLiteral("_NET_WM_WINDOW_OPACITY")}),
        QStringLiteral("_NET_WM_WINDOW_OPACITY(CARDINAL) = 0"));

    QVERIFY(launcher.waitForFinished(60000));
    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher.exitCode(), 0);
    checkCompleteReview(folder);
}

LAUNCHER_TEST_MAIN(TestReviewXvfb)

#include "tst_reviewxvfb.moc"
