/*
 * Tests the animated silhouette background that installBackground lays under a form's central
 * widget. The tests check its placement and timer, the exact light composeFrame lays down for the
 * glow, the embers and the two sweeps at chosen times, and its lazily built scaled cache. They
 * also check that it preserves transparency, draws and prints nothing without a picture, stops
 * painting while unseen, and lets presses on bare background drag the window. Most pixel tests
 * start from blackStage, which puts opaque black behind every effect so a pixel's red channel
 * reads straight as the alpha laid on it. They then move the effects they do not measure off the
 * canvas.
 */
#include "launchertest.h"

#include "app/demowindow.h"
#include "background/installbackground.h"
#include "background/silhouetteanimatedframe.h"
#include "form/updater.h"

#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <functional>

namespace {

constexpr double pi = 3.141592653589793;
// A rectangle far outside every window size used here; a sweep moved there lights no pixel.
const QRectF offCanvas(5000, 5000, 10, 10);

// Calls back for every event of one type that reaches the watched object.
class EventWatch : public QObject
{
public:
    EventWatch(QEvent::Type type, std::function<void(QObject *)> onEvent)
        : type(type)
        , onEvent(std::move(onEvent))
    {
    }

protected:
    // Returns false, so the event still reaches the watched object; the filter only observes.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == type)
            onEvent(watched);
        return false;
    }

private:
    QEvent::Type type;
    std::function<void(QObject *)> onEvent;
};

// findChild searches all descendants by object name. The result is nullptr when no such child
// exists or when the child found is not a SilhouetteAnimatedFrame.
SilhouetteAnimatedFrame *frameIn(QWidget *widget)
{
    return dynamic_cast<SilhouetteAnimatedFrame *>(
        widget->findChild<QWidget *>(QStringLiteral("silhouetteAnimatedFrame")));
}

QImage picture(const std::function<QRgb(int x, int y)> &colourAt)
{
    // 1536x1024 is 1.6 times the 960x640 window in each direction. Rows are written directly
    // through scanLine, one colourAt call per pixel.
    QImage image(1536, 1024, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = colourAt(x, y);
    }
    return image;
}

// Cells that are see-through, opaque and half transparent, so that every effect crosses all three.
QImage holedPicture()
{
    return picture([](int x, int y) {
        // Cells are 40 pixels wide, and their alphas cycle along the diagonals. Cell (0,0) is
        // clear, (1,0) and (0,1) are opaque, and (1,1) and (2,0) are half, so about a third of the
        // pixels are holes.
        static const int alphas[] = {0, 255, 128};
        return qRgba(60, 70, 80, alphas[(x / 40 + y / 40) % 3]);
    });
}

// Over opaque black, the red of a pixel is exactly the alpha that the effects laid on it.
int red(const QImage &frame, int x, int y)
{
    return qRed(frame.pixel(x, y));
}

} // namespace

class TestBackground : public QObject
{
    Q_OBJECT

private:
    // The launcher's own background on a window-sized host, its picture swapped for opaque black so
    // that every lit pixel comes from an effect.
    SilhouetteAnimatedFrame *blackStage(QWidget &host)
    {
        host.resize(960, 640);
        auto *central = new QWidget(&host);
        installBackground(central);
        SilhouetteAnimatedFrame *frame = frameIn(central);
        // The picture is swapped after installBackground, so the frame's other settings stay as
        // installed.
        frame->background = picture([](int, int) { return qRgba(0, 0, 0, 255); });
        return frame;
    }

    void onlyEmbers(SilhouetteAnimatedFrame *frame)
    {
        // The glow centre at (-5000, -5000) is far beyond the glow's reach. Together with both
        // sweeps moved off canvas, only embers light the frame.
        frame->glowCenter = QPointF(-5000, -5000);
        frame->titleSheenRect = offCanvas;
        frame->buttonSheenRect = offCanvas;
    }

private slots:
    void installsUnderTheForm();
    void glow_data();
    void glow();
    void embers_data();
    void embers();
    void sweepCentres_data();
    void sweepCentres();
    void emptySweepRectDrawsNoSweep_data();
    void emptySweepRectDrawsNoSweep();
    void cacheBuiltAtFirstPaintAndOnResize();
    void bordersAndHolesStayTransparent_data();
    void bordersAndHolesStayTransparent();
    void missingPictureShowsNothing();
    void noRepaintWhileHiddenOrMinimised_data();
    void noRepaintWhileHiddenOrMinimised();
    void pressOnBackgroundDragsWindow();
};

void TestBackground::installsUnderTheForm()
{
    DemoWindow window;
    Ui::Updater ui;
    ui.setupUi(&window);
    installBackground(ui.centralWidget);

    SilhouetteAnimatedFrame *frame = frameIn(ui.centralWidget);
    QVERIFY(frame);
    QCOMPARE(frame->parentWidget(), ui.centralWidget);
    QCOMPARE(ui.centralWidget->size(), QSize(960, 640));
    QCOMPARE(frame->geometry(), QRect(0, 0, 960, 640));
    QVERIFY2(ui.centralWidget->children().constFirst() == frame, "the frame must lie under every widget of the form");
    QVERIFY(frame->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(frame->testAttribute(Qt::WA_NoSystemBackground));
    QVERIFY2(!frame->background.isNull(), "the background picture resource did not load");

    auto *timer = frame->findChild<QTimer *>(QStringLiteral("silhouetteAnimationTimer"));
    QVERIFY(timer);
    // A precise, repeating 40 ms timer drives the animation, which makes 25 frames a second.
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    QCOMPARE(timer->interval(), 40);
    QVERIFY(timer->isActive());
    QVERIFY(!timer->isSingleShot());
}

void TestBackground::glow_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("alpha");

    // The rows fit a pulse of 0.5 + 0.5 sin(1.9 t) and a centre alpha of 18 + 24 times the pulse,
    // truncated: 30 at t = 0, 42 at pulse 1, and 18 at pulse 0. At t = asin(0.98) / 1.9 the pulse
    // is 0.99, and 18 + 23.76 = 41.76 truncates to 41.
    QTest::newRow("t = 0, pulse 0.5") << 0.0 << 30;
    QTest::newRow("pulse 1") << pi / 2 / 1.9 << 42;
    QTest::newRow("pulse 0") << 3 * pi / 2 / 1.9 << 18;
    QTest::newRow("pulse 0.99 truncates") << std::asin(0.98) / 1.9 << 41;
}

void TestBackground::glow()
{
    QFETCH(double, seconds);
    QFETCH(int, alpha);

    QWidget host;
    SilhouetteAnimatedFrame *frame = blackStage(host);
    // On a pixel centre, so that the centre pixel carries the inner stop's colour unblended.
    frame->glowCenter = QPointF(670.5, 240.5);
    // The sweeps stay in place. Their rectangles lie away from the three pixels measured here, so
    // only the glow lights them.
    frame->emberBand.setX(5000);
    const QImage image = frame->composeFrame(seconds);

    QCOMPARE(red(image, 670, 240), alpha);
    // The glow fades linearly. 85 px out it is half the centre's value, and at (130, 130) off,
    // about 184 px, nothing is left, which fits a 170 px radius.
    QVERIFY2(qAbs(red(image, 670 + 85, 240) - alpha / 2) <= 1, "half-way out the glow should be half as strong");
    QCOMPARE(red(image, 670 + 130, 240 + 130), 0);
    // Green follows the accent's share of 112 in 255, so a centre alpha of 42 gives a green of
    // round(42 × 112 / 255) = 18.
    QCOMPARE(qGreen(image.pixel(670, 240)), qRound(alpha * 112 / 255.0));
}

void TestBackground::embers_data()
{
    QTest::addColumn<int>("ember");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("alpha");
    // The glow's centre alpha at that time, or 0 when the glow is moved out of the way.
    QTest::addColumn<int>("glowAlpha");

    // Every row is repeated at half size. The coordinates and radii stay in design units, and the
    // test scales them.
    for (double scale : {1.0, 0.5}) {
        const QByteArray size = scale == 1.0 ? "960x640" : "480x320";
        QTest::newRow("ember 0 unborn, " + size) << 0 << scale << 0.0 << 470.0 << 570.0 << 4.76 << 0 << 0;
        QTest::newRow("ember 1, " + size) << 1 << scale << 0.0 << 570.78 << 539.0 << 7.14 << 25 << 0;
        QTest::newRow("ember 17 second lap, " + size) << 17 << scale << 0.0 << 619.54 << 553.0 << 9.52 << 13 << 0;
        QTest::newRow("ember 23, " + size) << 23 << scale << 0.0 << 705.15 << 367.0 << 9.52 << 125 << 0;
        // Risen at 24 px/s and swayed right; pulse 0.679.
        QTest::newRow("ember 4 at 3.5 s, " + size) << 4 << scale << 3.5 << 832.92 << 362.0 << 7.14 << 139 << 0;
        // Risen at 14 px/s and swayed left; pulse 0.968.
        QTest::newRow("ember 21 at 7.25 s, " + size) << 21 << scale << 7.25 << 552.93 << 327.5 << 4.76 << 167 << 0;
        // 26 px from the glow's centre: the ember is laid over the glow.
        QTest::newRow("ember 7 over the glow at 7.25 s, " + size)
            << 7 << scale << 7.25 << 646.24 << 251.5 << 7.14 << 154 << 41;
    }
}

// Each ember is a radial fade in the accent colour from its alpha at the centre to nothing at its radius,
// laid over the glow where they meet.
void TestBackground::embers()
{
    QFETCH(int, ember);
    QFETCH(double, scale);
    QFETCH(double, seconds);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, radius);
    QFETCH(int, alpha);
    QFETCH(int, glowAlpha);

    QWidget host;
    SilhouetteAnimatedFrame *frame = blackStage(host);
    onlyEmbers(frame);
    if (glowAlpha > 0)
        frame->glowCenter = QPointF(670, 240);
    // Only the frame is resized. Ember positions and radii scale with it, so the expected centre
    // and radius are multiplied by scale below.
    frame->resize(qRound(960 * scale), qRound(640 * scale));
    const QImage image = frame->composeFrame(seconds);

    const QPointF centre(x * scale, y * scale);
    const double r = radius * scale;
    int peak = 0;
    // Pixels up to 3 px beyond the rim are checked too, so light spilling past the radius is
    // caught.
    for (int py = int(centre.y() - r - 3); py <= int(centre.y() + r + 3); ++py) {
        for (int px = int(centre.x() - r - 3); px <= int(centre.x() + r + 3); ++px) {
            const double d = std::hypot(px + 0.5 - centre.x(), py + 0.5 - centre.y());
            if (d > r + 3)
                continue;
            const double glowDistance = std::hypot(px + 0.5 - 670 * scale, py + 0.5 - 240 * scale);
            const double glowLight = glowAlpha * qMax(0.0, 1.0 - glowDistance / (170 * scale));
            const double emberLight = alpha * qMax(0.0, 1.0 - d / r);
            // The ember is laid over the glow with source-over blending: its own light, plus the
            // glow's light times the share the ember leaves uncovered. Where the ember gives 100
            // and the glow 30, that is 100 + 30 × (1 − 100 / 255) ≈ 118.2.
            const double expected = emberLight + glowLight * (1.0 - emberLight / 255.0);
            // Within a pixel of the rim the ellipse's antialiasing thins the ember's light further.
            const double lowest = qAbs(d - r) < 1.0 ? glowLight : expected;
            const QRgb seen = image.pixel(px, py);
            peak = qMax(peak, qRed(seen));
            const auto channelFits = [&](int value, double share) {
                // A channel may sit up to 2 above the expected value and up to 2 below the lowest.
                // For green and blue, both bounds are scaled by the accent's share.
                return value <= expected * share + 2.0 && value >= lowest * share - 2.0;
            };
            QVERIFY2(channelFits(qRed(seen), 1.0) && channelFits(qGreen(seen), 112 / 255.0)
                    && channelFits(qBlue(seen), 64 / 255.0),
                qPrintable(QStringLiteral("ember %1: pixel (%2, %3) at %4 from the centre has %5, %6, %7; "
                                          "expected red %8 (green and blue in the accent's proportions)")
                               .arg(ember)
                               .arg(px)
                               .arg(py)
                               .arg(d)
                               .arg(qRed(seen))
                               .arg(qGreen(seen))
                               .arg(qBlue(seen))
                               .arg(expected)));
        }
    }
    // The brightest red must reach the centre alpha, less what a linear fade loses 0.75 px from
    // its centre. That is just over the farthest any point lies from its nearest pixel centre,
    // about 0.71. For r = 7.14 and alpha 25 the bound is 25 × (1 − 0.105) − 2 ≈ 20.4.
    QVERIFY(peak >= alpha * (1.0 - 0.75 / r) - 2);
}

void TestBackground::sweepCentres_data()
{
    QTest::addColumn<bool>("title");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("centre");

    // At t = 0 both expected centres lie left of their rectangles, so the test must find them by
    // extrapolation.
    QTest::newRow("title, t = 0, left of its rectangle") << true << 0.0 << 105.0;
    QTest::newRow("title, t = 2") << true << 2.0 << 267.5;
    QTest::newRow("button, t = 0, left of its rectangle") << false << 0.0 << 606.0;
    QTest::newRow("button, t = 2") << false << 2.0 << 666.83;
}

// The band is brightest on its centre line; along the rectangle's middle row its light falls off linearly
// on both sides, so a centre outside the rectangle is found by following the slope to the peak.
void TestBackground::sweepCentres()
{
    QFETCH(bool, title);
    QFETCH(double, seconds);
    QFETCH(double, centre);

    QWidget host;
    SilhouetteAnimatedFrame *frame = blackStage(host);
    const QRectF rect = title ? frame->titleSheenRect : frame->buttonSheenRect;
    // The alphas the bands reach on their centre lines: 42 for the title and 56 for the button.
    const int peakAlpha = title ? 42 : 56;
    frame->glowCenter = QPointF(-5000, -5000);
    frame->emberBand.setX(5000);
    (title ? frame->buttonSheenRect : frame->titleSheenRect) = offCanvas;
    const QImage image = frame->composeFrame(seconds);

    const int row = int(rect.y() + rect.height() / 2);
    const int left = int(rect.left());
    // QRectF::right() is left plus width, so one is taken off to stay on the last column inside
    // the rectangle.
    const int right = int(rect.right()) - 1;
    int brightest = left;
    for (int x = left; x <= right; ++x) {
        if (red(image, x, row) > red(image, brightest, row))
            brightest = x;
    }
    // Two pixels beyond either edge nothing may show, because the band is clipped to its
    // rectangle.
    QCOMPARE(red(image, left - 2, row), 0);
    QCOMPARE(red(image, right + 2, row), 0);

    const int peak = red(image, brightest, row);
    double found = brightest + 0.5;
    // A peak more than 1 below full alpha means the centre line lies outside the rectangle, so the
    // brightest column must be an edge. The slope over an eighth of the width then tells how far
    // past that edge full alpha would be reached. A peak of 32 at left column 140 with a slope of
    // 0.5 per pixel puts the centre at 140.5 − 10 / 0.5 = 120.5.
    if (peak < peakAlpha - 1) {
        QVERIFY2(brightest == left || brightest == right, "a band whose peak is not seen must be cut by an edge");
        const int inward = brightest == left ? 1 : -1;
        const int step = int(rect.width() / 8);
        const double slope = double(peak - red(image, brightest + inward * step, row)) / step;
        QVERIFY(slope > 0);
        found -= inward * (peakAlpha - peak) / slope;
    } else {
        QVERIFY(peak <= peakAlpha + 1);
    }
    QVERIFY2(qAbs(found - centre) <= 3.0, qPrintable(QStringLiteral("band centre found at %1").arg(found)));
}

void TestBackground::emptySweepRectDrawsNoSweep_data()
{
    QTest::addColumn<bool>("title");
    QTest::addColumn<QRectF>("rect");

    const QRectF titleRect(140, 110, 320, 105);
    const QRectF buttonRect(631, 428, 96, 42);
    for (bool title : {true, false}) {
        const QRectF r = title ? titleRect : buttonRect;
        const QByteArray name = title ? "title, " : "button, ";
        // The negative forms start at the far edge, so after normalising they cover the same area
        // as the ordinary rectangle.
        QTest::newRow(name + "zero width") << title << QRectF(r.x(), r.y(), 0, r.height());
        QTest::newRow(name + "negative width") << title << QRectF(r.right(), r.y(), -r.width(), r.height());
        QTest::newRow(name + "zero height") << title << QRectF(r.x(), r.y(), r.width(), 0);
        QTest::newRow(name + "negative height") << title << QRectF(r.x(), r.bottom(), r.width(), -r.height());
    }
}

// Compared with the same sweep moved out of sight: nothing of it shows, and glow, embers and the other
// sweep are exactly as they were.
void TestBackground::emptySweepRectDrawsNoSweep()
{
    QFETCH(bool, title);
    QFETCH(QRectF, rect);

    QWidget emptyHost;
    SilhouetteAnimatedFrame *empty = blackStage(emptyHost);
    QWidget awayHost;
    SilhouetteAnimatedFrame *away = blackStage(awayHost);
    QWidget litHost;
    SilhouetteAnimatedFrame *lit = blackStage(litHost);
    (title ? empty->titleSheenRect : empty->buttonSheenRect) = rect;
    (title ? away->titleSheenRect : away->buttonSheenRect) = offCanvas;

    // At 2 seconds the sweep is visible, as the check on lit confirms. An image from the empty
    // rectangle equal to the one without the sweep therefore means it drew nothing at all.
    const double seconds = 2.0;
    const QImage withoutSweep = away->composeFrame(seconds);
    QVERIFY2(lit->composeFrame(seconds) != withoutSweep, "the sweep should be visible at this time");
    QCOMPARE(empty->composeFrame(seconds), withoutSweep);
}

void TestBackground::cacheBuiltAtFirstPaintAndOnResize()
{
    QWidget host;
    host.resize(960, 640);
    auto *central = new QWidget(&host);
    installBackground(central);
    SilhouetteAnimatedFrame *frame = frameIn(central);

    // No cache exists before the first paint; grab() is what triggers painting here.
    QVERIFY(frame->scaledCache.isNull());
    frame->grab();
    QCOMPARE(frame->scaledCache.size(), QSize(960, 640));
    // cacheKey changes whenever the image is replaced. An equal key after a second grab means the
    // cache was reused, and a new key after a resize means it was rebuilt at the new size.
    const qint64 designCache = frame->scaledCache.cacheKey();
    frame->grab();
    QCOMPARE(frame->scaledCache.cacheKey(), designCache);

    frame->resize(480, 320);
    frame->grab();
    QCOMPARE(frame->scaledCache.size(), QSize(480, 320));
    const qint64 halfCache = frame->scaledCache.cacheKey();
    QVERIFY(halfCache != designCache);
    frame->grab();
    QCOMPARE(frame->scaledCache.cacheKey(), halfCache);
}

void TestBackground::bordersAndHolesStayTransparent_data()
{
    QTest::addColumn<bool>("holes");
    QTest::addColumn<QSize>("size");

    // 1001x667 is not a whole multiple of the design size, so scaling has to round.
    for (const QSize &size : {QSize(960, 640), QSize(480, 320), QSize(1001, 667)}) {
        const QByteArray name = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
        QTest::newRow("resource picture, " + name) << false << size;
        QTest::newRow("picture with holes, " + name) << true << size;
    }
}

// SourceAtop only lights what is there: a frame keeps the cache's alpha, pixel for pixel.
void TestBackground::bordersAndHolesStayTransparent()
{
    QFETCH(bool, holes);
    QFETCH(QSize, size);

    QWidget host;
    host.resize(960, 640);
    auto *central = new QWidget(&host);
    installBackground(central);
    SilhouetteAnimatedFrame *frame = frameIn(central);
    if (holes)
        frame->background = holedPicture();
    frame->resize(size);

    // Several moments are used so that the pulse, the sweeps and the embers are caught in
    // different places.
    for (double seconds : {0.0, 0.7, 1.9, 2.0, 3.3, 4.1}) {
        const QImage image = frame->composeFrame(seconds);
        // In premultiplied form a fully clear pixel is 0 in every channel, which the checks below
        // rely on.
        const QImage cache = frame->scaledCache.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(image.size(), size);
        int holesSeen = 0;
        for (int y = 0; y < size.height(); ++y) {
            const auto *framed = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            const auto *cached = reinterpret_cast<const QRgb *>(cache.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                const bool border = x == 0 || y == 0 || x == size.width() - 1 || y == size.height() - 1;
                // Edge pixels must be clear in the cache as well as in the frame.
                if (border && (qAlpha(cached[x]) != 0 || framed[x] != 0))
                    QFAIL(qPrintable(QStringLiteral("border pixel (%1, %2) is not clear").arg(x).arg(y)));
                if (qAlpha(framed[x]) != qAlpha(cached[x]))
                    QFAIL(qPrintable(QStringLiteral("alpha changed at (%1, %2)").arg(x).arg(y)));
                if (qAlpha(cached[x]) == 0) {
                    ++holesSeen;
                    if (framed[x] != 0)
                        QFAIL(qPrintable(QStringLiteral("light in a hole at (%1, %2)").arg(x).arg(y)));
                }
            }
        }
        // With the checker picture about a third of the pixels are clear. Requiring more than a
        // quarter proves the hole checks really ran.
        if (holes)
            QVERIFY(holesSeen > size.width() * size.height() / 4);
    }
}

void TestBackground::missingPictureShowsNothing()
{
    DemoWindow window;
    Ui::Updater ui;
    ui.setupUi(&window);
    // The form's own style sheets have their say before we listen.
    for (QWidget *widget : window.findChildren<QWidget *>())
        widget->ensurePolished();

    QStringList messages;
    // A lambda used as a message handler can capture nothing, so it reaches the list through this
    // static pointer.
    static QStringList *sink = nullptr;
    sink = &messages;
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { *sink << text; });
    installSilhouetteFrame(ui.centralWidget, QStringLiteral(":/no/such/picture.png"), QColor(255, 112, 64),
        QPointF(470, 450), QPointF(670, 240), QRectF(631, 428, 96, 42), QRectF(140, 110, 320, 105));
    SilhouetteAnimatedFrame *frame = frameIn(ui.centralWidget);
    const QImage drawn = frame->grab().toImage();
    // A second grab is made while the handler is still installed, so a message printed only on a
    // later paint is caught too.
    frame->grab();
    qInstallMessageHandler(previous);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));

    QCOMPARE(drawn.size(), QSize(960, 640));
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (qAlpha(drawn.pixel(x, y)) != 0)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is drawn").arg(x).arg(y)));
        }
    }

    // Even without its picture the form must work: the start button takes a click and paints
    // opaquely at its centre.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(ui.btnStartGame, &QPushButton::clicked);
    QTest::mouseClick(ui.btnStartGame, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    const QImage shown = window.grab().toImage();
    QCOMPARE(qAlpha(shown.pixel(ui.btnStartGame->geometry().center())), 255);
}

void TestBackground::noRepaintWhileHiddenOrMinimised_data()
{
    QTest::addColumn<bool>("minimise");

    QTest::newRow("frame hidden") << false;
    QTest::newRow("window minimised") << true;
}

void TestBackground::noRepaintWhileHiddenOrMinimised()
{
    QFETCH(bool, minimise);

    QWidget host;
    host.resize(960, 640);
    auto *central = new QWidget(&host);
    installBackground(central);
    SilhouetteAnimatedFrame *frame = frameIn(central);
    auto *timer = frame->findChild<QTimer *>(QStringLiteral("silhouetteAnimationTimer"));

    int paints = 0;
    EventWatch paintWatch(QEvent::Paint, [&](QObject *) { ++paints; });
    frame->installEventFilter(&paintWatch);
    int ticks = 0;
    connect(timer, &QTimer::timeout, this, [&ticks] { ++ticks; });

    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // At least three paints show that the timer is driving repaints before the frame is hidden or
    // minimised.
    QTRY_VERIFY2(paints >= 3, "the timer should keep the frame repainting");

    if (minimise) {
        host.setWindowState(Qt::WindowMinimized);
        QVERIFY(host.isMinimized());
    } else {
        frame->hide();
    }
    // Events caused by hiding or minimising are handled before the counters are reset, so any
    // paint they bring is not counted.
    QCoreApplication::processEvents();
    paints = 0;
    ticks = 0;
    // Six ticks of the 40 ms timer, about a quarter of a second, must pass without a single paint.
    QTRY_VERIFY(ticks >= 6);
    QCOMPARE(paints, 0);

    if (minimise)
        host.setWindowState(Qt::WindowNoState);
    else
        frame->show();
    QTRY_VERIFY(paints >= 1);

    // A paint draws the frame of the clock's millisecond at that paint, whatever came before.
    const qint64 grabbedFrom = frame->clock.elapsed();
    const QImage grabbed = frame->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qint64 grabbedTo = frame->clock.elapsed();
    bool matched = false;
    for (qint64 ms = grabbedFrom; ms <= grabbedTo && !matched; ++ms)
        matched = frame->composeFrame(ms / 1000.0) == grabbed;
    QVERIFY2(matched, "a paint does not show the frame of the current time");
}

void TestBackground::pressOnBackgroundDragsWindow()
{
    DemoWindow window;
    Ui::Updater ui;
    ui.setupUi(&window);
    installBackground(ui.centralWidget);
    SilhouetteAnimatedFrame *frame = frameIn(ui.centralWidget);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QPoint spot;
    // Scans a 20 px grid for the first point where childAt gives the central widget itself,
    // meaning no form widget covers it. childAt skips the frame because it is transparent for
    // mouse events.
    for (int y = 20; y < 640 && spot.isNull(); y += 20) {
        for (int x = 20; x < 960 && spot.isNull(); x += 20) {
            if (window.childAt(x, y) == ui.centralWidget)
                spot = QPoint(x, y);
        }
    }
    QVERIFY2(!spot.isNull(), "no point of the window is covered by the background alone");
    QVERIFY(frame->isVisible() && frame->geometry().contains(spot));

    QObject *pressed = nullptr;
    EventWatch pressWatch(QEvent::MouseButtonPress, [&pressed](QObject *watched) {
        if (watched->isWidgetType())
            pressed = watched;
    });
    // Installed on the application, the watch sees the press at whichever widget receives it, and
    // it records only widgets.
    qApp->installEventFilter(&pressWatch);

    const QPoint start = window.pos();
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, spot);
    // The press must land on the central widget, not the frame, because the frame lets mouse
    // events through.
    QCOMPARE(pressed, static_cast<QObject *>(ui.centralWidget));
    QTest::mouseMove(window.windowHandle(), spot + QPoint(40, 30));
    // The window must follow the cursor by the same offset of 40 by 30.
    QTRY_COMPARE(window.pos(), start + QPoint(40, 30));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, spot + QPoint(40, 30));
    // The filter is removed before pressWatch goes out of scope.
    qApp->removeEventFilter(&pressWatch);
}

LAUNCHER_TEST_MAIN(TestBackground)

#include "tst_background.moc"
