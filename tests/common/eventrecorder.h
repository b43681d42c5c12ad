#pragma once

#include <QEvent>
#include <QObject>
#include <QVector>

// Notes which mouse events reach an object. Being the object's own filter, it runs after the
// application-wide filters, so it sees only what they let through.
class EventRecorder : public QObject
{
public:
    explicit EventRecorder(QObject *watched);

    const QVector<QEvent::Type> &mouseEvents() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVector<QEvent::Type> seen;
};
