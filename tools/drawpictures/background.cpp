/*
 * Paints a fixed decorative background image in layers, back to front: sun, mountain ranges,
 * banner, pagoda, cliff, the central panel, a framed vista, darker text plates and the gold frame.
 * The layers share one seeded random generator for brush texture. Because each stroke draws values
 * from that generator in turn, adding or removing strokes in one layer changes the random values
 * of every layer drawn after it. Drawing uses a 960×640 coordinate space that is scaled by 1.6
 * onto a 1536×1024 image.
 */
#include "background.h"

#include "inkbrush.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVector3D>
#include <QVector>

#include <algorithm>

#include <cmath>
#include <random>

namespace {

const QColor deepTeal(0x10, 0x1a, 0x1b);
const QColor teal(0x18, 0x23, 0x23);
const QColor gold(0xd7, 0xa7, 0x4f);
const QColor paleGold(0xf1, 0xd3, 0x93);
const QColor darkGold(0x9e, 0x6c, 0x25);
const QColor ember(0xf0, 0x85, 0x48);

// The panel's body; everything else hangs on it or rises behind it.
const QRectF panel(114, 151, 792, 336);
const double notch = 5;

// Fixed seed: the picture must come out the same on every run.
std::mt19937 strokes(20240611u);

double unit()
{
    // mt19937 yields 32-bit values, so dividing by 2^32 gives a number in [0, 1). The value 1
    // itself is never reached.
    return strokes() / 4294967296.0;
}

double between(double low, double high)
{
    // Returns a uniform value in [low, high). For example, between(6, 22) with unit() = 0.5 gives
    // 14.
    return low + (high - low) * unit();
}

QLinearGradient goldAlong(const QPointF &from, const QPointF &to)
{
    // A three-stop gold ramp from pale to dark along the given line, used for gilt strokes and
    // fills.
    QLinearGradient g(from, to);
    g.setColorAt(0.0, paleGold);
    g.setColorAt(0.5, gold);
    g.setColorAt(1.0, darkGold);
    return g;
}

// Builds a rectangle whose four corners are cut by concave quarter circles of radius n, each
// centred on the corner itself. Every arc starts where the previous line ended and sweeps 90
// degrees into the rectangle. The steps must stay in this order for the outline to remain
// continuous.
QPainterPath plaque(const QRectF &r, double n)
{
    QPainterPath p;
    p.moveTo(r.left() + n, r.top());
    p.lineTo(r.right() - n, r.top());
    p.arcTo(QRectF(r.right() - n, r.top() - n, 2 * n, 2 * n), 180, 90);
    p.lineTo(r.right(), r.bottom() - n);
    p.arcTo(QRectF(r.right() - n, r.bottom() - n, 2 * n, 2 * n), 90, 90);
    p.lineTo(r.left() + n, r.bottom());
    p.arcTo(QRectF(r.left() - n, r.bottom() - n, 2 * n, 2 * n), 0, 90);
    p.lineTo(r.left(), r.top() + n);
    p.arcTo(QRectF(r.left() - n, r.top() - n, 2 * n, 2 * n), 270, 90);
    p.closeSubpath();
    return p;
}

// Texture strokes of an ink painting: short dark hooks running down the slopes, then mist at the foot.
void inkMountain(QPainter &p, const QPainterPath &shape, const QColor &ridge, const QColor &foot, const QColor &mist)
{
    // The whole body first gets a vertical gradient from ridge colour at the top to foot colour at
    // the bottom.
    const QRectF box = shape.boundingRect();
    QLinearGradient body(box.topLeft(), box.bottomLeft());
    body.setColorAt(0.0, ridge);
    body.setColorAt(1.0, foot);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(shape);

    p.save();
    p.setClipPath(shape);
    // The number of strokes scales with the bounding-box area, one per 160 square units. A 400×100
    // box gets 250 hooks, and each hook takes seven values from the shared generator.
    for (int i = 0; i < int(box.width() * box.height() / 160); ++i) {
        const QPointF start(between(box.left(), box.right()), between(box.top(), box.bottom()));
        const double length = between(6, 22);
        QPainterPath hook;
        hook.moveTo(start);
        // Each hook is a short curve that runs downward between 6 and 22 units and drifts sideways
        // by up to 7 units, with its own random alpha and width.
        hook.quadTo(start + QPointF(between(-4, 4), length * 0.5), start + QPointF(between(-7, 7), length));
        p.setPen(QPen(QColor(4, 10, 11, int(between(20, 70))), between(0.5, 1.6), Qt::SolidLine, Qt::RoundCap));
        p.drawPath(hook);
    }
    // The haze begins transparent at 45% of the box height and reaches the mist colour at the
    // bottom. Only the lower part fades.
    QLinearGradient haze(QPointF(0, box.top() + box.height() * 0.45), QPointF(0, box.bottom()));
    haze.setColorAt(0.0, Qt::transparent);
    haze.setColorAt(1.0, mist);
    p.fillRect(box, haze);
    // Moonlit rim on the left flanks.
    p.setPen(QPen(QColor(0x8f, 0xa1, 0x9b, 70), 1.2));
    p.setBrush(Qt::NoBrush);
    // The outline is drawn shifted by (1.2, 0.8) while the clip to the shape is still active. Only
    // the part of the shifted outline that falls inside the shape shows, along its upper-left
    // edges.
    p.translate(1.2, 0.8);
    p.drawPath(shape);
    // Restoring removes the clip and the shift, so later layers are drawn unaffected.
    p.restore();
}

void drawSun(QPainter &p)
{
    const QPointF centre(356, 72);
    const double radius = 42;
    // The gradient centre sits up and to the left of the disc, and its radius is 1.3 times the
    // disc's. The lower-right rim therefore gets the darkest colour.
    QRadialGradient disc(centre - QPointF(12, 14), radius * 1.3);
    disc.setColorAt(0.0, QColor(0xf6, 0xb0, 0x70));
    disc.setColorAt(0.55, QColor(0xd9, 0x6a, 0x3a));
    disc.setColorAt(1.0, QColor(0x8a, 0x34, 0x1c));
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(centre, radius, radius);
}

// One continuous ridge of rounded karst peaks, roughened a little so it reads as brushwork.
QPainterPath ridge(const QVector<QVector3D> &peaks, double base, std::uint32_t seed)
{
    QPainterPath p;
    p.moveTo(panel.left(), base);
    // The ridge is sampled every 1.5 units from the panel's left edge (114) to x = 606. The path
    // then closes back down to the base line.
    for (double x = panel.left(); x <= 606; x += 1.5) {
        double height = 0;
        for (const QVector3D &peak : peaks) {
            // Each peak stores (centre x, height, half-width). Its profile is height·(1 − u²)^1.6,
            // where u is the distance from the centre divided by the half-width. Where peaks
            // overlap, the tallest one wins. For the peak {288, 140, 46} at x = 311, u = 0.5, so
            // the height is 140·0.75^1.6 ≈ 88.
            const double u = std::abs(x - peak.x()) / peak.z();
            if (u < 1)
                height = std::max(height, peak.y() * std::pow(1 - u * u, 1.6));
        }
        // Noise is added only under a peak, so the flat stretches between peaks stay exactly on
        // the base line. The max(0, …) below keeps the noise from pushing the outline under the
        // base.
        if (height > 0)
            height += (inkClouds(x / 7.0, 0.5, 2, seed) - 0.5) * 5;
        p.lineTo(x, base - std::max(0.0, height));
    }
    p.lineTo(606, base);
    p.closeSubpath();
    return p;
}

void drawMountains(QPainter &p)
{
    const double base = 176;
    // The farther, lighter range is painted first and the nearer, darker range over it. Both share
    // base 176 and differ in their noise seeds (3 and 4).
    inkMountain(p, ridge({{205, 110, 38}, {288, 140, 46}, {420, 100, 40}, {528, 70, 32}}, base, 3u),
        QColor(0x4a, 0x5e, 0x5a), QColor(0x22, 0x30, 0x30), QColor(0x40, 0x3a, 0x30, 200));
    inkMountain(p, ridge({{150, 70, 28}, {246, 62, 32}, {352, 86, 36}, {470, 56, 30}, {566, 44, 24}}, base, 4u),
        QColor(0x1f, 0x2d, 0x2d), QColor(0x0e, 0x16, 0x17), QColor(0x5a, 0x3a, 0x26, 170));
}

// A symmetric eave roof. It has a flat ridge of half-width ridgeHalf, sides that sag toward the
// eave, upturned tips at ±tipHalf rising to tipY, and an underside at eave + 6. For roof(760, 114,
// 92, 146, 176, 126), the ridge runs from x 668 to 852 at y 114 and the tips sit at x 584 and 936,
// y 126.
QPainterPath roof(double centre, double ridge, double ridgeHalf, double eave, double tipHalf, double tipY)
{
    QPainterPath p;
    p.moveTo(centre - ridgeHalf, ridge);
    p.lineTo(centre + ridgeHalf, ridge);
    p.cubicTo(centre + ridgeHalf + 18, eave - 10, centre + tipHalf - 40, eave - 2, centre + tipHalf - 14, eave - 6);
    p.quadTo(centre + tipHalf - 4, eave - 9, centre + tipHalf, tipY);
    p.quadTo(centre + tipHalf - 2, eave + 2, centre + tipHalf - 24, eave + 6);
    p.lineTo(centre - tipHalf + 24, eave + 6);
    p.quadTo(centre - tipHalf + 2, eave + 2, centre - tipHalf, tipY);
    p.quadTo(centre - tipHalf + 4, eave - 9, centre - tipHalf + 14, eave - 6);
    p.cubicTo(centre - tipHalf + 40, eave - 2, centre - ridgeHalf - 18, eave - 10, centre - ridgeHalf, ridge);
    p.closeSubpath();
    return p;
}

void drawRoof(QPainter &p, const QPainterPath &shape, double ridge, double eave)
{
    const QRectF box = shape.boundingRect();
    // The tile gradient spans from the ridge to the underside at eave + 6, independent of the
    // path's bounding box.
    QLinearGradient tiles(QPointF(0, ridge), QPointF(0, eave + 6));
    tiles.setColorAt(0.0, QColor(0x22, 0x30, 0x30));
    tiles.setColorAt(1.0, QColor(0x0b, 0x12, 0x13));
    p.setPen(Qt::NoPen);
    p.setBrush(tiles);
    p.drawPath(shape);
    p.save();
    p.setClipPath(shape);
    p.setPen(QPen(QColor(0, 0, 0, 90), 1.1));
    // The tile lines start every 5.5 units along the ridge and fan outward by a factor of 1.25
    // toward the eave, clipped to the roof shape.
    for (double x = box.left() + 3; x < box.right(); x += 5.5)
        p.drawLine(QPointF(x, ridge), QPointF(box.center().x() + (x - box.center().x()) * 1.25, eave + 8));
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(goldAlong(box.topLeft(), box.bottomRight()), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(shape);
}

void drawPagoda(QPainter &p)
{
    const double c = 760;
    // Upper storey with lit windows.
    const QRectF storey(c - 62, 84, 124, 40);
    QLinearGradient wall(storey.topLeft(), storey.bottomLeft());
    wall.setColorAt(0.0, QColor(0x1e, 0x16, 0x12));
    wall.setColorAt(1.0, QColor(0x0e, 0x0b, 0x0a));
    p.fillRect(storey, wall);
    for (int i = 0; i < 4; ++i) {
        const QRectF window(c - 50 + i * 27, 94, 19, 22);
        QLinearGradient light(window.topLeft(), window.bottomLeft());
        light.setColorAt(0.0, QColor(0xf1, 0xb0, 0x60));
        light.setColorAt(1.0, QColor(0xb0, 0x48, 0x20));
        p.fillRect(window, light);
        p.setPen(QPen(QColor(0x2a, 0x18, 0x0e), 1.2));
        p.drawLine(QPointF(window.center().x(), window.top()), QPointF(window.center().x(), window.bottom()));
        p.drawLine(QPointF(window.left(), window.center().y()), QPointF(window.right(), window.center().y()));
    }
    p.setPen(QPen(darkGold, 2.2));
    for (int i = 0; i <= 4; ++i)
        p.drawLine(QPointF(c - 57 + i * 27, 86), QPointF(c - 57 + i * 27, 124));

    // The roofs are painted after the storey, so the lower roof covers the storey's bottom edge.
    // The upper roof sits above the storey.
    drawRoof(p, roof(c, 114, 92, 146, 176, 126), 114, 146);
    drawRoof(p, roof(c, 60, 32, 84, 90, 70), 60, 84);

    // Ridge ornaments curling up at both ends of the lower roof.
    p.setPen(QPen(gold, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // side is −1 or +1 and mirrors the curl onto the left and right ends of the lower roof's
    // ridge, at c ± 84.
    for (int side : {-1, 1}) {
        QPainterPath curl;
        curl.moveTo(c + side * 84, 114);
        curl.cubicTo(c + side * 94, 114, c + side * 96, 102, c + side * 88, 102);
        p.drawPath(curl);
    }

    // Finial with its rings and pearl.
    p.setPen(QPen(goldAlong(QPointF(c - 3, 20), QPointF(c + 3, 60)), 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(c, 62), QPointF(c, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(goldAlong(QPointF(c - 8, 30), QPointF(c + 8, 56)));
    for (double y : {52.0, 44.0, 36.0})
        p.drawEllipse(QPointF(c, y), 6.5 - (52 - y) / 8, 2.2);
    QRadialGradient pearl(QPointF(c - 1.5, 18.5), 5);
    pearl.setColorAt(0.0, QColor(0xff, 0xf0, 0xc8));
    pearl.setColorAt(1.0, ember);
    p.setBrush(pearl);
    p.drawEllipse(QPointF(c, 20), 4.5, 4.5);

    // Bells at the eave tips.
    p.setBrush(gold);
    // The bells hang just under the four eave tips: ±176 for the lower roof and ±90 for the upper.
    for (const QPointF &bell : {QPointF(c - 176, 130), QPointF(c + 176, 130), QPointF(c - 90, 74), QPointF(c + 90, 74)})
        p.drawEllipse(bell, 2.4, 3);
}

void drawBanner(QPainter &p)
{
    const double pole = 94;
    QLinearGradient wood(QPointF(pole - 2, 0), QPointF(pole + 2, 0));
    wood.setColorAt(0.0, QColor(0x4a, 0x33, 0x22));
    wood.setColorAt(1.0, QColor(0x1e, 0x14, 0x0d));
    // The pole runs from y 60 down to 586, close to the cliff's base.
    p.fillRect(QRectF(pole - 2, 60, 4, 526), wood);
    p.setPen(Qt::NoPen);
    p.setBrush(goldAlong(QPointF(pole - 5, 50), QPointF(pole + 5, 60)));
    p.drawEllipse(QPointF(pole, 56), 4.5, 4.5);
    p.fillRect(QRectF(54, 66, pole - 54, 3), gold);

    QPainterPath cloth;
    cloth.moveTo(58, 69);
    cloth.lineTo(90, 69);
    cloth.cubicTo(93, 120, 87, 190, 91, 262);
    // The bottom edge dips up to y 246 between the two points at y 262 and 266, which gives the
    // cloth a swallowtail.
    cloth.lineTo(77, 246);
    cloth.lineTo(63, 266);
    cloth.cubicTo(57, 200, 62, 130, 58, 69);
    cloth.closeSubpath();
    QLinearGradient dye(QPointF(58, 0), QPointF(92, 0));
    dye.setColorAt(0.0, QColor(0x4a, 0x14, 0x0e));
    dye.setColorAt(0.5, QColor(0x86, 0x2c, 0x18));
    dye.setColorAt(1.0, QColor(0x3c, 0x10, 0x0b));
    p.setBrush(dye);
    p.drawPath(cloth);
    p.setPen(QPen(gold, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cloth);

    // A column of small gold marks, like a painted motto.
    p.setPen(Qt::NoPen);
    // Five diamonds are placed 30 apart from y 96. Only the top one is ember; the rest are
    // translucent gold.
    for (int i = 0; i < 5; ++i) {
        const double y = 96 + i * 30;
        QPainterPath mark;
        mark.moveTo(75, y - 8);
        mark.lineTo(81, y);
        mark.lineTo(75, y + 8);
        mark.lineTo(69, y);
        mark.closeSubpath();
        p.fillPath(mark, i == 0 ? ember : QColor(0xd7, 0xa7, 0x4f, 200));
    }
}

// Angular on purpose: a crag, not a cloud.
QPainterPath cliffOutline()
{
    // The crag outline runs down the left side of the banner pole and returns along the bottom
    // caption tablet. Its points are listed in drawing order, which the polygon depends on.
    const QPointF outline[]
        = {{124, 470}, {118, 494}, {112, 504}, {116, 528}, {108, 546}, {112, 562}, {94, 578}, {68, 586}, {54, 596},
            {52, 616}, {56, 631}, {84, 634}, {390, 633}, {401, 622}, {400, 600}, {388, 591}, {320, 589}, {240, 588},
            {186, 582}, {166, 568}, {164, 550}, {172, 534}, {168, 516}, {180, 500}, {190, 488}, {198, 470}};
    QPainterPath p;
    p.moveTo(outline[0]);
    for (const QPointF &point : outline)
        p.lineTo(point);
    p.closeSubpath();
    return p;
}

void drawCliff(QPainter &p)
{
    const QPainterPath cliff = cliffOutline();
    // Drawn through inkMountain, so the cliff takes its texture strokes from the shared generator
    // after the mountains. The mist is opaque deepTeal, the same colour as the panel's lower edge.
    inkMountain(p, cliff, QColor(0x26, 0x33, 0x32), QColor(0x0c, 0x13, 0x14), QColor(0x10, 0x1a, 0x1b, 255));

    // The tablet that carries the bottom caption.
    const QRectF tablet(60, 595, 336, 32);
    p.setPen(QPen(QColor(0x9e, 0x82, 0x52), 1.2));
    p.setBrush(QColor(0x0d, 0x15, 0x16));
    p.drawRoundedRect(tablet, 4, 4);
    p.setPen(QPen(QColor(0x9e, 0x82, 0x52, 90), 0.8));
    p.setBrush(Qt::NoBrush);
    // The inner line is inset by 3 and drawn translucent, which gives the tablet a double border.
    p.drawRoundedRect(tablet.adjusted(3, 3, -3, -3), 2, 2);
}

void drawPanel(QPainter &p)
{
    const QPainterPath body = plaque(panel, notch);
    QLinearGradient shade(panel.topLeft(), panel.bottomLeft());
    shade.setColorAt(0.0, teal);
    shade.setColorAt(1.0, deepTeal);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(body);

    p.save();
    p.setClipPath(body);
    // With radius 0.6 × 792 ≈ 475, the vignette stays clear up to 60% of that radius and darkens
    // only the panel's outer region.
    QRadialGradient vignette(panel.center(), panel.width() * 0.6);
    vignette.setColorAt(0.6, Qt::transparent);
    vignette.setColorAt(1.0, QColor(0, 0, 0, 110));
    p.fillRect(panel, vignette);
    // A warm breath under the right-hand scene, where the program's glow pulses.
    QRadialGradient warmth(QPointF(670, 300), 260);
    warmth.setColorAt(0.0, QColor(0x5a, 0x2c, 0x18, 60));
    warmth.setColorAt(1.0, Qt::transparent);
    p.fillRect(panel, warmth);
    p.restore();
}

void drawVista(QPainter &p)
{
    // The vista spans x 492 to 888 and y 200 to 382. Everything up to the restore is clipped to
    // its notched outline.
    const QRectF view(492, 200, 396, 182);
    const QPainterPath window = plaque(view, 10);
    p.save();
    p.setClipPath(window);
    QLinearGradient sky(view.topLeft(), view.bottomLeft());
    sky.setColorAt(0.0, QColor(0x12, 0x1f, 0x21));
    sky.setColorAt(0.45, QColor(0x33, 0x2a, 0x24));
    sky.setColorAt(0.68, QColor(0x8e, 0x43, 0x24));
    sky.setColorAt(0.78, QColor(0xc8, 0x68, 0x34));
    sky.setColorAt(1.0, QColor(0x40, 0x1c, 0x12));
    p.fillRect(view, sky);

    QRadialGradient moon(QPointF(790, 246), 60);
    moon.setColorAt(0.0, QColor(0xf1, 0xd3, 0x93, 70));
    moon.setColorAt(1.0, Qt::transparent);
    p.fillRect(view, moon);
    p.setPen(Qt::NoPen);
    QPainterPath crescent;
    crescent.addEllipse(QPointF(790, 246), 15, 15);
    QPainterPath bite;
    bite.addEllipse(QPointF(797, 242), 13, 13);
    // Subtracting a slightly offset smaller circle from the full disc leaves a crescent.
    p.fillPath(crescent.subtracted(bite), QColor(0xf1, 0xd3, 0x93, 220));

    const double bottom = view.bottom() + 4;
    struct Range
    {
        double horizon;
        double amplitude;
        QColor colour;
        std::uint32_t seed;
    };
    // The three ranges are listed far to near, each with a lower horizon and a darker colour, so
    // each nearer range is painted over the one behind it.
    const Range ranges[] = {{300, 34, QColor(0x5a, 0x3a, 0x30), 11u}, {322, 30, QColor(0x2c, 0x2a, 0x28), 12u},
        {344, 26, QColor(0x16, 0x1c, 0x1c), 13u}};
    for (const Range &r : ranges) {
        QPainterPath hills;
        hills.moveTo(view.left() - 2, bottom);
        // The x range extends 2 units past both sides of the view so the hills reach the clip
        // edges.
        for (double x = view.left() - 2; x <= view.right() + 2; x += 3) {
            const double ridge = inkClouds(x / 46.0, r.seed, 3, r.seed);
            // The noise value is raised to the power 1.8 and scaled by 2.2 × amplitude. For the
            // first range, a value of 0.5 gives 0.287 × 74.8 ≈ 21.5, so the ridge sits at about y
            // 278.5.
            hills.lineTo(x, r.horizon - std::pow(ridge, 1.8) * r.amplitude * 2.2);
        }
        hills.lineTo(view.right() + 2, bottom);
        hills.closeSubpath();
        p.fillPath(hills, r.colour);
        QLinearGradient mist(QPointF(0, r.horizon - 6), QPointF(0, r.horizon + 24));
        mist.setColorAt(0.0, Qt::transparent);
        mist.setColorAt(1.0, QColor(0xc8, 0x68, 0x34, 40));
        // A warm mist band runs from 6 units above each horizon to 24 below it, over the range
        // just drawn.
        p.fillRect(QRectF(view.left(), r.horizon - 6, view.width(), 30), mist);
    }

    // A lone swordsman on the near ridge, under his bamboo hat.
    p.setBrush(QColor(0x07, 0x0b, 0x0c));
    const QPointF feet(588, 352);
    QPainterPath figure;
    figure.moveTo(feet + QPointF(-5, 0));
    figure.lineTo(feet + QPointF(-3, -14));
    figure.quadTo(feet + QPointF(-9, -22), feet + QPointF(-4, -28));
    figure.lineTo(feet + QPointF(-2, -31));
    figure.lineTo(feet + QPointF(3, -31));
    figure.quadTo(feet + QPointF(8, -20), feet + QPointF(13, -6));
    figure.lineTo(feet + QPointF(4, -12));
    figure.lineTo(feet + QPointF(4, 0));
    figure.closeSubpath();
    // The hat is a separate closed subpath in the same path, so it is filled together with the
    // body.
    figure.moveTo(feet + QPointF(-11, -32));
    figure.quadTo(feet + QPointF(0, -42), feet + QPointF(11, -32));
    figure.closeSubpath();
    p.drawPath(figure);
    p.setPen(QPen(QColor(0x07, 0x0b, 0x0c), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(feet + QPointF(-8, -14), feet + QPointF(6, -40));

    // A far pagoda on the right-hand crags.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x24, 0x24, 0x22));
    // Four storeys stack upward every 9 units from y 300, with the half-width narrowing from 11 to
    // 5.
    for (int storey = 0; storey < 4; ++storey) {
        const double y = 300 - storey * 9;
        const double half = 11 - storey * 2;
        QPainterPath eave;
        eave.moveTo(840 - half - 4, y - 1);
        eave.quadTo(840, y - 6, 840 + half + 4, y - 1);
        eave.lineTo(840 + half - 1, y + 2);
        eave.lineTo(840 - half + 1, y + 2);
        eave.closeSubpath();
        p.drawPath(eave);
        p.fillRect(QRectF(840 - half + 3, y + 2, 2 * half - 6, 6), QColor(0x24, 0x24, 0x22));
    }
    p.fillRect(QRectF(839.2, 262, 1.6, 10), QColor(0x24, 0x24, 0x22));

    // Birds heading home.
    p.setPen(QPen(QColor(0x10, 0x16, 0x16, 200), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (const QPointF &bird : {QPointF(700, 240), QPointF(712, 233), QPointF(690, 232), QPointF(726, 246)}) {
        QPainterPath wings;
        wings.moveTo(bird + QPointF(-4, -1.5));
        wings.quadTo(bird + QPointF(-2, -2.5), bird);
        wings.quadTo(bird + QPointF(2, -2.5), bird + QPointF(4, -1.5));
        p.drawPath(wings);
    }
    // The restore ends the clip before the border is drawn, so the border straddles the window's
    // edge.
    p.restore();

    // A wide dark stroke under a thin gold one makes a shadowed gilt border. The same pairing is
    // used in drawFrame.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 140), 3));
    p.drawPath(window);
    p.setPen(QPen(goldAlong(view.topLeft(), view.bottomRight()), 1.4));
    p.drawPath(window);
}

void drawQuietPlates(QPainter &p)
{
    // Darker ground under the status lines and the button row keeps small text readable.
    for (const QRectF &plate : {QRectF(150, 418, 322, 62), QRectF(470, 420, 416, 58)}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(3, 8, 9, 80));
        p.drawRoundedRect(plate, 3, 3);
        QLinearGradient hairline(plate.topLeft(), plate.topRight());
        hairline.setColorAt(0.0, Qt::transparent);
        hairline.setColorAt(0.5, QColor(0xd7, 0xa7, 0x4f, 120));
        hairline.setColorAt(1.0, Qt::transparent);
        p.fillRect(QRectF(plate.left(), plate.top(), plate.width(), 1), hairline);
    }
    QLinearGradient divider(QPointF(150, 0), QPointF(470, 0));
    divider.setColorAt(0.0, QColor(0xd7, 0xa7, 0x4f, 140));
    divider.setColorAt(1.0, Qt::transparent);
    p.fillRect(QRectF(150, 242.5, 320, 1), divider);
}

// dx and dy are ±1 and mirror the knot into the matching corner. The curve runs from 16 units
// along one edge to 16 units along the other, and a dot sits 9 units in on both axes.
void cornerKnot(QPainter &p, const QPointF &corner, double dx, double dy)
{
    QPainterPath knot;
    knot.moveTo(corner + QPointF(dx * 16, dy * 4));
    knot.cubicTo(corner + QPointF(dx * 6, dy * 4), corner + QPointF(dx * 4, dy * 6), corner + QPointF(dx * 4, dy * 16));
    p.drawPath(knot);
    p.drawEllipse(corner + QPointF(dx * 9, dy * 9), 2.2, 2.2);
}

void drawFrame(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 160), 4));
    // The dark and gold outlines are both inset by 5. A fainter line at inset 10 runs inside them,
    // and the corner knots sit on that inner line.
    p.drawPath(plaque(panel.adjusted(5, 5, -5, -5), notch));
    p.setPen(QPen(goldAlong(panel.topLeft(), panel.bottomRight()), 2.2));
    p.drawPath(plaque(panel.adjusted(5, 5, -5, -5), notch));
    p.setPen(QPen(QColor(0xd7, 0xa7, 0x4f, 150), 0.9));
    p.drawPath(plaque(panel.adjusted(10, 10, -10, -10), notch));

    const QRectF inner = panel.adjusted(10, 10, -10, -10);
    p.setPen(QPen(gold, 1.4));
    cornerKnot(p, inner.topLeft(), 1, 1);
    cornerKnot(p, inner.topRight(), -1, 1);
    cornerKnot(p, inner.bottomLeft(), 1, -1);
    cornerKnot(p, inner.bottomRight(), -1, -1);

    // A flame seal riding on the top edge, between the peaks and the pagoda.
    const QPointF seal(590, panel.top() + 5);
    QPainterPath diamond;
    diamond.moveTo(seal + QPointF(0, -11));
    diamond.lineTo(seal + QPointF(11, 0));
    diamond.lineTo(seal + QPointF(0, 11));
    diamond.lineTo(seal + QPointF(-11, 0));
    diamond.closeSubpath();
    p.setPen(QPen(goldAlong(seal - QPointF(11, 11), seal + QPointF(11, 11)), 1.6));
    p.setBrush(teal);
    p.drawPath(diamond);
    p.setPen(Qt::NoPen);
    p.setBrush(ember);
    QPainterPath flame;
    flame.moveTo(seal + QPointF(0, -6));
    flame.quadTo(seal + QPointF(5, 0), seal + QPointF(0, 5));
    flame.quadTo(seal + QPointF(-5, 0), seal + QPointF(0, -6));
    p.drawPath(flame);
}

}

QImage drawBackground()
{
    // Reseeding here makes every call start from the same random sequence, regardless of any
    // earlier calls.
    strokes.seed(20240611u);
    QImage image(1536, 1024, QImage::Format_ARGB32_Premultiplied);
    // Anything the layers do not cover stays transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A scale of 1.6 maps the 960×640 drawing space onto the 1536×1024 image.
    p.scale(1.6, 1.6);

    // Order is depth. A later layer paints over an earlier one: the panel, for example, spans y
    // 151 to 487 and covers the foot of the mountains, whose base line is y 176.
    drawSun(p);
    drawMountains(p);
    drawBanner(p);
    drawPagoda(p);
    drawCliff(p);
    drawPanel(p);
    drawVista(p);
    drawQuietPlates(p);
    drawFrame(p);
    // Painting is ended before the image is passed on to mottle.
    p.end();

    mottle(image, 90.0, 0.10, 7u);
    return image;
}
