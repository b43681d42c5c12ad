/*
 * Drives SimulatedUpdate one tick at a time and through DemoFixture's timer, checking both
 * progress bars, the two status lines and the step counter. A SimulatedUpdate holds pointers to
 * the form, a timer and an int counter. tick reads the counter, paints that phase and writes the
 * next value back, so each table row pins one phase and its successor. The remaining tests cover
 * the state before the window shows, a restart mid-run, and how pressing the start button stops
 * the timer until the restart button runs it again.
 */
#include "demo/simulatedupdate.h"
#include "demofixture.h"
#include "launchertest.h"

#include <QPushButton>

#include <climits>

namespace {

// Expected status lines, in pairs: connecting, verifying, ready, then the welcome shown after the
// start button.
const QString connecting1 = QStringLiteral("Đang kết nối máy chủ cập nhật…");
const QString connecting2 = QStringLiteral("Đang kiểm tra phiên bản client");
const QString verifying1 = QStringLiteral("Đang kiểm tra dữ liệu…");
const QString verifying2 = QStringLiteral("Xác minh tập tin hoàn tất");
const QString ready1 = QStringLiteral("Cập nhật hoàn tất · Sẵn sàng vào game");
const QString ready2 = QStringLiteral("Bản trình diễn · Kéo nền để di chuyển");
const QString welcome1 = QStringLiteral("Chào mừng anh hùng bước vào giang hồ!");
const QString welcome2 = QStringLiteral("DEMO · Không khởi chạy game thật");
const QString startNotice = QStringLiteral("Trình diễn vào game — nhấn CẬP NHẬT để chạy lại");

QString loading(const char *package)
{
    // The upper line during download phases: a fixed prefix and the package path.
    return QStringLiteral("Đang tải: ") + QLatin1String(package);
}

QString rate(const char *percentAndSpeed)
{
    // Splits on the single space, so the argument must be "percent speed". For example, "10 10.4"
    // gives "10%  ·  10.4 MB/s  ·  DEMO".
    const QStringList parts = QString::fromLatin1(percentAndSpeed).split(' ');
    return parts.at(0) + QStringLiteral("%  ·  ") + parts.at(1) + QStringLiteral(" MB/s  ·  DEMO");
}

} // namespace

class TestSimulatedUpdate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void tick_data();
    void tick();
    void firstStepBeforeShow();
    void restartWhileRunning();
    void startGameTwiceThenRestart();
};

void TestSimulatedUpdate::init()
{
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestSimulatedUpdate::tick_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<int>("nextStep");

    // Rows sit on phase edges: download starts at 20, the package changes at 90, 135 and 180,
    // verifying starts at 200 and ready at 225. Up to 200, total is step / 2 rounded down; for
    // example, step 45 gives 22.
    QTest::newRow("0") << 0 << 0 << 0 << connecting1 << connecting2 << 1;
    QTest::newRow("1") << 1 << 0 << 7 << connecting1 << connecting2 << 2;
    QTest::newRow("15") << 15 << 7 << 4 << connecting1 << connecting2 << 16;
    QTest::newRow("19") << 19 << 9 << 32 << connecting1 << connecting2 << 20;
    QTest::newRow("20") << 20 << 10 << 39 << loading("data/world.pak") << rate("10 10.4") << 21;
    QTest::newRow("45") << 45 << 22 << 12 << loading("data/skills.pak") << rate("22 9.7") << 46;
    QTest::newRow("72") << 72 << 36 << 100 << loading("data/skills.pak") << rate("36 9.2") << 73;
    QTest::newRow("89") << 89 << 44 << 17 << loading("data/skills.pak") << rate("44 10.9") << 90;
    QTest::newRow("90") << 90 << 45 << 24 << loading("ui/interface.pak") << rate("45 11.0") << 91;
    QTest::newRow("134") << 134 << 67 << 29 << loading("ui/interface.pak") << rate("67 9.0") << 135;
    QTest::newRow("135") << 135 << 67 << 36 << loading("sound/battle.pak") << rate("67 9.1") << 136;
    QTest::newRow("179") << 179 << 89 << 41 << loading("sound/battle.pak") << rate("89 10.3") << 180;
    QTest::newRow("180") << 180 << 90 << 48 << loading("data/world.pak") << rate("90 10.4") << 181;
    QTest::newRow("199") << 199 << 99 << 80 << loading("data/world.pak") << rate("99 9.1") << 200;
    QTest::newRow("200") << 200 << 100 << 100 << verifying1 << verifying2 << 201;
    QTest::newRow("224") << 224 << 100 << 100 << verifying1 << verifying2 << 225;
    QTest::newRow("225") << 225 << 100 << 100 << ready1 << ready2 << 226;
    // The last step of a cycle: the next counter value is 0, not 330.
    QTest::newRow("329, last of the cycle") << 329 << 100 << 100 << ready1 << ready2 << 0;
    // A counter of 330 paints phase 0 and moves on to 1, so the phase is the counter taken modulo
    // 330.
    QTest::newRow("330 wraps to phase 0") << 330 << 0 << 0 << connecting1 << connecting2 << 1;
    // Out of reach through tick itself, which keeps the counter below 330; even so, no step past INT_MAX.
    QTest::newRow("INT_MAX, phase 67") << INT_MAX << 33 << 65 << loading("data/skills.pak") << rate("33 8.7") << 68;
}

void TestSimulatedUpdate::tick()
{
    QFETCH(int, step);
    QFETCH(int, total);
    QFETCH(int, current);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QFETCH(int, nextStep);

    // A bare window and form instead of DemoFixture, so that only this one tick touches the
    // widgets.
    DemoWindow window;
    Ui::Updater ui;
    ui.setupUi(&window);
    // Disabled first, so the later check proves that tick enables it.
    ui.btnStartGame->setEnabled(false);
    QTimer timer;
    int counter = step;
    // Const is enough: tick changes only what the three pointers reach, and the counter it
    // advances is this local.
    const SimulatedUpdate update {&ui, &timer, &counter};

    update.tick();
    QCOMPARE(ui.downloadProgress_Total->value(), total);
    QCOMPARE(ui.downloadProgress_Current->value(), current);
    QCOMPARE(ui.lblUpdateMsg1->text(), upper);
    QCOMPARE(ui.lblUpdateMsg2->text(), lower);
    QVERIFY(ui.btnStartGame->isEnabled());
    QCOMPARE(counter, nextStep);
}

void TestSimulatedUpdate::firstStepBeforeShow()
{
    DemoFixture demo;
    QVERIFY(!demo.window.isVisible());
    QCOMPARE(demo.ui.downloadProgress_Total->value(), 0);
    QCOMPARE(demo.ui.downloadProgress_Current->value(), 0);
    QCOMPARE(demo.ui.lblUpdateMsg1->text(), connecting1);
    QCOMPARE(demo.ui.lblUpdateMsg2->text(), connecting2);
    QVERIFY(demo.ui.btnStartGame->isEnabled());

    // Exactly one timer carrying the demo's bool property must exist, and it must be parented to
    // the window.
    const QList<QTimer *> marked = demo.markedTimers();
    QCOMPARE(marked.size(), 1);
    QTimer *timer = marked.first();
    QCOMPARE(timer->parent(), static_cast<QObject *>(&demo.window));
    QCOMPARE(timer->property("pelldocsDemoProgress").type(), QVariant::Bool);
    QVERIFY(timer->isActive());
    QVERIFY(!timer->isSingleShot());
    // A repeating coarse timer with a 90 ms interval.
    QCOMPARE(timer->interval(), 90);
    QCOMPARE(timer->timerType(), Qt::CoarseTimer);
    QVERIFY(timer->objectName().isEmpty());

    // The counter stands at 1: the timer's first step shows phase 1.
    QTRY_COMPARE(demo.ui.downloadProgress_Current->value(), 7);
    QCOMPARE(demo.ui.lblUpdateMsg1->text(), connecting1);
}

void TestSimulatedUpdate::restartWhileRunning()
{
    DemoFixture demo;
    // Waits until at least step 4 (total = step / 2), so the restart visibly resets a run in
    // progress.
    QTRY_VERIFY(demo.ui.downloadProgress_Total->value() >= 2);

    QTest::mouseClick(demo.ui.btnStartStop, Qt::LeftButton);
    // The restart repaints phase 0 at once instead of waiting for the next tick.
    QCOMPARE(demo.ui.downloadProgress_Total->value(), 0);
    QCOMPARE(demo.ui.downloadProgress_Current->value(), 0);
    QCOMPARE(demo.ui.lblUpdateMsg1->text(), connecting1);
    QCOMPARE(demo.ui.lblUpdateMsg2->text(), connecting2);
    // The restart reuses the one timer instead of adding another.
    QCOMPARE(demo.markedTimers().size(), 1);
    QVERIFY(demo.markedTimers().first()->isActive());
    QTRY_COMPARE(demo.ui.downloadProgress_Current->value(), 7);
}

void TestSimulatedUpdate::startGameTwiceThenRestart()
{
    DemoFixture demo;
    demo.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&demo.window));
    // At 90 ms per step, phase 20 is reached after about 1.8 s, which leaves room within the 5 s
    // bound.
    QTRY_VERIFY_WITH_TIMEOUT(demo.ui.lblUpdateMsg1->text().startsWith(QStringLiteral("Đang tải: ")), 5000);
    QTimer *timer = demo.markedTimers().first();
    // Values captured mid-download; the start button must freeze them exactly.
    const int total = demo.ui.downloadProgress_Total->value();
    const int current = demo.ui.downloadProgress_Current->value();
    // total is step / 2, so 10 or more confirms the counter has reached step 20.
    QVERIFY2(total >= 10, "the update is in its download phases");

    // Two presses show that pressing again while stopped changes nothing: the same frozen values,
    // the welcome lines and the notice again.
    for (int press = 1; press <= 2; ++press) {
        QTest::mouseClick(demo.ui.btnStartGame, Qt::LeftButton);
        QVERIFY(!timer->isActive());
        QCOMPARE(demo.ui.downloadProgress_Total->value(), total);
        QCOMPARE(demo.ui.downloadProgress_Current->value(), current);
        QCOMPARE(demo.ui.lblUpdateMsg1->text(), welcome1);
        QCOMPARE(demo.ui.lblUpdateMsg2->text(), welcome2);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), startNotice);
        QVERIFY(demo.ui.btnStartGame->isEnabled());
    }

    // The restart must restart the very timer the start button stopped.
    QTest::mouseClick(demo.ui.btnStartStop, Qt::LeftButton);
    QVERIFY(timer->isActive());
    QCOMPARE(demo.ui.downloadProgress_Total->value(), 0);
    QCOMPARE(demo.ui.lblUpdateMsg1->text(), connecting1);
    QCOMPARE(demo.ui.lblUpdateMsg2->text(), connecting2);
    // The first tick after the restart shows phase 1, as after a fresh start.
    QTRY_COMPARE(demo.ui.downloadProgress_Current->value(), 7);
}

LAUNCHER_TEST_MAIN(TestSimulatedUpdate)
#include "tst_simulatedupdate.moc"
