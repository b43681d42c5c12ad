#pragma once

#include <QString>
#include <QStringList>

// The file names of a review folder after a complete run, sorted.
QStringList completeReviewFiles();

// Checks, with QTest's macros, everything that a finished review of the real window leaves in its folder.
// Callers follow up with `if (QTest::currentTestFailed()) return;`.
void checkCompleteReview(const QString &folder);
