/*
 * Tests how the frameless demo window drags itself. A left press on a plain part of the window
 * starts a drag, and left-held moves then shift the window by the cursor's offset without being
 * passed on. A release or a move without the left button ends the drag, and interactive widgets
 * keep their events. Each table row replays a scripted gesture through synchronous sendEvent calls
 * on a launcher-like form and a second window. It records which events reach their targets and
 * compares those, and the window's move, with the row.
 */
#include "app/demowindow.h"
#include "eventrecorder.h"
#include "launchertest.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QWebView>

namespace {

// One mouse event of a scripted gesture, sent to the widget with the object name `target`; the cursor is
// given relative to the centre of the widget that the gesture starts on.
struct MouseStep
{
    // The object name is looked up as the window itself, then among the window's descendants, then
    // in the second window.
    QString target;
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    // The offset from the global centre of the first step's widget; every step of a gesture shares
    // that origin.
    QPoint cursor;
};

MouseStep press(const QString &target, Qt::MouseButton button = Qt::LeftButton)
{
    // The pressed button is also the only one held.
    return {target, QEvent::MouseButtonPress, button, button, QPoint()};
}

MouseStep release(const QString &target, QPoint cursor, Qt::MouseButton button = Qt::LeftButton)
{
    // Nothing is held after the release, whichever button it was.
    return {target, QEvent::MouseButtonRelease, button, Qt::NoButton, cursor};
}

MouseStep doubleClick(const QString &target)
{
    return {target, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPoint()};
}

MouseStep move(const QString &target, QPoint cursor, Qt::MouseButtons held = Qt::LeftButton)
{
    // A move changes no button, and held is what the move reports as down, the left button by
    // default.
    return {target, QEvent::MouseMove, Qt::NoButton, held, cursor};
}

// Turns a step into the text the table expects for an event that reached its widget.
QString describe(const QString &target, QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
        return target + QLatin1String(" press");
    case QEvent::MouseButtonRelease:
        return target + QLatin1String(" release");
    case QEvent::MouseButtonDblClick:
        return target + QLatin1String(" double click");
    default:
        return target + QLatin1String(" move");
    }
}

// A window shaped like the launcher's where it matters to the drag: a label, buttons, and a news pane
// with a widget of its own inside.
void buildLauncherLikeForm(DemoWindow &window)
{
    auto *central = new QWidget(&window);
    central->setObjectName(QStringLiteral("central"));
    window.setCentralWidget(central);
    // The size within which the label, button, radio and news geometry below are placed.
    window.resize(960, 640);

    auto *label = new QLabel(QStringLiteral("Tin tức"), central);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(152, 245, 300, 20);
    auto *button = new QPushButton(QStringLiteral("Cấu Hình"), central);
    button->setObjectName(QStringLiteral("button"));
    button->setGeometry(731, 434, 72, 32);
    auto *radio = new QRadioButton(QStringLiteral("800x600"), central);
    radio->setObjectName(QStringLiteral("radio"));
    radio->setGeometry(490, 389, 168, 22);
    auto *news = new QWebView(central);
    news->setObjectName(QStringLiteral("news"));
    news->setGeometry(150, 270, 320, 200);
    // A child of the news pane, so the pane's events must stay its own for its children too.
    auto *insideNews = new QWidget(news);
    insideNews->setObjectName(QStringLiteral("insideNews"));
    insideNews->setGeometry(10, 10, 50, 50);

    // Otherwise Qt drops moves without a button before a widget sees them, and a move passed on by the
    // window would look swallowed.
    for (QWidget *widget : window.findChildren<QWidget *>())
        widget->setMouseTracking(true);
    // The window itself tracks as well, since a gesture can target it directly.
    window.setMouseTracking(true);
}

} // namespace

using MouseSteps = QVector<MouseStep>;
// Lets QTest carry a whole gesture in one table column.
Q_DECLARE_METATYPE(MouseSteps)

class tst_DemoWindow : public QObject
{
    Q_OBJECT

private slots:
    void windowIsFramelessAndTranslucent();
    void dragStateTable_data();
    void dragStateTable();
    void buttonsStillWork();
};

void tst_DemoWindow::windowIsFramelessAndTranslucent()
{
    DemoWindow window;
    // The type bits are masked off, so frameless must be the only hint set.
    QCOMPARE(window.windowFlags() & ~Qt::WindowType_Mask, Qt::WindowFlags(Qt::FramelessWindowHint));
    QVERIFY(window.isWindow());
    QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
}

void tst_DemoWindow::dragStateTable_data()
{
    QTest::addColumn<MouseSteps>("steps");
    QTest::addColumn<QPoint>("windowMoved");
    QTest::addColumn<QStringList>("passedOn");

    // The drag starts at offset 0, so the window's expected move equals the cursor offset of the
    // drag's last move.
    const QPoint there(30, 20);
    const QPoint further(45, -10);

    // passedOn lists what reached the widget; the press and the moves that drive a drag reach
    // nothing.
    QTest::newRow("left drag on a label")
        << MouseSteps {press("label"), move("label", there), move("label", further)} << further << QStringList();
    QTest::newRow("left drag on the central widget")
        << MouseSteps {press("central"), move("central", there)} << there << QStringList();
    QTest::newRow("left drag on the window itself")
        << MouseSteps {press("window"), move("window", there)} << there << QStringList();
    // The release and the move after it both arrive, and the window stays moved by there.
    QTest::newRow("release ends the drag") << MouseSteps {press("label"), move("label", there), release("label", there),
        move("label", further)} << there << QStringList {"label release", "label move"};
    QTest::newRow("release of another button ends the drag")
        << MouseSteps {press("label"), release("label", QPoint(), Qt::RightButton), move("label", there)} << QPoint()
        << QStringList {"label release", "label move"};
    // The first move both ends the drag and reaches the label, so the window does not move at all.
    QTest::newRow("move without the left button ends the drag")
        << MouseSteps {press("label"), move("label", there, Qt::NoButton), move("label", further)} << QPoint()
        << QStringList {"label move", "label move"};
    QTest::newRow("move without a press")
        << MouseSteps {move("label", there)} << QPoint() << QStringList {"label move"};
    QTest::newRow("right press") << MouseSteps {press("label", Qt::RightButton), move("label", there, Qt::RightButton)}
                                 << QPoint() << QStringList {"label press", "label move"};
    QTest::newRow("middle press") << MouseSteps {press("label", Qt::MiddleButton),
        move("label", there, Qt::MiddleButton)}
                                  << QPoint() << QStringList {"label press", "label move"};
    // The first press starts a drag and the release ends it. The double click must not start
    // another, so the held move arrives and the window stays put.
    QTest::newRow("double click, then moving with the button held")
        << MouseSteps {press("label"), release("label", QPoint()), doubleClick("label"), move("label", there)}
        << QPoint() << QStringList {"label release", "label double click", "label move"};
    // Push buttons, radio buttons, the news pane and its child keep their events and never drag
    // the window.
    QTest::newRow("push button") << MouseSteps {press("button"), move("button", there), release("button", there)}
                                 << QPoint() << QStringList {"button press", "button move", "button release"};
    QTest::newRow("radio button") << MouseSteps {press("radio"), move("radio", there), release("radio", there)}
                                  << QPoint() << QStringList {"radio press", "radio move", "radio release"};
    QTest::newRow("news pane") << MouseSteps {press("news"), move("news", there)} << QPoint()
                               << QStringList {"news press", "news move"};
    QTest::newRow("widget inside the news pane") << MouseSteps {press("insideNews"), move("insideNews", there)}
                                                 << QPoint() << QStringList {"insideNews press", "insideNews move"};
    QTest::newRow("another top-level window")
        << MouseSteps {press("otherLabel"), move("otherLabel", there), release("otherLabel", there)} << QPoint()
        << QStringList {"otherLabel press", "otherLabel move", "otherLabel release"};
    // Events in the other window reach it and leave the drag running, so the last label move takes
    // the window to further.
    QTest::newRow("another top-level window during a drag")
        << MouseSteps {press("label"), move("otherLabel", there), release("otherLabel", there), move("label", further)}
        << further << QStringList {"otherLabel move", "otherLabel release"};
}

void tst_DemoWindow::dragStateTable()
{
    QFETCH(MouseSteps, steps);
    QFETCH(QPoint, windowMoved);
    QFETCH(QStringList, passedOn);

    DemoWindow window;
    window.setObjectName(QStringLiteral("window"));
    buildLauncherLikeForm(window);
    // A second top-level window at (500,400), to show that gestures in it neither drag the demo
    // window nor move it.
    QWidget other;
    other.setGeometry(500, 400, 200, 100);
    auto *otherLabel = new QLabel(QStringLiteral("Chú ý"), &other);
    otherLabel->setObjectName(QStringLiteral("otherLabel"));
    otherLabel->setMouseTracking(true);
    window.show();
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(QTest::qWaitForWindowExposed(&other));

    const QPoint windowStart = window.pos();
    const QPoint otherStart = other.pos();
    // Finds a step's widget by name: the window itself, one of its descendants, or a widget in the
    // other window.
    const auto find = [&](const QString &name) -> QWidget * {
        if (name == window.objectName())
            return &window;
        if (auto *widget = window.findChild<QWidget *>(name))
            return widget;
        return other.findChild<QWidget *>(name);
    };
    QWidget *first = find(steps.constFirst().target);
    QVERIFY(first);
    // The global centre of the widget the gesture starts on; all cursor offsets are added to it.
    const QPoint origin = first->mapToGlobal(first->rect().center());
    QStringList seen;
    for (const MouseStep &step : steps) {
        QWidget *target = find(step.target);
        QVERIFY2(target, qPrintable(step.target));

        const QPoint global = origin + step.cursor;
        // Every step maps the same global point into its own target, so the local position differs
        // from widget to widget.
        QMouseEvent event(step.type, target->mapFromGlobal(global), global, step.button, step.buttons, Qt::NoModifier);
        // A fresh recorder for each step ties each recorded event to that step's target.
        EventRecorder recorder(target);
        QApplication::sendEvent(target, &event);
        for (QEvent::Type type : recorder.mouseEvents())
            seen << describe(step.target, type);
    }
    // Delivers anything still queued before the positions are compared.
    QCoreApplication::processEvents();

    QCOMPARE(seen, passedOn);
    QCOMPARE(window.pos() - windowStart, windowMoved);
    // The other window never moves, whatever the gesture.
    QCOMPARE(other.pos(), otherStart);
}

// Real clicks through QTest must still reach a button and check a radio button, without moving the
// window.
void tst_DemoWindow::buttonsStillWork()
{
    DemoWindow window;
    buildLauncherLikeForm(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();

    auto *button = window.findChild<QPushButton *>(QStringLiteral("button"));
    auto *radio = window.findChild<QRadioButton *>(QStringLiteral("radio"));
    QVERIFY(button && radio);
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!radio->isChecked());
    QTest::mouseClick(radio, Qt::LeftButton);
    QVERIFY(radio->isChecked());
    QCOMPARE(window.pos(), start);
}

// Expands to the test program's entry point for this class.
LAUNCHER_TEST_MAIN(tst_DemoWindow)

#include "tst_demowindow.moc"
