#include "review/reviewmode.h"

#include "review/pelldocspreviewreview.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

void setupReviewMode(QWidget *window)
{
    if (!QCoreApplication::arguments().contains(QStringLiteral("--pelldocs-review"), Qt::CaseSensitive))
        return;

    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->setWindowOpacity(0.0);
    // The window owns the review object, so the pointer need not be kept.
    QTimer::singleShot(0, window, [window] { new PelldocsPreviewReview(window); });
}
