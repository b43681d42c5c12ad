/*
 * Checks the window that DemoFixture builds from the updater form: which buttons get the shared
 * tooltip and a pointing-hand cursor, the exact style sheets, how an accent colour given to the
 * fixture replaces one colour in those sheets, the timed notices that clicks show, and what the
 * exit and hide buttons do. Each test builds its own DemoFixture. QToolTip is application-wide, so
 * init hides any tip left by the previous test, which would otherwise make the visibility checks
 * pass or fail wrongly. The helpers below send pointer moves to the window and sample tooltip
 * visibility at a fixed delay.
 */
#include "demofixture.h"
#include "launchertest.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

// Every button whose tooltip is not empty must carry exactly this text.
const QString toolTipText = QStringLiteral("Nhấn để trải nghiệm mô phỏng giao diện");

// Only btnStartGame uses this sheet. otherAccent also requires it to stay unchanged under another
// accent, so it must not contain #e66b3d.
const QString startStyle = QStringLiteral(
    "QPushButton{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f5d88e,stop:.48 #d7a74f,stop:1 #9e6c25);"
    "color:#24180d;border:1px solid #f1d393;font:bold 16px Tahoma;padding:2px;} "
    "QPushButton:hover{background:#ffe6a3;border:2px solid #fff0c0;} "
    "QPushButton:pressed{background:#aa7432;padding-top:5px;} "
    "QPushButton:disabled{background:#635641;color:#a69a80;}");

// Shared by six buttons. The hover border #e66b3d is the colour that otherAccent passes as the
// usual accent and expects to be swapped, once per sheet.
const QString darkStyle
    = QStringLiteral("QPushButton{background:#182323;color:#f4dfb3;border:1px solid #9e8252;font:bold 11px Tahoma;} "
                     "QPushButton:hover{background:#465044;border:1px solid #e66b3d;color:white;} "
                     "QPushButton:pressed{background:#0b1417;padding-top:3px;}");

// The checked indicator holds the accent colour, which is why both radios count among the eight
// sheets otherAccent expects to change.
const QString radioStyle = QStringLiteral(
    "QRadioButton{color:#e0d4b8;background:transparent;font:10px Tahoma;spacing:5px;} "
    "QRadioButton::indicator{width:11px;height:11px;border:1px solid #a88b52;border-radius:6px;background:#142020;} "
    "QRadioButton::indicator:checked{background:#e66b3d;} QRadioButton:hover{color:white;}");

// The two process captions are QPushButtons but must stay plain: this sheet, no tooltip and no
// cursor of their own.
const QString captionStyle
    = QStringLiteral("QPushButton{color:#dfc78f;border:0;background:transparent;text-align:left;font:12px Tahoma;}");

bool hasPointingHand(const QWidget *widget)
{
    // WA_SetCursor is tested as well as the shape because cursor() on a widget with no cursor of
    // its own reports one inherited from a parent; the attribute shows setCursor was called on
    // this widget itself.
    return widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::PointingHandCursor;
}

void movePointer(QWidget *window, const QPoint &local)
{
    // A move with no button held, delivered straight to the window. sendEvent is synchronous, so
    // the window has handled it when this returns.
    QMouseEvent move(QEvent::MouseMove, local, window->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &move);
}

// Whether a tip shows `ms` after the action. Timers fire in the order of their due times, so a slow machine
// changes how long the answer takes, never the answer.
bool tipShownAfter(int ms, const std::function<void()> &action)
{
    // Context object for the timer. Leaving the function destroys it, so a singleShot that has not
    // fired can never write to the dead locals below.
    QObject probe;
    bool sampled = false;
    bool shown = false;
    // PreciseTimer keeps the sample close to ms instead of letting it drift, which matters when ms
    // sits near the tip's lifetime, as 2300 does against 2500.
    QTimer::singleShot(ms, Qt::PreciseTimer, &probe, [&] {
        shown = QToolTip::isVisible();
        sampled = true;
    });
    // The timer is armed before the action, so ms counts from before the action starts.
    action();
    // The extra 60 s only bounds the wait on a loaded machine. If the sample never comes the
    // result is false, the same answer as a hidden tip.
    return QTest::qWaitFor([&sampled] { return sampled; }, ms + 60000) && shown;
}

} // namespace

class TestSetupDemo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void windowTitle();
    void restyledButtons();
    void styleSheets();
    void otherAccent();
    void notices_data();
    void notices();
    void exitClosesWindow();
    void hideMinimisesWindow();
};

void TestSetupDemo::init()
{
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestSetupDemo::windowTitle()
{
    DemoFixture demo;
    QCOMPARE(demo.window.windowTitle(), QStringLiteral("AutoUpdate - Interactive Design Demo"));
}

void TestSetupDemo::restyledButtons()
{
    DemoFixture demo;
    QStringList withTip;
    // Buttons are selected by their tooltip, not by name, so a tooltip added to any other button
    // makes the list comparison below fail.
    const auto buttons = demo.window.findChildren<QPushButton *>();
    for (const QPushButton *button : buttons) {
        if (button->toolTip().isEmpty())
            continue;
        QCOMPARE(button->toolTip(), toolTipText);
        QVERIFY2(hasPointingHand(button), qPrintable(button->objectName()));
        withTip.append(button->objectName());
    }
    // findChildren follows the object tree. Sorting makes the comparison independent of creation
    // order.
    withTip.sort();
    QCOMPARE(withTip,
        QStringList(
            {"btnBatAuto", "btnExit", "btnHide", "btnOpenAutoPK", "btnOpenConfigDlg", "btnStartGame", "btnStartStop"}));

    // These two are QPushButtons too, but the loop above skipped them because their tooltips are
    // empty; here they must also lack the cursor.
    for (const QPushButton *caption : {demo.ui.lblCurrentProcess, demo.ui.lblTotalProcess}) {
        QCOMPARE(caption->styleSheet(), captionStyle);
        QVERIFY(caption->toolTip().isEmpty());
        QVERIFY(!caption->testAttribute(Qt::WA_SetCursor));
    }
}

void TestSetupDemo::styleSheets()
{
    DemoFixture demo;
    QCOMPARE(demo.ui.btnStartGame->styleSheet(), startStyle);
    // Every dark button carries the same sheet, byte for byte.
    for (const QPushButton *button : {demo.ui.btnStartStop, demo.ui.btnExit, demo.ui.btnHide, demo.ui.btnBatAuto,
             demo.ui.btnOpenConfigDlg, demo.ui.btnOpenAutoPK})
        QCOMPARE(button->styleSheet(), darkStyle);
    // The radios get the pointing hand but, unlike the buttons, no tooltip.
    for (const QRadioButton *radio : {demo.ui.rbtnResolution1024, demo.ui.rbtnResolution800}) {
        QCOMPARE(radio->styleSheet(), radioStyle);
        QVERIFY(hasPointingHand(radio));
        QVERIFY(radio->toolTip().isEmpty());
    }
}

void TestSetupDemo::otherAccent()
{
    const QString accent = QStringLiteral("#e66b3d");
    const QString other = QStringLiteral("#3da0e6");
    // Two fixtures side by side. The first uses the accent that the default sheets already
    // contain; matching controls are paired by objectName.
    DemoFixture usual(accent);
    DemoFixture changed(other);

    QList<QWidget *> usualControls;
    for (QPushButton *button : usual.window.findChildren<QPushButton *>())
        usualControls.append(button);
    for (QRadioButton *radio : usual.window.findChildren<QRadioButton *>())
        usualControls.append(radio);

    int differing = 0;
    // Covers every button and radio, including those with sheets that hold no accent.
    for (QWidget *control : usualControls) {
        // Every control must have a twin in the other window, or the pairing is broken.
        const auto *twin = changed.window.findChild<QWidget *>(control->objectName());
        QVERIFY(twin);
        const QString before = control->styleSheet();
        const QString after = twin->styleSheet();
        // Replacing the accent in the usual sheet must give the changed sheet exactly, so no other
        // part of any sheet may depend on the accent.
        QCOMPARE(QString(before).replace(accent, other), after);
        if (before != after) {
            ++differing;
            // Each changed sheet holds the new colour exactly once: one hover border or one
            // checked indicator.
            QCOMPARE(after.count(other), 1);
        }
    }
    // Six dark buttons (hover border) and two radio buttons (checked indicator); the start button keeps its colours.
    QCOMPARE(differing, 8);
    QCOMPARE(changed.ui.btnStartGame->styleSheet(), startStyle);
    // Checks where the swap lands, not only that the sheet changed.
    QVERIFY(
        changed.ui.btnExit->styleSheet().contains("QPushButton:hover{background:#465044;border:1px solid " + other));
    QVERIFY(changed.ui.rbtnResolution800->styleSheet().contains("::indicator:checked{background:" + other + ";}"));
}

void TestSetupDemo::notices_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    // pointOfInterest is in the anchor's coordinates, 12 px above its top edge in every row. The
    // final geometry check relies on it.
    QTest::addColumn<QPoint>("pointOfInterest");

    QTest::newRow("Auto Train") << "btnBatAuto" << QStringLiteral("DEMO · Auto luyện công đã sẵn sàng")
                                << QPoint(39, -12);
    QTest::newRow("Auto PK") << "btnOpenAutoPK" << QStringLiteral("DEMO · Auto PK đã sẵn sàng") << QPoint(35, -12);
    QTest::newRow("start game") << "btnStartGame" << QStringLiteral("Trình diễn vào game — nhấn CẬP NHẬT để chạy lại")
                                << QPoint(48, -12);
}

void TestSetupDemo::notices()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(QPoint, pointOfInterest);

    DemoFixture demo;
    auto *anchor = demo.window.findChild<QPushButton *>(button);
    QVERIFY(anchor);
    // The fixture must report that it showed the window with that point available before any click
    // is made.
    QVERIFY(demo.showWithPointAt(anchor, pointOfInterest));

    // The notice is checked right after the click, with no wait in between.
    QTest::mouseClick(anchor, Qt::LeftButton);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), text);
    const QLabel *tip = toolTipLabel();
    QVERIFY(tip);
    // The tooltip label must belong to the demo window rather than being a separate top-level tip.
    QCOMPARE(tip->parentWidget(), static_cast<QWidget *>(&demo.window));
    // Recorded while this first notice is up, and compared with the reference geometry at the end.
    const QRect shown = tip->geometry();

    // It lives 2500 ms and stays while the pointer moves anywhere over the window, however far from the anchor...
    const QPoint farCorner(demo.window.width() - 5, demo.window.height() - 5);
    // 2300 ms is 200 ms inside the 2500 ms life, and the far corner shows that distance from the
    // anchor does not end the notice.
    QVERIFY2(tipShownAfter(2300, [&] { movePointer(&demo.window, farCorner); }), "the notice went before 2.3 s");
    // After that the notice must expire on its own within 4 s.
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 4000);
    // ...and goes as soon as the pointer leaves the window's rectangle.
    QTest::mouseClick(anchor, Qt::LeftButton);
    QVERIFY(QToolTip::isVisible());
    // At 2000 ms the notice is still far from expiry, so a hidden tip here can only come from the
    // pointer at x = -5, outside the window.
    QVERIFY2(!tipShownAfter(2000, [&] { movePointer(&demo.window, QPoint(-5, farCorner.y())); }),
        "the notice stayed after the pointer left the window");

    // The rectangle must match the reference for the point of interest, yet differ from the one
    // for a point 1 px to the right. This proves the placement follows the exact point, not just
    // the anchor.
    QCOMPARE(shown, referenceTipGeometry(anchor->mapToGlobal(pointOfInterest), text, &demo.window));
    QVERIFY(shown != referenceTipGeometry(anchor->mapToGlobal(pointOfInterest + QPoint(1, 0)), text, &demo.window));
}

void TestSetupDemo::exitClosesWindow()
{
    DemoFixture demo;
    demo.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&demo.window));
    QTest::mouseClick(demo.ui.btnExit, Qt::LeftButton);
    // Exit hides the window synchronously. Hide below needs QTRY because minimising goes through
    // the window system.
    QVERIFY(!demo.window.isVisible());
}

void TestSetupDemo::hideMinimisesWindow()
{
    DemoFixture demo;
    demo.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&demo.window));
    QTest::mouseClick(demo.ui.btnHide, Qt::LeftButton);
    QTRY_VERIFY(demo.window.isMinimized());
}

LAUNCHER_TEST_MAIN(TestSetupDemo)
#include "tst_setupdemo.moc"
