/*
 * Renders the square emblem at any pixel size by drawing in a fixed 256-unit design space that the
 * painter scales to fit. Layers are painted in order so each covers the last: the dark rounded
 * seal with a radial fill, a gold-gradient rim stroked just inside its edge, an optional thin
 * inner line, then the outer flame and the lighter inner flame on top. Sizes below 64 pixels
 * switch to a thicker rim and drop the thin line and the flame outline.
 */
#include "emblem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Shared three-stop gold ramp; the rim runs it along the seal's diagonal, light at top-left to
// dark at bottom-right.
QLinearGradient gold(const QPointF &from, const QPointF &to)
{
    QLinearGradient g(from, to);
    g.setColorAt(0.0, QColor(0xf1, 0xd3, 0x93));
    g.setColorAt(0.5, QColor(0xd7, 0xa7, 0x4f));
    g.setColorAt(1.0, QColor(0x9e, 0x6c, 0x25));
    return g;
}

QPainterPath outerFlame()
{
    QPainterPath p;
    p.moveTo(130, 36);
    p.cubicTo(152, 78, 198, 104, 192, 158);
    p.cubicTo(188, 198, 160, 218, 128, 218);
    p.cubicTo(96, 218, 66, 198, 64, 160);
    p.cubicTo(62, 126, 80, 106, 94, 82);
    p.cubicTo(98, 104, 104, 116, 114, 124);
    p.cubicTo(110, 96, 116, 66, 130, 36);
    p.closeSubpath();
    return p;
}

QPainterPath innerFlame()
{
    QPainterPath p;
    p.moveTo(132, 100);
    p.cubicTo(144, 130, 166, 146, 162, 176);
    p.cubicTo(159, 196, 145, 206, 128, 206);
    p.cubicTo(110, 206, 95, 194, 95, 174);
    p.cubicTo(95, 150, 120, 136, 132, 100);
    p.closeSubpath();
    return p;
}

}

QImage drawEmblem(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // For size 48 the factor is 0.1875, so the 232-unit seal covers about 43.5 pixels.
    p.scale(size / 256.0, size / 256.0);
    // Small icons get a thicker rim and no fine lines, which would only blur.
    const bool detailed = size >= 64;

    const QRectF seal(12, 12, 232, 232);
    QRadialGradient body(QPointF(128, 150), 170);
    body.setColorAt(0.0, QColor(0x26, 0x3c, 0x3c));
    body.setColorAt(0.7, QColor(0x18, 0x23, 0x23));
    body.setColorAt(1.0, QColor(0x10, 0x1a, 0x1b));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(seal, 44, 44);

    const double rim = detailed ? 12 : 18;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(gold(seal.topLeft(), seal.bottomRight()), rim));
    // A stroke straddles its path, so the rectangle is inset by half the pen width; with rim 12 it
    // shrinks by 6 on each side, putting the stroke's outer edge on the seal's edge, and the
    // radius drops to 38 to keep the corners concentric.
    p.drawRoundedRect(seal.adjusted(rim / 2, rim / 2, -rim / 2, -rim / 2), 44 - rim / 2, 44 - rim / 2);
    if (detailed) {
        p.setPen(QPen(QColor(0xd7, 0xa7, 0x4f, 150), 3));
        p.drawRoundedRect(seal.adjusted(26, 26, -26, -26), 26, 26);
    }

    QLinearGradient ember(QPointF(0, 36), QPointF(0, 218));
    ember.setColorAt(0.0, QColor(0xf1, 0xd3, 0x93));
    ember.setColorAt(0.45, QColor(0xf0, 0x85, 0x48));
    ember.setColorAt(1.0, QColor(0xc2, 0x4f, 0x24));
    p.setPen(detailed ? QPen(QColor(0x24, 0x18, 0x0d), 4) : Qt::NoPen);
    p.setBrush(ember);
    // The outer flame goes first so the inner flame, drawn next without a pen, sits on top of it.
    p.drawPath(outerFlame());

    QLinearGradient heart(QPointF(0, 100), QPointF(0, 206));
    heart.setColorAt(0.0, QColor(0xff, 0xf3, 0xd0));
    heart.setColorAt(1.0, QColor(0xf1, 0xd3, 0x93));
    p.setPen(Qt::NoPen);
    p.setBrush(heart);
    p.drawPath(innerFlame());
    // The painter is ended before the image is returned so all drawing on it has finished.
    p.end();
    return image;
}
