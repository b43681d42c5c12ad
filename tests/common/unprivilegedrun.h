#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Root ignores file permissions, so a test of an unwritable folder runs the program as nobody, through setpriv.
// The build tree may lie where nobody cannot reach it (under /root, say), so the program runs from a copy in a
// folder that anyone may enter.
class UnprivilegedRun
{
public:
    explicit UnprivilegedRun(const QString &binary);

    // False when the copy could not be made or setpriv is missing; errorString() says which.
    bool isValid() const;
    QString errorString() const;

    // The command that runs the copied program with these arguments as nobody: setpriv, then its arguments.
    QString program() const;
    QStringList arguments(const QStringList &programArguments) const;

private:
    QTemporaryDir folder;
    QString copy;
    QString setpriv;
    QString error;
};
