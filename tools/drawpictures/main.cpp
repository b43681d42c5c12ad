/*
 * Command-line tool that writes the emblem at 48 and 256 pixels and the background into the given
 * folder as PNG files, reporting each write. It exits with 2 for a bad argument count or a missing
 * folder, 1 if any write failed, and 0 otherwise.
 */
#include "background.h"
#include "emblem.h"

#include <QDir>
#include <QImage>
#include <QTextStream>

namespace {

bool save(const QImage &image, const QDir &folder, const QString &name)
{
    // Straight ARGB32 makes the PNG writer emit 8-bit RGBA, whatever the content.
    const QString path = folder.filePath(name);
    const bool saved = image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG");
    QTextStream(saved ? stdout : stderr) << (saved ? "wrote " : "cannot write ") << path << '\n';
    return saved;
}

}

int main(int argc, char *argv[])
{
    if (argc != 2) {
        QTextStream(stderr) << "usage: drawpictures <resources folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        QTextStream(stderr) << "no such folder: " << folder.path() << '\n';
        return 2;
    }
    bool ok = save(drawEmblem(48), folder, QStringLiteral("form-icon.png"));
    // The save call sits to the left of && ok so every image is still written after an earlier
    // failure.
    ok = save(drawEmblem(256), folder, QStringLiteral("window-icon.png")) && ok;
    ok = save(drawBackground(), folder, QStringLiteral("background-v1.png")) && ok;
    return ok ? 0 : 1;
}
