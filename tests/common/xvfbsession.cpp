/*
 * Starts a private Xvfb on a random display, optionally followed by openbox, and runs X tools
 * against it. The constructor starts the server and, only if that worked, the window manager; a
 * start failure is kept in error, while isRunning() and errorString() also notice either process
 * ending later. environment() and useForThisProcess() point child processes or this process at the
 * display over xcb. run() executes one tool to completion with that environment and returns its
 * trimmed standard output; xdotool, xprop, waitForWindow and windowGeometry build on it. The
 * destructor stops openbox before Xvfb.
 */
#include "xvfbsession.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Used for process starts, tool runs and waiting on both servers.
constexpr int startTimeoutMs = 20000;

// Checks the condition before the first wait, so a condition that already holds returns true at
// once.
template <typename Condition> bool pollUntil(int timeoutMs, Condition condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.hasExpired(timeoutMs))
            return false;
        // Keeps the event loop turning between checks.
        QTest::qWait(10);
    }
    return true;
}

// Names the package to install, since a missing program is the usual cause.
QString failedToStart(const QString &program, const QString &package, const QProcess &process)
{
    return QStringLiteral("%1 could not be started (Debian package %2): %3")
        .arg(program, package, process.errorString());
}

// Sends the process's standard error to the log file, which stays open for reading it back on failure.
void logTo(QProcess &process, QTemporaryFile &log)
{
    // If the log cannot be opened, standard error stays unredirected and tail() has nothing to
    // show.
    if (log.open())
        process.setStandardErrorFile(log.fileName());
}

// Rewinds its own handle to read what the process wrote, keeping only the last 2000 characters.
QString tail(QTemporaryFile &log)
{
    log.seek(0);
    return QString::fromLocal8Bit(log.readAll()).trimmed().right(2000);
}

// openbox writes this log under XDG_CACHE_HOME, which startWindowManager points at this folder; an
// empty string when it does not exist.
QString openboxMessages(const QTemporaryDir &cache)
{
    QFile log(cache.filePath(QStringLiteral("openbox/openbox.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()).trimmed() : QString();
}

} // namespace

XvfbSession::XvfbSession(bool withWindowManager)
    : wantsWindowManager(withWindowManager)
{
    // The window manager is tried only once the display exists.
    if (startServer() && withWindowManager)
        startWindowManager();
}

XvfbSession::~XvfbSession()
{
    // The window manager first, so that it does not complain about a vanished display.
    windowManager.stop();
    server.stop();
}

bool XvfbSession::isRunning() const
{
    // A session without a window manager ignores the state of windowManager, which was never
    // started.
    return error.isEmpty() && server.state() == QProcess::Running
        && (!wantsWindowManager || windowManager.state() == QProcess::Running);
}

QString XvfbSession::errorString() const
{
    if (!error.isEmpty())
        return error;
    if (server.state() != QProcess::Running)
        return QStringLiteral("Xvfb on %1 has ended").arg(displayName);
    if (wantsWindowManager && windowManager.state() != QProcess::Running)
        return QStringLiteral("openbox on %1 has ended").arg(displayName);
    return QString();
}

QString XvfbSession::display() const
{
    return displayName;
}

QProcessEnvironment XvfbSession::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed so that Qt and the X tools cannot reach a Wayland compositor instead of the private
    // display.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), displayName);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

void XvfbSession::useForThisProcess() const
{
    // Must precede the QApplication, which reads these variables when it is constructed.
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("DISPLAY", displayName.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
}

QString XvfbSession::xdotool(const QStringList &arguments) const
{
    return run(QStringLiteral("xdotool"), arguments);
}

QString XvfbSession::xprop(const QStringList &arguments) const
{
    return run(QStringLiteral("xprop"), arguments);
}

QString XvfbSession::startWindowed(
    ChildProcess &process, const QString &program, const QStringList &arguments, const QProcessEnvironment &extra) const
{
    // Entries in extra override those of the session's environment.
    QProcessEnvironment variables = environment();
    variables.insert(extra);
    process.setProcessEnvironment(variables);
    process.start(program, arguments);
    // An empty id means either that the program did not start or that no window showed in time.
    if (!process.waitForStarted(startTimeoutMs))
        return QString();
    return waitForWindow(process.processId());
}

QString XvfbSession::waitForWindow(qint64 pid, int timeoutMs) const
{
    QString window;
    // The result of pollUntil is not needed: on timeout window is still empty.
    pollUntil(timeoutMs, [&] {
        // Several ids are possible (a tool tip, say); the first is the oldest, the main window.
        window = xdotool(
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)})
                     .section(QLatin1Char('\n'), 0, 0);
        return !window.isEmpty();
    });
    return window;
}

QRect XvfbSession::windowGeometry(const QString &windowId) const
{
    int exitCode = -1;
    // A nonzero or -1 exit code, for an unknown id or a tool that did not finish, gives an empty
    // rectangle.
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId}, &exitCode);
    if (exitCode != 0)
        return QRect();
    // Matches a whole line such as "  Width: 640" and yields 640; a missing field yields 0.
    const auto field = [&info](const QString &name) {
        const QRegularExpression pattern(
            QStringLiteral("^\\s*%1:\\s*(-?\\d+)\\s*$").arg(QRegularExpression::escape(name)),
            QRegularExpression::MultilineOption);
        return pattern.match(info).captured(1).toInt();
    };
    return QRect(field(QStringLiteral("Absolute upper-left X")), field(QStringLiteral("Absolute upper-left Y")),
        field(QStringLiteral("Width")), field(QStringLiteral("Height")));
}

bool XvfbSession::startServer()
{
    // A random display far from the usual ones: parallel tests then rarely try the same number, and a display
    // that one test has just given up is not handed straight to the next, whose clients could meet the wrong
    // server. -displayfd reports the number once the server accepts connections; -noreset keeps the server from
    // resetting whenever its last client (an xdotool call, say) disconnects, which would refuse newcomers.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // 100 to 29999 inclusive.
        const int number = QRandomGenerator::global()->bounded(100, 30000);
        logTo(server, serverLog);
        server.start(QStringLiteral("Xvfb"),
            {QStringLiteral(":%1").arg(number), QStringLiteral("-displayfd"), QStringLiteral("1"),
                QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1600x1000x24"),
                QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
        // A program that cannot start at all will not start on another number either, so there is
        // no retry.
        if (!server.waitForStarted(startTimeoutMs)) {
            error = failedToStart(QStringLiteral("Xvfb"), QStringLiteral("xvfb"), server);
            return false;
        }
        QByteArray announced;
        // Reads until the announced number ends with a newline or the server exits, for example
        // because the display is in use.
        pollUntil(startTimeoutMs, [&] {
            server.waitForReadyRead(100);
            announced += server.readAllStandardOutput();
            return announced.contains('\n') || server.state() != QProcess::Running;
        });
        // Only the number this attempt asked for counts, so a server reporting another display is
        // rejected.
        if (server.state() == QProcess::Running && announced.trimmed().toInt() == number) {
            displayName = QStringLiteral(":%1").arg(number);
            return true;
        }
        // Most likely the display is taken; another number will do.
        server.stop();
    }
    // Ten failed attempts; the log holds the last server's complaint.
    error = QStringLiteral("Xvfb did not come up: %1").arg(tail(serverLog));
    return false;
}

bool XvfbSession::startWindowManager()
{
    QProcessEnvironment variables = environment();
    // A private cache keeps openbox's log apart from the user's and from other tests.
    variables.insert(QStringLiteral("XDG_CACHE_HOME"), windowManagerCache.path());
    windowManager.setProcessEnvironment(variables);
    // openbox's standard output is thrown away; only standard error is logged.
    windowManager.setStandardOutputFile(QProcess::nullDevice());
    logTo(windowManager, windowManagerLog);
    windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!windowManager.waitForStarted(startTimeoutMs)) {
        error = failedToStart(QStringLiteral("openbox"), QStringLiteral("openbox"), windowManager);
        return false;
    }
    // An EWMH window manager announces itself on the root window once it manages the screen.
    const bool managing = pollUntil(startTimeoutMs, [this] {
        return windowManager.state() != QProcess::Running
            || xprop({QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                   .contains(QLatin1String("window id"));
    });
    if (!managing || windowManager.state() != QProcess::Running) {
        // managing with a stopped process means openbox ended; otherwise the poll ran out.
        const QString outcome
            = managing ? QStringLiteral("ended with %1").arg(windowManager.exitCode()) : QStringLiteral("timed out");
        error = QStringLiteral("openbox did not take over %1 (%2): %3 %4")
                    .arg(displayName, outcome, tail(windowManagerLog), openboxMessages(windowManagerCache));
        windowManager.stop();
        return false;
    }
    return true;
}

QString XvfbSession::run(const QString &program, const QStringList &arguments, int *exitCode) const
{
    // A ChildProcess, so a tool that hangs is stopped when this function returns.
    ChildProcess process;
    process.setProcessEnvironment(environment());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    // Waiting to finish only after a successful start; either timeout counts as not finished.
    const bool finished = process.waitForStarted(startTimeoutMs) && process.waitForFinished(startTimeoutMs);
    if (!finished)
        qWarning("%s %s: %s", qPrintable(program), qPrintable(arguments.join(QLatin1Char(' '))),
            qPrintable(process.errorString()));
    if (exitCode)
        *exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Returns whatever output was produced, even when the tool failed.
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}
