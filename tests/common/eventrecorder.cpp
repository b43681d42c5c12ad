/*
 * Records the types of mouse events sent to one object, in arrival order, and is owned by that
 * object, so it goes when the object does.
 */
#include "eventrecorder.h"

EventRecorder::EventRecorder(QObject *watched)
    : QObject(watched)
{
    watched->installEventFilter(this);
}

const QVector<QEvent::Type> &EventRecorder::mouseEvents() const
{
    return seen;
}

bool EventRecorder::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        seen << event->type();
        break;
    default:
        break;
    }
    // The base filter blocks nothing, so recording never changes what the object receives.
    return QObject::eventFilter(watched, event);
}
