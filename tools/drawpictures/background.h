#pragma once

#include <QImage>

// The 1536 x 1024 launcher panel, drawn in the 960 x 640 design space scaled by 1.6.
QImage drawBackground();
