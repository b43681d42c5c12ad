#pragma once

#include <QString>

class QWidget;

namespace Ui {
class Updater;
}

// Turns the built form into the interactive demonstration: final title, control styles, news, the simulated
// update and what every control does. Called once, before the window is shown.
void setupDemo(QWidget *window, Ui::Updater *ui, const QString &accent);
