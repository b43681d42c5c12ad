/*
 * Stops the child with SIGTERM, then SIGKILL after five seconds if needed; the child also gets
 * SIGTERM when its parent dies.
 */
#include "childprocess.h"

#include <csignal>
#include <sys/prctl.h>

ChildProcess::~ChildProcess()
{
    stop();
}

void ChildProcess::stop()
{
    if (state() == QProcess::NotRunning)
        return;
    terminate();
    if (!waitForFinished(5000)) {
        kill();
        waitForFinished(5000);
    }
}

void ChildProcess::setupChildProcess()
{
    prctl(PR_SET_PDEATHSIG, SIGTERM);
}
