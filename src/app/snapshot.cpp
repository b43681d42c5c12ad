#include "app/snapshot.h"

#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QWidget>

namespace {

// Any entry of that name takes it, a dangling symbolic link included.
bool nameTaken(const QString &name)
{
    const QFileInfo entry(name);
    return entry.exists() || entry.isSymLink();
}

// Creating the file new and exclusively takes its number: never through a link, never over an existing file,
// and a snapshot started at the same moment in the same folder moves on to the next number.
bool createFirstFreeSnapshot(QFile &file)
{
    const QString pattern = QStringLiteral("KORVATH_ZERELIN_demo_ver_%1.png");
    for (qint64 n = 1;; ++n) {
        file.setFileName(pattern.arg(n));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!nameTaken(file.fileName()))
            return false;
    }
}

} // namespace

int saveSnapshot(QWidget *window)
{
    QFile file;
    if (!createFirstFreeSnapshot(file))
        return 1;
    const bool saved = window->grab().save(&file, "PNG");
    file.close();
    if (saved && file.error() == QFileDevice::NoError)
        return 0;
    // A cut-off picture must not take the number. QFile::remove() keeps a file whose close failed, so by name.
    QFile::remove(file.fileName());
    return 1;
}
