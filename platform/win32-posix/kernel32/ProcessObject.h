// A child process behind a process HANDLE, and starting one without a shell interpreter.
// Every child is reaped by a thread of its own that waits for its end, so no zombie stays
// whether its handle is waited for, closed at once, or never asked for (no SIGCHLD handler).
#pragma once

#include "platform/win32-posix/kernel32/KernelObject.h"

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quarn::win32
{

class ProcessObject : public KernelObject
{
public:
    struct State;
    explicit ProcessObject(std::shared_ptr<State> pState);

    // WAIT_OBJECT_0 once the process has ended, else WAIT_TIMEOUT after the time given.
    DWORD Wait(DWORD dwMilliseconds) const;
    // STILL_ACTIVE while the process runs.
    DWORD GetExitCode() const;

private:
    std::shared_ptr<State> m_pState;
};

struct ProcessStart
{
    // The argument vector; the first is the program, a path or (m_bSearchPath) a name in PATH.
    std::vector<std::string> m_arguments;
    // Empty: the caller's current directory.
    std::string m_strDirectory;
    // "NAME=value" entries added to the inherited environment, replacing those of that name.
    std::vector<std::string> m_environment;
    bool m_bSearchPath = false;
};

// The started process, or nullptr with nErrno telling why it could not be started.
std::shared_ptr<ProcessObject> StartProcess(const ProcessStart& start, int& nErrno);

} // namespace quarn::win32
