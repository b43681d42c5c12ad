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
    // The form makes the window application-modal, and the toolkit activates a modal window on show whatever the
    // attribute says; an invisible window must not take the keys meant for the person's own window.
    window->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    window->setWindowOpacity(0.0);
    // The window owns the review object, so the pointer need not be kept.
    QTimer::singleShot(0, window, [window] { new PelldocsPreviewReview(window); });
}
