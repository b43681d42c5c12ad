#pragma once

#include "app/demowindow.h"
#include "demo/setupdemo.h"
#include "form/updater.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QToolTip>
#include <QVariant>
#include <QtTest>

// The window as main() wires it; the background is left out, nothing here depends on it.
struct DemoFixture
{
    explicit DemoFixture(const QString &accent = QStringLiteral("#e66b3d"))
    {
        ui.setupUi(&window);
        setupDemo(&window, &ui, accent);
    }

    QList<QTimer *> markedTimers() const
    {
        QList<QTimer *> marked;
        const auto timers = window.findChildren<QTimer *>();
        for (QTimer *timer : timers) {
            if (timer->property("pelldocsDemoProgress").toBool())
                marked.append(timer);
        }
        return marked;
    }

    // Shows the window and puts the anchor's point at (100, 300) of the offscreen 800 x 600 screen: no tip that
    // starts there is pushed back inside the screen, so the tip's place follows its point one to one.
    bool showWithPointAt(const QWidget *anchor, const QPoint &point)
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        window.move(window.pos() + QPoint(100, 300) - anchor->mapToGlobal(point));
        return anchor->mapToGlobal(point) == QPoint(100, 300);
    }

    DemoWindow window;
    Ui::Updater ui;
};

inline QLabel *toolTipLabel()
{
    const auto widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
            return qobject_cast<QLabel *>(widget);
    }
    return nullptr;
}

// Where the toolkit puts a tip with this text for this point of interest, shown fresh.
inline QRect referenceTipGeometry(const QPoint &point, const QString &text, QWidget *window)
{
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return {};
    QToolTip::showText(point, text, window, window->rect(), 2500);
    const QLabel *label = toolTipLabel();
    return label ? label->geometry() : QRect();
}
