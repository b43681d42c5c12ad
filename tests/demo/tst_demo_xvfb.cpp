/*
 * Drives the demo through a real X server from outside. Three tests start the launcher binary as
 * its own process on the session's display. They click it with xdotool at fixed form coordinates
 * and judge the result by exit code, WM_STATE or whether the options dialog is visible. Two tests
 * instead show a DemoFixture window in this process on the same server, so that status labels and
 * timers can be read directly while the clicks still pass through X. The session is held by
 * reference and must outlive the test object.
 */
#include "childprocess.h"
#include "demofixture.h"
#include "launchertest.h"

#include <QDialog>
#include <QPushButton>

namespace {

// Centre of a control, in window coordinates of the 960 x 640 form.
const QPoint exitButton(871, 181);
// These are form coordinates, so they stay valid wherever the window manager places the window; a
// layout change in the form means updating them.
const QPoint hideButton(841, 181);
const QPoint configButton(767, 450);
const QPoint startButton(679, 449);

// xdotool search --name matches this against the window title, so it must equal the dialog's
// title.
const QString dialogTitle = QStringLiteral("Tùy chọn · Demo");
const QString welcome = QStringLiteral("Chào mừng anh hùng bước vào giang hồ!");

} // namespace

class TestDemoXvfb : public QObject
{
    Q_OBJECT

public:
    explicit TestDemoXvfb(const XvfbSession &session)
        : session(session)
    {
    }

private slots:
    void exitButtonEndsProgram();
    void hideButtonMinimises();
    void escapeClosesOptionsDialog();
    void startGameShowsWelcome();
    void clickThroughNotice_data();
    void clickThroughNotice();

private:
    // Starts the program on the X server; returns its window id, "" if no window came.
    QString startProgram(ChildProcess *program) const;
    void click(const QString &windowId, const QPoint &point) const;
    void clickOnScreen(const QPoint &point) const;
    QString windowState(const QString &windowId) const;
    bool dialogShown() const;

    const XvfbSession &session;
};

QString TestDemoXvfb::startProgram(ChildProcess *program) const
{
    // The launcher's error output goes straight into the test log, so a failed start can be read
    // there.
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    return session.startWindowed(*program, QStringLiteral(LAUNCHER_BINARY), QStringList());
}

void TestDemoXvfb::click(const QString &windowId, const QPoint &point) const
{
    // Converts form coordinates to screen coordinates: a window at (320, 180) and the exit button
    // at (871, 181) give a click at (1191, 361).
    clickOnScreen(session.windowGeometry(windowId).topLeft() + point);
}

void TestDemoXvfb::clickOnScreen(const QPoint &point) const
{
    // One xdotool call moves the pointer and then presses button 1, so the click always lands
    // where the pointer was just put.
    session.xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
        QStringLiteral("click"), QStringLiteral("1")});
}

QString TestDemoXvfb::windowState(const QString &windowId) const
{
    // xprop prints the WM_STATE property, whose state reads "Normal" or "Iconic"; callers search
    // for those words.
    return session.xprop({QStringLiteral("-id"), windowId, QStringLiteral("WM_STATE")});
}

bool TestDemoXvfb::dialogShown() const
{
    // xdotool prints one id for each visible window with a matching name, so empty output means no
    // such dialog is shown.
    return !session
                .xdotool(
                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), dialogTitle})
                .isEmpty();
}

void TestDemoXvfb::exitButtonEndsProgram()
{
    ChildProcess program;
    const QString window = startProgram(&program);
    QVERIFY2(!window.isEmpty(), "the program shows its window");

    click(window, exitButton);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

void TestDemoXvfb::hideButtonMinimises()
{
    ChildProcess program;
    const QString window = startProgram(&program);
    QVERIFY2(!window.isEmpty(), "the program shows its window");
    // Waiting for Normal first makes the later Iconic a change caused by the click, not a state
    // the window started in.
    QTRY_VERIFY(windowState(window).contains(QStringLiteral("Normal")));

    click(window, hideButton);
    QTRY_VERIFY_WITH_TIMEOUT(windowState(window).contains(QStringLiteral("Iconic")), 10000);
    // Minimising must leave the program running.
    QCOMPARE(program.state(), QProcess::Running);
}

void TestDemoXvfb::escapeClosesOptionsDialog()
{
    ChildProcess program;
    const QString window = startProgram(&program);
    QVERIFY2(!window.isEmpty(), "the program shows its window");

    click(window, configButton);
    QTRY_VERIFY_WITH_TIMEOUT(dialogShown(), 10000);
    // No window is named, so the key goes to the focused window, which is the modal dialog.
    session.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    QTRY_VERIFY_WITH_TIMEOUT(!dialogShown(), 10000);
    QCOMPARE(program.state(), QProcess::Running);

    // The window takes clicks again once the dialog is gone.
    click(window, exitButton);
    // A normal exit with code 0 proves the exit button worked after the dialog closed.
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);
}

// The status lines cannot be read from outside the program, so here the window is this test's own, on the same
// X server, and xdotool's click reaches it through the server as any other.
void TestDemoXvfb::startGameShowsWelcome()
{
    DemoFixture demo;
    demo.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&demo.window));
    // The native window id in decimal is the form that xdotool and xprop take.
    const QString window = QString::number(demo.window.winId());
    // Until the server knows the window's geometry, click could not place the pointer on it.
    QTRY_VERIFY(session.windowGeometry(window).isValid());

    click(window, startButton);
    QTRY_COMPARE(demo.ui.lblUpdateMsg1->text(), welcome);
    QCOMPARE(demo.ui.lblUpdateMsg2->text(), QStringLiteral("DEMO · Không khởi chạy game thật"));
    // The first timer carrying the pelldocsDemoProgress property must have stopped once the game
    // was started.
    QVERIFY(!demo.markedTimers().first()->isActive());
}

void TestDemoXvfb::clickThroughNotice_data()
{
    // The button whose click brings up the notice tip.
    QTest::addColumn<QString>("noticeFrom");
    // The button lying under that tip, which the second click aims at.
    QTest::addColumn<QString>("clicked");
    // True when the second click should open the options dialog, false when it should put the
    // welcome text in the first status line.
    QTest::addColumn<bool>("opensDialog");

    QTest::newRow("Auto PK, then Bắt Đầu")
        << QStringLiteral("btnOpenAutoPK") << QStringLiteral("btnStartGame") << false;
    QTest::newRow("Bắt Đầu, then Cấu Hình")
        << QStringLiteral("btnStartGame") << QStringLiteral("btnOpenConfigDlg") << true;
    QTest::newRow("Auto Train, then Cấu Hình")
        << QStringLiteral("btnBatAuto") << QStringLiteral("btnOpenConfigDlg") << true;
}

// The second click lands where the notice lies over the button: a person aims at the button they see.
void TestDemoXvfb::clickThroughNotice()
{
    QFETCH(QString, noticeFrom);
    QFETCH(QString, clicked);
    QFETCH(bool, opensDialog);

    DemoFixture demo;
    demo.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&demo.window));
    const QString window = QString::number(demo.window.winId());
    QTRY_VERIFY(session.windowGeometry(window).isValid());
    const auto *first = demo.window.findChild<QPushButton *>(noticeFrom);
    const auto *second = demo.window.findChild<QPushButton *>(clicked);
    QVERIFY(first && second);

    click(window, first->geometry().center());
    QTRY_VERIFY(toolTipLabel());
    // Both rectangles are global: the tip label is a top-level widget, and the button's rectangle
    // is mapped from its own origin.
    const QRect overlap = toolTipLabel()->geometry() & QRect(second->mapToGlobal(QPoint(0, 0)), second->size());
    QVERIFY2(!overlap.isEmpty(), "the notice does not lie over the button, so nothing here is tested");

    // The options dialog runs modally inside the click; it is noted and closed from within.
    QString dialogShown;
    QTimer dialogCloser;
    // Runs every 20 ms, including inside the dialog's own event loop, so it records the title and
    // rejects the dialog even while the click's handler is blocked in it.
    connect(&dialogCloser, &QTimer::timeout, [&dialogShown] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            dialogShown = dialog->windowTitle();
            dialog->reject();
        }
    });
    dialogCloser.start(20);

    // The centre of the overlap is a point that lies on the tip and on the button.
    clickOnScreen(overlap.center());
    if (opensDialog)
        QTRY_COMPARE(dialogShown, dialogTitle);
    else
        QTRY_COMPARE(demo.ui.lblUpdateMsg1->text(), welcome);
}

LAUNCHER_XVFB_TEST_MAIN(TestDemoXvfb, true)
#include "tst_demo_xvfb.moc"
