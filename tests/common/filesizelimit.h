#pragma once

#include "childprocess.h"

#include <csignal>
#include <sys/resource.h>

// Writes past a size fail as on a full disk: with SIGXFSZ ignored, write(2) returns an error instead of the
// signal killing the process. No root or small file system needed.

// For this process, until the object goes.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes);
    ~ScopedFileSizeLimit();

    ScopedFileSizeLimit(const ScopedFileSizeLimit &) = delete;
    ScopedFileSizeLimit &operator=(const ScopedFileSizeLimit &) = delete;

private:
    rlimit previousLimit {};
    sighandler_t previousHandler;
};

// For a child process, from its start.
class FileSizeLimitedProcess : public ChildProcess
{
public:
    explicit FileSizeLimitedProcess(rlim_t bytes);

protected:
    void setupChildProcess() override;

private:
    rlim_t bytes;
};
