/*
 * Drives the pretend update. A timer owned by the window calls tick every 90 ms, and each tick
 * maps a step counter on the heap to both progress bars and the two status lines, then advances
 * it. restart and startGame are the only other ways in: they reset or stop that same timer through
 * the copies of the value kept by the click handlers.
 */
#include "demo/simulatedupdate.h"

#include "form/updater.h"

#include <QStringList>
#include <QTimer>
#include <QVariant>

namespace {

// 330 steps of 90 ms make one cycle last about 29.7 s.
constexpr int cycleLength = 330;
constexpr int stepInterval = 90;

const QStringList &packages()
{
    static const QStringList names {QStringLiteral("data/world.pak"), QStringLiteral("data/skills.pak"),
        QStringLiteral("ui/interface.pak"), QStringLiteral("sound/battle.pak")};
    return names;
}

} // namespace

void SimulatedUpdate::tick() const
{
    const int phase = *step % cycleLength;
    // The total bar runs at half the phase and holds at 100 from phase 200 on; phase 150 gives 75.
    const int total = qMin(phase / 2, 100);
    ui->downloadProgress_Total->setValue(total);
    // The current bar jumps by 7 modulo 101 until the total is full; phase 30 gives 210 % 101 = 8.
    ui->downloadProgress_Current->setValue(total == 100 ? 100 : phase * 7 % 101);
    ui->btnStartGame->setEnabled(true);

    if (phase < 20) {
        ui->lblUpdateMsg1->setText(QStringLiteral("Đang kết nối máy chủ cập nhật…"));
        ui->lblUpdateMsg2->setText(QStringLiteral("Đang kiểm tra phiên bản client"));
    } else if (phase < 200) {
        // A new package comes every 45 steps, wrapping over the four names; phase 100 gives 100 /
        // 45 = 2, which is ui/interface.pak.
        const QString package = packages().at(phase / 45 % packages().size());
        // Phase 100 gives 100 % 32 = 4, so the line shows 8.8 MB/s.
        const double speed = phase % 32 / 10.0 + 8.4;
        ui->lblUpdateMsg1->setText(QStringLiteral("Đang tải: %1").arg(package));
        ui->lblUpdateMsg2->setText(QStringLiteral("%1%  ·  %2 MB/s  ·  DEMO").arg(total).arg(speed, 0, 'f', 1));
    } else if (phase < 225) {
        ui->lblUpdateMsg1->setText(QStringLiteral("Đang kiểm tra dữ liệu…"));
        ui->lblUpdateMsg2->setText(QStringLiteral("Xác minh tập tin hoàn tất"));
    } else {
        ui->lblUpdateMsg1->setText(QStringLiteral("Cập nhật hoàn tất · Sẵn sàng vào game"));
        ui->lblUpdateMsg2->setText(QStringLiteral("Bản trình diễn · Kéo nền để di chuyển"));
    }

    // Only the phase is ever seen, so the counter goes back to 0 where phase 0 comes again anyway; it can
    // then run for ever without passing the range of an int.
    *step = (phase + 1) % cycleLength;
}

void SimulatedUpdate::restart() const
{
    *step = 0;
    timer->start(stepInterval);
    // Shows phase 0 at once instead of after the first 90 ms interval, which leaves the step at 1.
    tick();
}

void SimulatedUpdate::startGame(const Notice &notice) const
{
    timer->stop();
    ui->lblUpdateMsg1->setText(QStringLiteral("Chào mừng anh hùng bước vào giang hồ!"));
    ui->lblUpdateMsg2->setText(QStringLiteral("DEMO · Không khởi chạy game thật"));
    notice(ui->btnStartGame, QStringLiteral("Trình diễn vào game — nhấn CẬP NHẬT để chạy lại"));
}

SimulatedUpdate setupSimulatedUpdate(QWidget *window, Ui::Updater *ui)
{
    auto *timer = new QTimer(window);
    // The review mode finds the timer it has to freeze by this mark.
    timer->setProperty("pelldocsDemoProgress", true);
    const SimulatedUpdate update {ui, timer, new int(0)};
    int *step = update.step;
    // The counter is freed when the timer, which the window owns, is destroyed.
    QObject::connect(timer, &QObject::destroyed, [step] { delete step; });
    QObject::connect(timer, &QTimer::timeout, [update] { update.tick(); });
    timer->start(stepInterval);
    update.tick();
    return update;
}
