#pragma once

class QWidget;

// The illustrative options dialog, modal over the window; nothing in it is read back or stored.
void showOptionsDialog(QWidget *window);
