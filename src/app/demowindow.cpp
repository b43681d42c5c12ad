/*
 * Lets the frameless window be dragged. The constructor installs an application-wide event filter
 * that sees the mouse events of every widget in this window. A left press outside buttons and the
 * news pane starts a drag and records where the cursor sits on the window. Moves with the left
 * button held follow the cursor, and a release ends the drag. The destructor removes the filter
 * again.
 */
#include "app/demowindow.h"

#include "review/reviewmode.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QWebView>

namespace {

bool isNewsPane(const QObject *object)
{
    // Checked both by cast and by class name.
    return qobject_cast<const QWebView *>(object) || object->inherits("QWebView");
}

// Presses on buttons and anywhere in the news pane belong to them, not to the drag.
bool pressBelongsToControl(QObject *watched, const QWidget *window)
{
    if (qobject_cast<QAbstractButton *>(watched) || isNewsPane(watched))
        return true;
    // Walking up to the window lets presses on the web view's inner widgets count as presses on
    // the news pane.
    for (QObject *object = watched; object && object != window; object = object->parent()) {
        if (qobject_cast<QWebView *>(object))
            return true;
    }
    return false;
}

} // namespace

DemoWindow::DemoWindow()
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    qApp->installEventFilter(this);
    setupReviewMode(this);
}

DemoWindow::~DemoWindow()
{
    qApp->removeEventFilter(this);
}

bool DemoWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Events of other windows, and of objects that are not widgets, pass through untouched.
    if (!watched || !watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != this)
        return false;

    const QEvent::Type type = event->type();
    // A release ends the drag but is not consumed, so buttons still receive it.
    if (type == QEvent::MouseButtonRelease)
        dragging = false;

    if (type == QEvent::MouseMove && dragging) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() & Qt::LeftButton) {
            move(mouse->globalPos() - dragOffset);
            return true;
        }
        // A move without the left button, after a missed release, ends the drag instead of moving
        // the window.
        dragging = false;
    }

    if (type == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && !pressBelongsToControl(watched, this)) {
            dragging = true;
            // The offset is measured from the frame's top-left, so the cursor stays on the same
            // point of the window. A press at (500, 300) with the window at (400, 200) gives (100,
            // 100).
            dragOffset = mouse->globalPos() - frameGeometry().topLeft();
            // Consumed so that the widget under the press does not react to it.
            return true;
        }
    }

    return QMainWindow::eventFilter(watched, event);
}
