/*
 * Starts the launcher binary as a child process on Qt's offscreen platform and collects its
 * standard error and exit code. withOutput builds an environment naming the review folder.
 */
#include "reviewrun.h"

#include <QDir>
#include <QProcess>

const QString outputVariable = QStringLiteral("PELLDOCS_REVIEW_OUTPUT");
const QStringList reviewArgument = {QStringLiteral("--pelldocs-review")};

Run runProgram(const QString &currentFolder, const QStringList &arguments, const QProcessEnvironment &environment,
    const QString &program)
{
    QProcess process;
    QProcessEnvironment env = environment;
    // Set here as well as in withOutput, so any environment a caller passes still draws off
    // screen.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(currentFolder);
    process.start(program, arguments);
    Run run;
    // On a timeout the process is killed and reaped, and the Run keeps exitCode -1 and empty
    // errors.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.errors = process.readAllStandardError();
    // A crash gives CrashExit, so exitCode stays -1.
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

QProcessEnvironment withOutput(const QString &folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(outputVariable, folder);
    return env;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}
