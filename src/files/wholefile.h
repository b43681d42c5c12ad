#pragma once

#include <QString>

#include <functional>
#include <unistd.h>

class QIODevice;

// Every file the program writes appears whole under its name or not at all. The content goes into a new hidden
// ".<name>.<random>.part" beside the name; only a complete file whose close succeeded takes the name, and any
// failure removes the temporary file again. A killed process leaves at most such a hidden file.
namespace WholeFile {

// Writes the whole content into the device; false when it could not.
using Content = std::function<bool(QIODevice &)>;

// Gives the finished file the name by renaming over it: a file, a link or a FIFO of that name is replaced, never
// written through. A folder of that name makes it fail.
bool replace(const QString &name, const Content &content);

// link(2): how a finished file takes a name without replacing anything.
using HardLink = int (*)(const char *existing, const char *name);

// Gives the finished file the first of pattern.arg(1), pattern.arg(2), ... that no entry takes, a dangling link
// included, and never replaces anything. Returns that name, or an empty string when nothing was published.
QString createFirstFree(const QString &pattern, const Content &content, HardLink hardLink = ::link);

} // namespace WholeFile
