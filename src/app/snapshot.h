#pragma once

#include <QString>

class QWidget;

// The first "KORVATH_ZERELIN_demo_ver_<n>.png" in the current folder whose name no file or folder takes.
QString nextSnapshotName();

// Saves a picture of the window under nextSnapshotName(); the process exit code: 0 saved, 1 not.
int saveSnapshot(QWidget *window);
