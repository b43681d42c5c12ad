#include "writtenfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QRegularExpression>

#include <csignal>

namespace {

const QDir::Filters everyEntry = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System;

bool isWholePicture(const QByteArray &bytes)
{
    // A PNG stream ends with its IEND chunk; a cut-off one may still decode in part.
    static const QByteArray end("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    return bytes.endsWith(end) && !QImage::fromData(bytes, "PNG").isNull();
}

bool isWholeReport(const QByteArray &bytes)
{
    QJsonParseError error;
    return QJsonDocument::fromJson(bytes, &error).isObject() && error.error == QJsonParseError::NoError;
}

bool isWhole(const QFileInfo &entry)
{
    if (!entry.isFile() || entry.isSymLink())
        return false;
    QFile file(entry.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return entry.suffix() == QLatin1String("json") ? isWholeReport(bytes) : isWholePicture(bytes);
}

} // namespace

QStringList brokenEntries(const QString &folder)
{
    QStringList broken;
    const QFileInfoList entries = QDir(folder).entryInfoList(everyEntry, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!isWhole(entry))
            broken << entry.fileName();
    }
    return broken;
}

QStringList hiddenEntries(const QString &folder)
{
    return QDir(folder)
        .entryList(everyEntry | QDir::Hidden, QDir::Name)
        .filter(QRegularExpression(QStringLiteral("^\\.")));
}

bool signalWhenNameAppears(ChildProcess &program, const QString &folder, int signal)
{
    QElapsedTimer clock;
    clock.start();
    const QDir dir(folder);
    while (dir.entryList(everyEntry).isEmpty()) {
        if (program.state() == QProcess::NotRunning || clock.hasExpired(60000))
            return false;
        // Also notices the program's end.
        program.waitForFinished(1);
    }
    // A program that ended on its own has nothing left to interrupt (and no process id to send to).
    if (program.state() != QProcess::NotRunning)
        ::kill(program.processId(), signal);
    return true;
}
