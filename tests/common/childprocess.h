#pragma once

#include <QProcess>

// A QProcess whose child dies with the test: a test that crashes or is killed by CTest's timeout
// leaves no X server, window manager or launcher behind.
class ChildProcess : public QProcess
{
public:
    using QProcess::QProcess;
    ~ChildProcess() override;

    // Ends the child politely, then by force; waits for it either way.
    void stop();

protected:
    void setupChildProcess() override;
};
