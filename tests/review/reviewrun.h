#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The review run as the user starts it: the built program as a process, drawing off screen.

struct Run
{
    // -1 when the program crashed or did not end within a minute.
    int exitCode = -1;
    QByteArray errors;
};

Run runProgram(const QString &currentFolder, const QStringList &arguments, const QProcessEnvironment &environment,
    const QString &program = QStringLiteral(LAUNCHER_BINARY));

// The system environment, drawing off screen, with the review folder set to `folder`.
QProcessEnvironment withOutput(const QString &folder);

// The visible entries of a folder, sorted.
QStringList entries(const QString &folder);

extern const QString outputVariable;
extern const QStringList reviewArgument;
