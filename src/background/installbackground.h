#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

class QWidget;

// Puts the animated frame under every widget of the central widget and makes both cover the window.
void installSilhouetteFrame(QWidget *centralWidget, const QString &picturePath, const QColor &accent, QPointF emberBand,
    const QPointF &glowCenter, const QRectF &buttonSheenRect, const QRectF &titleSheenRect);

// The launcher's own background: its picture, colour and the places of its effects in the 960 x 640 design.
void installBackground(QWidget *centralWidget);
