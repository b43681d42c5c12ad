/*
 * Copies a binary into a fresh temporary folder that anyone may enter and builds a setpriv command
 * line that runs that copy as uid and gid 65534. Any failure while preparing is kept as a message,
 * which isValid() and errorString() report.
 */
#include "unprivilegedrun.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Mode 0755, for the folder and for the copy.
constexpr QFileDevice::Permissions everyoneMayRun = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
    | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

} // namespace

UnprivilegedRun::UnprivilegedRun(const QString &binary)
    : setpriv(QStandardPaths::findExecutable(QStringLiteral("setpriv")))
{
    // Set before any check, so arguments() names the copy even when preparing failed.
    copy = folder.filePath(QFileInfo(binary).fileName());
    // Checked in order, so only the first failure is reported; a later step is not tried after an
    // earlier one fails.
    if (setpriv.isEmpty())
        error = QStringLiteral("setpriv is missing (Debian package util-linux)");
    else if (!folder.isValid() || !QFile::setPermissions(folder.path(), everyoneMayRun))
        error = QStringLiteral("no folder for the program's copy: %1").arg(folder.errorString());
    else if (!QFile::copy(binary, copy) || !QFile::setPermissions(copy, everyoneMayRun))
        error = QStringLiteral("could not copy %1 to %2").arg(binary, copy);
}

bool UnprivilegedRun::isValid() const
{
    return error.isEmpty();
}

QString UnprivilegedRun::errorString() const
{
    return error;
}

QString UnprivilegedRun::program() const
{
    return setpriv;
}

QStringList UnprivilegedRun::arguments(const QStringList &programArguments) const
{
    // Clearing the supplementary groups keeps groups of the calling user from granting access that
    // nobody would not have.
    return QStringList {
               QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"), copy}
    + programArguments;
}
