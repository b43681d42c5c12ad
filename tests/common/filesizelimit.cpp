/*
 * Lowers the soft file size limit and ignores SIGXFSZ, either for this process until the guard's
 * destructor restores both, or in a child between fork and exec.
 */
#include "filesizelimit.h"

namespace {

// Returns the handler of SIGXFSZ that was in place.
sighandler_t limitFileSize(rlim_t bytes)
{
    // Ignored before the limit drops, so no write can raise the signal in between.
    const sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
    rlimit limit {};
    // Read first so the hard limit stays as it was; only the soft limit changes.
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    return previous;
}

} // namespace

ScopedFileSizeLimit::ScopedFileSizeLimit(rlim_t bytes)
{
    // Saved before limitFileSize changes it, so the destructor restores the original.
    getrlimit(RLIMIT_FSIZE, &previousLimit);
    previousHandler = limitFileSize(bytes);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    signal(SIGXFSZ, previousHandler);
}

FileSizeLimitedProcess::FileSizeLimitedProcess(rlim_t bytes)
    : bytes(bytes)
{
}

void FileSizeLimitedProcess::setupChildProcess()
{
    ChildProcess::setupChildProcess();
    // Runs in the child before exec, which keeps both the limit and the ignored signal.
    limitFileSize(bytes);
}
