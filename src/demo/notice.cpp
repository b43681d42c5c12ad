#include "demo/notice.h"

#include <QToolTip>
#include <QWidget>

void Notice::operator()(QWidget *anchor, const QString &text) const
{
    const QPoint above = anchor->mapToGlobal(QPoint(anchor->width() / 2, -12));
    QToolTip::showText(above, text, window, window->rect(), 2500);
}
