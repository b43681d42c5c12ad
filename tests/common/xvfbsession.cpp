#include "xvfbsession.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

namespace {

constexpr int startTimeoutMs = 20000;

template <typename Condition> bool pollUntil(int timeoutMs, Condition condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.hasExpired(timeoutMs))
            return false;
        QTest::qWait(10);
    }
    return true;
}

QString failedToStart(const QString &program, const QString &package, const QProcess &process)
{
    return QStringLiteral("%1 could not be started (Debian package %2): %3")
        .arg(program, package, process.errorString());
}

// Sends the process's standard error to the log file, which stays open for reading it back on failure.
void logTo(QProcess &process, QTemporaryFile &log)
{
    if (log.open())
        process.setStandardErrorFile(log.fileName());
}

QString tail(QTemporaryFile &log)
{
    log.seek(0);
    return QString::fromLocal8Bit(log.readAll()).trimmed().right(2000);
}

} // namespace

XvfbSession::XvfbSession(bool withWindowManager)
    : wantsWindowManager(withWindowManager)
{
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
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), displayName);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

void XvfbSession::useForThisProcess() const
{
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("DISPLAY", displayName.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
}

QString XvfbSession::xdotool(const QStringList &arguments) const
{
    return run(QStringLiteral("xdotool"), arguments);
}

QString XvfbSession::waitForWindow(qint64 pid, int timeoutMs) const
{
    QString window;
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
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId}, &exitCode);
    if (exitCode != 0)
        return QRect();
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
    // -displayfd lets the server pick a free display itself, which is race-free among parallel tests,
    // and it writes the number only once it accepts connections.
    logTo(server, serverLog);
    server.start(QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server.waitForStarted(startTimeoutMs)) {
        error = failedToStart(QStringLiteral("Xvfb"), QStringLiteral("xvfb"), server);
        return false;
    }
    QByteArray announced;
    const bool ready = pollUntil(startTimeoutMs, [&] {
        server.waitForReadyRead(100);
        announced += server.readAllStandardOutput();
        return announced.contains('\n') || server.state() != QProcess::Running;
    });
    bool numeric = false;
    const int number = announced.trimmed().toInt(&numeric);
    if (!ready || !numeric || server.state() != QProcess::Running) {
        error = QStringLiteral("Xvfb did not come up: %1").arg(tail(serverLog));
        server.stop();
        return false;
    }
    displayName = QStringLiteral(":%1").arg(number);
    return true;
}

bool XvfbSession::startWindowManager()
{
    windowManager.setProcessEnvironment(environment());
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
            || run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                   .contains(QLatin1String("window id"));
    });
    if (!managing || windowManager.state() != QProcess::Running) {
        const QString outcome
            = managing ? QStringLiteral("ended with %1").arg(windowManager.exitCode()) : QStringLiteral("timed out");
        error
            = QStringLiteral("openbox did not take over %1 (%2): %3").arg(displayName, outcome, tail(windowManagerLog));
        windowManager.stop();
        return false;
    }
    return true;
}

QString XvfbSession::run(const QString &program, const QStringList &arguments, int *exitCode) const
{
    ChildProcess process;
    process.setProcessEnvironment(environment());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    const bool finished = process.waitForStarted(startTimeoutMs) && process.waitForFinished(startTimeoutMs);
    if (!finished)
        qWarning("%s %s: %s", qPrintable(program), qPrintable(arguments.join(QLatin1Char(' '))),
            qPrintable(process.errorString()));
    if (exitCode)
        *exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}
