#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

// The window's painted background: the picture stretched to the widget, with a pulsing glow, rising embers
// and two light sweeps blended onto its opaque parts only, so the picture's outline stays the window's shape.
// What a paint shows depends only on the clock and the size; late or skipped paints never slow the animation.
class SilhouetteAnimatedFrame : public QWidget
{
public:
    SilhouetteAnimatedFrame(QWidget *parent, const QString &picturePath, const QColor &accent, QPointF emberBand,
        const QPointF &glowCenter, const QRectF &buttonSheenRect, const QRectF &titleSheenRect);
    ~SilhouetteAnimatedFrame() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Tests and benchmarks compose frames at chosen times without waiting for the clock.
    friend class TestBackground;
    friend class BenchBackground;

    QImage composeFrame(double seconds);
    void rebuildCache(int w, int h);
    void repaintIfShown();

    QImage background;
    QImage scaledCache;
    QElapsedTimer clock;
    QColor accent;
    QPointF emberBand;
    QPointF glowCenter;
    QRectF buttonSheenRect;
    QRectF titleSheenRect;
};
