#pragma once

#include <QString>

// True when the text shows a shape that UTF-8 (Vietnamese above all) takes when its bytes are read one by one
// as Latin-1 or Windows-1252, the byte-order mark included.
bool looksLikeMojibake(const QString &text);
