/*
 * Places the animated frame under the central widget's children. The central widget takes its
 * parent's size, the frame fills it, and `lower()` stacks it beneath its siblings.
 * `installBackground` supplies the launcher's picture, colour and effect positions, all in 960 x
 * 640 design coordinates.
 */
#include "background/installbackground.h"

#include "background/silhouetteanimatedframe.h"

void installSilhouetteFrame(QWidget *centralWidget, const QString &picturePath, const QColor &accent, QPointF emberBand,
    const QPointF &glowCenter, const QRectF &buttonSheenRect, const QRectF &titleSheenRect)
{
    // The central widget must already have a parent.
    centralWidget->resize(centralWidget->parentWidget()->size());
    auto *frame = new SilhouetteAnimatedFrame(
        centralWidget, picturePath, accent, emberBand, glowCenter, buttonSheenRect, titleSheenRect);
    frame->setGeometry(centralWidget->rect());
    frame->lower();
}

void installBackground(QWidget *centralWidget)
{
    // The button sweep follows the start button's geometry; the embers rest between x = 470 and x = 919.
    installSilhouetteFrame(centralWidget, QStringLiteral(":/korvath_zerelin/background-v1.png"),
        QColor(QStringLiteral("#ff7040")), QPointF(470, 450), QPointF(670, 240), QRectF(631, 428, 96, 42),
        QRectF(140, 110, 320, 105));
}
