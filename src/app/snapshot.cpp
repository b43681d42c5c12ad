#include "app/snapshot.h"

#include "files/wholefile.h"

#include <QIODevice>
#include <QPixmap>
#include <QWidget>

int saveSnapshot(QWidget *window)
{
    const QPixmap picture = window->grab();
    // Published only once whole, under a number no entry takes, so a snapshot started at the same moment in the
    // same folder moves on to the next number and nothing existing is ever replaced.
    const QString saved = WholeFile::createFirstFree(QStringLiteral("KORVATH_ZERELIN_demo_ver_%1.png"),
        [&picture](QIODevice &file) { return picture.save(&file, "PNG"); });
    return saved.isEmpty() ? 1 : 0;
}
