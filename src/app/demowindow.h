#pragma once

#include <QMainWindow>
#include <QPoint>

// The launcher's one frameless, translucent window. Having no frame, it moves itself: an application-wide
// event filter turns a left-button drag on anything but a button or the news pane into a window move.
class DemoWindow : public QMainWindow
{
public:
    DemoWindow();
    ~DemoWindow() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool dragging = false;
    QPoint dragOffset;
};
