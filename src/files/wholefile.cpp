#include "files/wholefile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace {

// Hidden, and plainly unfinished, in the folder of the name, so that publishing it is a rename within one
// file system. Created new, with the permissions a plain save would give.
bool openTemporary(QFile &file, const QString &name)
{
    const int fileNameStart = name.lastIndexOf(QLatin1Char('/')) + 1;
    file.setFileName(name.left(fileNameStart) + QLatin1Char('.') + name.mid(fileNameStart) + QLatin1Char('.')
        + QString::number(QRandomGenerator::global()->generate64(), 36) + QStringLiteral(".part"));
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

// The temporary file, written and closed; a failed close means cut-off content, so it counts as much as the write.
bool writeTemporary(QFile &file, const QString &name, const WholeFile::Content &content)
{
    if (!openTemporary(file, name))
        return false;
    const bool written = content(file);
    file.close();
    if (written && file.error() == QFileDevice::NoError)
        return true;
    // QFile::remove() on the object would close again and keep the file after a failed flush; by name it goes.
    QFile::remove(file.fileName());
    return false;
}

// Without hard links: claim the name with an exclusive create, then rename the finished file over the claim.
bool claimAndRename(const QByteArray &finished, const QByteArray &name)
{
    const int claim = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (claim < 0)
        return false;
    ::close(claim);
    if (std::rename(finished.constData(), name.constData()) == 0)
        return true;
    const int renameError = errno;
    ::unlink(name.constData());
    errno = renameError;
    return false;
}

enum class Outcome { Published, Taken, Failed };

// Both ways fail with EEXIST on any entry of that name, a dangling link included; a file system without hard
// links refuses link(2) with EPERM.
Outcome publishUnderFreeName(const QByteArray &finished, const QByteArray &name, WholeFile::HardLink hardLink)
{
    if (hardLink(finished.constData(), name.constData()) == 0)
        return Outcome::Published;
    if (errno == EPERM && claimAndRename(finished, name))
        return Outcome::Published;
    return errno == EEXIST ? Outcome::Taken : Outcome::Failed;
}

} // namespace

namespace WholeFile {

bool replace(const QString &name, const Content &content)
{
    QFile temporary;
    if (!writeTemporary(temporary, name, content))
        return false;
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(name).constData()) == 0)
        return true;
    QFile::remove(temporary.fileName());
    return false;
}

QString createFirstFree(const QString &pattern, const Content &content, HardLink hardLink)
{
    QFile temporary;
    if (!writeTemporary(temporary, pattern.arg(1), content))
        return QString();
    const QByteArray finished = QFile::encodeName(temporary.fileName());
    for (qint64 n = 1;; ++n) {
        const QString name = pattern.arg(n);
        const Outcome outcome = publishUnderFreeName(finished, QFile::encodeName(name), hardLink);
        if (outcome == Outcome::Taken)
            continue;
        // After a hard link the temporary file is a second name of the published one; after a rename it is gone.
        QFile::remove(temporary.fileName());
        return outcome == Outcome::Published ? name : QString();
    }
}

} // namespace WholeFile
