/*
 * Benchmarks the animated background. Each row for `composeAndDraw` and `plainCopy` builds a host
 * widget with the background installed, sizes the frame to the row's size and paints it once.
 * `composeAndDraw` then times a full paint onto an image, and `plainCopy` times a bare `drawImage`
 * of the frame's scaled picture, as a baseline. `windowRepaint` times a repaint of the window
 * built the way the program builds it. `summary` repeats these measurements as medians of repeated
 * timings and prints them as one table, with composing alone and the paint-to-copy ratio.
 */
#include "launchertest.h"

#include "app/demowindow.h"
#include "background/installbackground.h"
#include "background/silhouetteanimatedframe.h"
#include "demo/setupdemo.h"
#include "form/updater.h"

#include <QElapsedTimer>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Half, once and twice the 960 x 640 design size.
const QList<QSize> sizes {QSize(480, 320), QSize(960, 640), QSize(1920, 1280)};

// Runs the work once untimed to warm up, then `runs` timed times, and returns the middle element
// after `nth_element`. For 400 runs that is index 200, the upper of the two middle values rather
// than their mean. `runs` must be positive.
double medianMicroseconds(const std::function<void()> &work, int runs = 400)
{
    work();
    std::vector<qint64> nanoseconds;
    nanoseconds.reserve(runs);
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        work();
        nanoseconds.push_back(timer.nsecsElapsed());
    }
    std::nth_element(nanoseconds.begin(), nanoseconds.begin() + runs / 2, nanoseconds.end());
    return nanoseconds[runs / 2] / 1000.0;
}

} // namespace

// What one background frame costs at several sizes, against a plain copy of the same picture, and what
// a repaint of the whole shown window costs.
class BenchBackground : public QObject
{
    Q_OBJECT

private:
    // The host owns the frame through the widget tree, so the pointer is non-owning and dies with
    // the host.
    struct Stage
    {
        QWidget host;
        SilhouetteAnimatedFrame *frame = nullptr;
    };

    // The host is given the design size first because `installSilhouetteFrame` sizes the central
    // widget to its parent. The frame is then found by the object name its constructor sets, and
    // resized to the row's size, so that `composeFrame` scales the picture to that size.
    static void build(Stage &stage, const QSize &size)
    {
        stage.host.resize(960, 640);
        auto *central = new QWidget(&stage.host);
        installBackground(central);
        stage.frame = dynamic_cast<SilhouetteAnimatedFrame *>(
            central->findChild<QWidget *>(QStringLiteral("silhouetteAnimatedFrame")));
        stage.frame->resize(size);
    }

    // What paintEvent does: compose at the clock's time and draw onto the surface.
    static void paintFrame(SilhouetteAnimatedFrame *frame, QImage &surface)
    {
        // An empty region renders the whole widget, so the frame's `paintEvent` covers the
        // surface.
        frame->render(&surface, QPoint(), QRegion(), QWidget::RenderFlags());
    }

    // The baseline: drawing a finished picture, with no composing.
    static void copyPicture(const QImage &picture, QImage &surface)
    {
        QPainter painter(&surface);
        painter.drawImage(0, 0, picture);
    }

    // Premultiplied ARGB is the format `composeFrame` returns, so drawing needs no conversion. The
    // fill matters because a new `QImage` holds undefined pixels.
    static QImage surfaceFor(const QSize &size)
    {
        QImage surface(size, QImage::Format_ARGB32_Premultiplied);
        surface.fill(Qt::transparent);
        return surface;
    }

private slots:
    void composeAndDraw_data();
    void composeAndDraw();
    void plainCopy_data();
    void plainCopy();
    void windowRepaint();
    void summary();
};

void BenchBackground::composeAndDraw_data()
{
    QTest::addColumn<QSize>("size");
    for (const QSize &size : sizes)
        QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()))) << size;
}

// One paint before timing builds the scaled cache, so the timed loop never includes rescaling the
// picture.
void BenchBackground::composeAndDraw()
{
    QFETCH(QSize, size);
    Stage stage;
    build(stage, size);
    QImage surface = surfaceFor(size);
    paintFrame(stage.frame, surface);
    const QPoint middle(size.width() / 2, size.height() / 2);
    // Drawn over a transparent surface, the frame keeps the picture's alpha, so a paint that drew
    // nothing, or drew at the wrong size, fails here instead of being timed.
    QCOMPARE(qAlpha(surface.pixel(middle)), qAlpha(stage.frame->scaledCache.pixel(middle)));

    QBENCHMARK
    {
        paintFrame(stage.frame, surface);
    }
}

void BenchBackground::plainCopy_data()
{
    // Same rows as `composeAndDraw`, so the two results pair up by size.
    composeAndDraw_data();
}

void BenchBackground::plainCopy()
{
    QFETCH(QSize, size);
    Stage stage;
    build(stage, size);
    QImage surface = surfaceFor(size);
    paintFrame(stage.frame, surface);
    // The scaled picture exists only after a paint, because `composeFrame` builds it lazily.
    const QImage picture = stage.frame->scaledCache;
    QCOMPARE(picture.size(), size);

    QBENCHMARK
    {
        copyPicture(picture, surface);
    }
}

void BenchBackground::windowRepaint()
{
    DemoWindow window;
    Ui::Updater ui;
    ui.setupUi(&window);
    installBackground(ui.centralWidget);
    setupDemo(&window, &ui, QStringLiteral("#e66b3d"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // 960 x 640 is the size the form gives the window; a different size would make the figures
    // incomparable.
    QCOMPARE(window.size(), QSize(960, 640));

    QBENCHMARK
    {
        window.repaint();
    }
}

void BenchBackground::summary()
{
    // 400 is the default of `medianMicroseconds`; the window repaint further down uses 200.
    std::printf("\nMedian of 400 runs, microseconds per frame:\n");
    std::printf("%-10s %12s %14s %12s %8s\n", "size", "compose", "compose+draw", "plain copy", "ratio");
    for (const QSize &size : sizes) {
        Stage stage;
        build(stage, size);
        QImage surface = surfaceFor(size);
        // Composes without drawing, at one fixed time, so every run composes the same frame.
        const double compose = medianMicroseconds([&] { stage.frame->composeFrame(1.234); });
        const double frame = medianMicroseconds([&] { paintFrame(stage.frame, surface); });
        const QImage picture = stage.frame->scaledCache;
        const double copy = medianMicroseconds([&] { copyPicture(picture, surface); });
        // The ratio is paint time over copy time: 300 µs against 100 µs prints 3.0.
        std::printf(
            "%4dx%-5d %12.1f %14.1f %12.1f %8.1f\n", size.width(), size.height(), compose, frame, copy, frame / copy);
    }

    DemoWindow window;
    Ui::Updater ui;
    ui.setupUi(&window);
    installBackground(ui.centralWidget);
    setupDemo(&window, &ui, QStringLiteral("#e66b3d"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const double repaint = medianMicroseconds([&] { window.repaint(); }, 200);
    std::printf("whole window 960x640 repaint: %.1f\n\n", repaint);
    // Flushed so that the table is written out before any later output.
    std::fflush(stdout);
}

LAUNCHER_TEST_MAIN(BenchBackground)

#include "bench_background.moc"
