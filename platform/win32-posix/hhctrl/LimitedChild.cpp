// fork, setrlimit, a pipe back and a bounded wait.
#include "platform/win32-posix/hhctrl/LimitedChild.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// Set when built with AddressSanitizer, whether the compiler announces it through
// __SANITIZE_ADDRESS__ or through __has_feature; RunChild then leaves the address space unlimited.
#define QUARN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUARN_ADDRESS_SANITIZER 1
#endif
#endif

namespace quarn::hhctrl
{
namespace
{

// The parent stops reading and kills the child once more than 64 KiB have arrived, so a child that
// writes without end cannot grow the parent's memory.
constexpr size_t kMaxResultBytes = 64u << 10;

void SetLimit(int nResource, rlim_t nLimit)
{
    // Soft and hard limits are equal, so the child cannot raise them again; a failing setrlimit is
    // ignored and the child runs without that limit.
    const struct rlimit limit = {nLimit, nLimit};
    setrlimit(nResource, &limit);
}

[[noreturn]] void RunChild(const ChildLimits& limits, const std::function<std::string()>& work,
                           int nOutput)
{
#ifndef QUARN_ADDRESS_SANITIZER
    // The sanitizer reserves terabytes of shadow memory up front; its own checks bound it.
    SetLimit(RLIMIT_AS, limits.m_nAddressSpaceBytes);
#endif
    SetLimit(RLIMIT_CPU, limits.m_nCpuSeconds);
    SetLimit(RLIMIT_FSIZE, limits.m_nFileBytes);
    // A limit of zero means no core file is written when the child crashes.
    SetLimit(RLIMIT_CORE, 0);
    // A file grown past its limit fails to write instead of killing the child unreported.
    std::signal(SIGXFSZ, SIG_IGN);
    // The status stays 1 unless the whole result was written, so a throw from work or a short
    // write both read as failure in the parent.
    int nStatus = 1;
    try
    {
        const std::string strResult = work();
        size_t nDone = 0;
        while (nDone < strResult.size())
        {
            const ssize_t nWritten =
                write(nOutput, strResult.data() + nDone, strResult.size() - nDone);
            if (nWritten < 0 && errno == EINTR)
                continue;
            if (nWritten <= 0)
                break;
            nDone += static_cast<size_t>(nWritten);
        }
        nStatus = nDone == strResult.size() ? 0 : 1;
    }
    catch (...)
    {
    }
    // _exit skips the atexit handlers, static destructors and stdio buffers the child inherited
    // from the parent.
    _exit(nStatus);
}

} // namespace

std::optional<std::string> RunInLimitedChild(const ChildLimits& limits,
                                             const std::function<std::string()>& work)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t nPid = fork();
    if (nPid < 0)
    {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return std::nullopt;
    }
    if (nPid == 0)
    {
        close(pipeFds[0]);
        RunChild(limits, work, pipeFds[1]);
    }
    // With its own write end closed, the parent's read returns 0 once the child has closed the
    // pipe, usually by exiting.
    close(pipeFds[1]);

    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(limits.m_nWallSeconds);
    std::string strResult;
    bool bInTime = true;
    bool bTooLong = false;
    for (;;)
    {
        // The deadline is fixed before the loop and each poll waits only the time left, so
        // interrupted polls and many small reads cannot stretch the 40-second default.
        const auto nLeft = std::chrono::duration_cast<std::chrono::milliseconds>(
                               deadline - std::chrono::steady_clock::now())
                               .count();
        if (nLeft <= 0)
        {
            bInTime = false;
            break;
        }
        struct pollfd poll_fd = {pipeFds[0], POLLIN, 0};
        const int nReady = poll(&poll_fd, 1, static_cast<int>(nLeft));
        if (nReady < 0 && errno == EINTR)
            continue;
        if (nReady < 0)
        {
            bInTime = false;
            break;
        }
        // A poll that returns nothing loops back, and the next pass finds no time left and stops.
        if (nReady == 0)
            continue;
        char buffer[4096];
        const ssize_t nRead = read(pipeFds[0], buffer, sizeof(buffer));
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead <= 0)
            break;
        strResult.append(buffer, static_cast<size_t>(nRead));
        if (strResult.size() > kMaxResultBytes)
        {
            bTooLong = true;
            break;
        }
    }
    close(pipeFds[0]);
    // The child is killed only when it ran late or said too much; waitpid reaps it in every case,
    // retrying after a signal.
    if (!bInTime || bTooLong)
        kill(nPid, SIGKILL);
    int nStatus = 0;
    while (waitpid(nPid, &nStatus, 0) < 0 && errno == EINTR)
    {
    }
    // Text is returned only from a child that exited by itself with status 0; a signal, a non-zero
    // status or a kill gives nothing.
    if (!bInTime || bTooLong || !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
        return std::nullopt;
    return strResult;
}

} // namespace quarn::hhctrl
