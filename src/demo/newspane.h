#pragma once

#include <QString>

class QWebView;

// The fixed news list, compiled in; it refers to nothing outside itself.
QString newsDocument();

// Loads the news list into the pane; links are handed to the program, never followed.
void setupNewsPane(QWebView *view);
