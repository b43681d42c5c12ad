#include "app/snapshot.h"

#include <QFileInfo>
#include <QPixmap>
#include <QWidget>

QString nextSnapshotName()
{
    const QString pattern = QStringLiteral("KORVATH_ZERELIN_demo_ver_%1.png");
    for (qint64 n = 1;; ++n) {
        const QString name = pattern.arg(n);
        if (!QFileInfo::exists(name))
            return name;
    }
}

int saveSnapshot(QWidget *window)
{
    const QString name = nextSnapshotName();
    return window->grab().save(name) ? 0 : 1;
}
