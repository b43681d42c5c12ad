#pragma once

class QWidget;

// Saves a picture of the window as the first "KORVATH_ZERELIN_demo_ver_<n>.png" of the current folder whose name
// no entry takes; the process exit code: 0 saved, 1 not (and then no file is left behind).
int saveSnapshot(QWidget *window);
