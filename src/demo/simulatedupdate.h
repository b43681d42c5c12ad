#pragma once

#include "demo/notice.h"

class QTimer;
class QWidget;

namespace Ui {
class Updater;
}

// The pretend update: a 90 ms timer walks a step counter through a cycle of 330 steps and writes the bars and
// status lines. A plain value of three pointers, copied into each handler that needs it.
struct SimulatedUpdate
{
    Ui::Updater *ui = nullptr;
    QTimer *timer = nullptr;
    int *step = nullptr;

    void tick() const;
    void restart() const;
    void startGame(const Notice &notice) const;
};

// Starts the update timer on the window and shows the first step at once.
SimulatedUpdate setupSimulatedUpdate(QWidget *window, Ui::Updater *ui);
