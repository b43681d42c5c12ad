#pragma once

#include <QImage>

// The launcher's seal: a gold-rimmed dark square with a flame, drawn for one pixel size.
QImage drawEmblem(int size);
