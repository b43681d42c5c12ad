/*
 * Paints the animated background. The constructor loads the picture and names the widget so it can
 * be found. It lets mouse events pass through to the widgets and the window's drag filter, starts
 * the clock, and starts a 40 ms timer, about 25 frames a second. Each tick asks for a repaint only
 * while the widget is shown and its window is not minimised. Each paint composes the frame for the
 * time on the clock: the scaled picture is rebuilt only when the size changes, then copied, and
 * the glow, embers and sheens are blended on in design coordinates scaled to the widget.
 */
#include "background/silhouetteanimatedframe.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTimer>

#include <cmath>

namespace {

constexpr double pi = 3.141592653589793;
constexpr double designWidth = 960.0;
constexpr double designHeight = 640.0;
constexpr int emberCount = 24;

// Keeps the colour's red, green and blue and replaces its alpha (0–255).
QColor withAlpha(const QColor &colour, int alpha)
{
    return QColor(colour.red(), colour.green(), colour.blue(), alpha);
}

// A slanted band of light that crosses the rectangle once per phase cycle, starting and ending just outside it.
void drawSheen(QPainter &painter, const QRectF &rect, double phase, double overshoot, double halfSlant,
    const QColor &light, int peakAlpha)
{
    // An empty rectangle gets no sheen.
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // As `phase` runs from 0 to 1, the centre moves from `overshoot` left of the rectangle to
    // `overshoot` right of it. For the title, with x 140, width 320 and overshoot 35, that is 105
    // to 495.
    const double centre = (rect.x() - overshoot) + (rect.width() + 2 * overshoot) * phase;
    // `halfSlant` tilts the gradient's axis, so the band leans, peaks at its middle and fades to
    // nothing at both ends.
    QLinearGradient band(centre - halfSlant, rect.y(), centre + halfSlant, rect.y() + rect.height());
    band.setColorAt(0.0, withAlpha(light, 0));
    band.setColorAt(0.5, withAlpha(light, peakAlpha));
    band.setColorAt(1.0, withAlpha(light, 0));
    painter.fillRect(rect, band);
}

} // namespace

SilhouetteAnimatedFrame::SilhouetteAnimatedFrame(QWidget *parent, const QString &picturePath, const QColor &accent,
    QPointF emberBand, const QPointF &glowCenter, const QRectF &buttonSheenRect, const QRectF &titleSheenRect)
    : QWidget(parent)
    , background(picturePath)
    , accent(accent)
    , emberBand(emberBand)
    , glowCenter(glowCenter)
    , buttonSheenRect(buttonSheenRect)
    , titleSheenRect(titleSheenRect)
{
    // The band width is used as a modulus for the embers' `x`, so it must be at least 1.
    Q_ASSERT(static_cast<int>(emberBand.y()) >= 1);
    setObjectName(QStringLiteral("silhouetteAnimatedFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // `paintEvent` draws over the whole area itself, so Qt need not fill a background first.
    setAttribute(Qt::WA_NoSystemBackground);
    clock.start();

    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("silhouetteAnimationTimer"));
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, &SilhouetteAnimatedFrame::repaintIfShown);
    timer->start(40);
}

SilhouetteAnimatedFrame::~SilhouetteAnimatedFrame() = default;

void SilhouetteAnimatedFrame::paintEvent(QPaintEvent *)
{
    // Milliseconds since construction, in seconds; a late paint just shows a later moment.
    const QImage frame = composeFrame(clock.elapsed() / 1000.0);
    QPainter painter(this);
    painter.drawImage(0, 0, frame);
}

void SilhouetteAnimatedFrame::repaintIfShown()
{
    // Skips the repaint when nothing would be seen.
    if (!isVisible() || window()->isMinimized())
        return;
    update();
}

void SilhouetteAnimatedFrame::rebuildCache(int w, int h)
{
    // Scaling a null picture only earns a warning; a missing picture is meant to stay silent.
    scaledCache
        = background.isNull() ? QImage() : background.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaledCache.isNull())
        return;

    // The outermost pixels stay see-through whatever the picture holds there.
    QPainter painter(&scaledCache);
    // Clear mode sets pixels to fully transparent whatever the brush is.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(QRect(0, 0, w, 1), Qt::transparent);
    painter.fillRect(QRect(0, h - 1, w, 1), Qt::transparent);
    painter.fillRect(QRect(0, 0, 1, h), Qt::transparent);
    painter.fillRect(QRect(w - 1, 0, 1, h), Qt::transparent);
}

QImage SilhouetteAnimatedFrame::composeFrame(double seconds)
{
    const int w = width();
    const int h = height();
    // The cache starts null, so the first frame of a non-empty widget rebuilds it. A 0 x 0 widget
    // matches the null cache, skips the rebuild and gets a null frame.
    if (scaledCache.width() != w || scaledCache.height() != h)
        rebuildCache(w, h);
    if (scaledCache.isNull())
        return QImage();

    // Converting gives a fresh image, so the cache stays unlit and every frame starts from the
    // plain picture.
    QImage frame = scaledCache.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    // SourceAtop lights only what the picture covers and never changes its alpha.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    // At 480 x 320 the scale is 0.5, so the glow centre (670, 240) lands at (335, 120).
    painter.scale(w / designWidth, h / designHeight);

    const double t = seconds;
    // `pulse` swings between 0 and 1, with a period of 2π/1.9, about 3.3 s.
    const double pulse = std::sin(1.9 * t) * 0.5 + 0.5;

    QRadialGradient glow(glowCenter, 170.0);
    // The glow's alpha at its centre swings between 18 and 42.
    glow.setColorAt(0.0, withAlpha(accent, 18 + static_cast<int>(pulse * 24)));
    glow.setColorAt(1.0, withAlpha(accent, 0));
    // The square that bounds the glow's radius of 170.
    painter.fillRect(QRectF(glowCenter.x() - 170, glowCenter.y() - 170, 340, 340), glow);

    painter.setPen(Qt::NoPen);
    const int band = static_cast<int>(emberBand.y());
    for (int i = 0; i < emberCount; ++i) {
        // Each ember rises at 14 to 29 units a second, depending on `i` mod 7, and `i * 31`
        // staggers where each one starts.
        const double rise = ((i % 7) * 2.5 + 14.0) * t + i * 31.0;
        const int laps = static_cast<int>(std::floor(rise / 510.0));
        // `y` wraps every 510 units, from 570 up to 60. For `i` = 0 at `t` = 40: rise is 560, laps
        // is 1, so `y` = 520.
        const double y = 570.0 - (rise - laps * 510.0);
        // `(89 * i) % band` spreads the embers across the band, and the sine sways each by up to
        // 14. With a band of 450 and `i` = 6: 534 % 450 = 84, so `x` = 554 ± 14.
        const double x = ((89 * i) % band) + emberBand.x() + std::sin(t * 0.8 + i) * 14.0;
        // Fading out at the top and in at the bottom hides the jump back to the start.
        const double fade = std::sin((570.0 - y) / 510.0 * pi);
        // Radii of 4.76, 7.14 or 9.52, by `i` mod 3.
        const double r = ((i % 3) * 0.7 + 1.4) * 3.4;
        // The ember's alpha runs from 95 to 170 with the pulse, scaled by the fade.
        const int alpha = static_cast<int>((pulse * 75.0 + 95.0) * fade);

        QRadialGradient ember(QPointF(x, y), r);
        ember.setColorAt(0.0, withAlpha(accent, alpha));
        ember.setColorAt(1.0, withAlpha(accent, 0));
        painter.setBrush(ember);
        painter.drawEllipse(QRectF(x - r, y - r, 2 * r, 2 * r));
    }

    const double q = t / 4.8;
    // The fractional part of `t` / 4.8: both sweeps cross their rectangles together, once every
    // 4.8 s.
    const double phase = q - static_cast<int>(std::floor(q));
    drawSheen(painter, titleSheenRect, phase, 35.0, 32.0, QColor(255, 248, 220), 42);
    drawSheen(painter, buttonSheenRect, phase, 25.0, 18.0, QColor(255, 250, 210), 56);
    // Ends the painter before the image is handed back.
    painter.end();
    return frame;
}
