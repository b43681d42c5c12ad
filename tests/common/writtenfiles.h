#pragma once

#include "childprocess.h"

#include <QString>
#include <QStringList>

// What a run of the program leaves in a folder, judged as someone who opens the files would.

// Visible entries that are not whole: anything but a regular file, a PNG picture that does not decode to its
// end, a report that does not parse. Hidden entries are left out: they are the writer's unfinished files.
QStringList brokenEntries(const QString &folder);

// The hidden entries, "." and ".." aside.
QStringList hiddenEntries(const QString &folder);

// Sends the signal to the program as soon as a visible name shows in the folder, which is while a file written
// in place would still be incomplete. False when none showed before the program ended or a minute passed.
bool signalWhenNameAppears(ChildProcess &program, const QString &folder, int signal);
