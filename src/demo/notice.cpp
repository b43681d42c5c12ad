#include "demo/notice.h"

#include <QGuiApplication>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

void Notice::operator()(QWidget *anchor, const QString &text) const
{
    const QPoint above = anchor->mapToGlobal(QPoint(anchor->width() / 2, -12));
    QToolTip::showText(above, text, window, window->rect(), 2500);
    // The tip lies across the row of controls it speaks of; a press on it has to reach the control beneath,
    // where the toolkit would only hide the tip.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *tip : windows) {
        if (tip->type() == Qt::ToolTip && tip->isVisible())
            tip->setFlag(Qt::WindowTransparentForInput);
    }
}
