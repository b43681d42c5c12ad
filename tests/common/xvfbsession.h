#pragma once

#include "childprocess.h"

#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>

// A private X server (Xvfb, 1600 x 1000 at 24 bits) for tests that need real windows, optionally with
// openbox so that minimising and activation behave as on a desktop. Lives as long as the object: the
// destructor stops both, also when a test bails out early.
class XvfbSession
{
public:
    explicit XvfbSession(bool withWindowManager = false);
    ~XvfbSession();

    XvfbSession(const XvfbSession &) = delete;
    XvfbSession &operator=(const XvfbSession &) = delete;

    bool isRunning() const;
    // Why the session is not running, ready for QVERIFY2.
    QString errorString() const;
    QString display() const;

    // The system environment with DISPLAY and QT_QPA_PLATFORM=xcb pointing at this server.
    QProcessEnvironment environment() const;
    // Points this process at the server; call before the application object exists.
    void useForThisProcess() const;

    // Run xdotool or xprop on this display and return their trimmed standard output.
    QString xdotool(const QStringList &arguments) const;
    QString xprop(const QStringList &arguments) const;
    // Starts a program on this display, with the variables of extra added, and returns the id of its window;
    // "" when it does not start or shows no window.
    QString startWindowed(ChildProcess &process, const QString &program, const QStringList &arguments,
        const QProcessEnvironment &extra = QProcessEnvironment()) const;
    // The X window id of the visible top-level window that the process owns (by _NET_WM_PID), "" on timeout.
    QString waitForWindow(qint64 pid, int timeoutMs = 20000) const;
    // Where the window is on the screen and how large it is; invalid if the window is gone.
    QRect windowGeometry(const QString &windowId) const;

private:
    bool startServer();
    bool startWindowManager();
    QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr) const;

    // Their chatter goes to files: an unread pipe would fill up and stall them.
    QTemporaryFile serverLog;
    QTemporaryFile windowManagerLog;
    // openbox writes most of its messages into a log under its cache folder; one of its own per session.
    QTemporaryDir windowManagerCache;
    ChildProcess server;
    ChildProcess windowManager;
    bool wantsWindowManager;
    QString displayName;
    QString error;
};
