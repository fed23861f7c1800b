// Children started with posix_spawn from an argument vector, reaped by a waiting thread each.
#include "platform/win32-posix/kernel32/ProcessObject.h"

#include "platform/win32-posix/include/Processes.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// The current environment, which MakeEnvironment walks to build the child's.
extern char** environ;

namespace quarn::win32
{

// Shared by the ProcessObject and the reaping thread, so either may outlive the other. m_mutex
// guards both fields, and m_ended is signalled once they are set.
struct ProcessObject::State
{
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_bEnded = false;
    // Stays STILL_ACTIVE until the reaper records the child's end.
    DWORD m_dwExitCode = STILL_ACTIVE;
};

namespace
{

// A normal exit gives its status, and a death by signal gives 128 plus the signal, so SIGKILL (9)
// gives 137. Any other status gives 1.
DWORD ToExitCode(int nStatus)
{
    if (WIFEXITED(nStatus))
        return static_cast<DWORD>(WEXITSTATUS(nStatus));
    if (WIFSIGNALED(nStatus))
        return 128 + static_cast<DWORD>(WTERMSIG(nStatus));
    return 1;
}

void ReapWhenEnded(pid_t nPid, const std::shared_ptr<ProcessObject::State>& pState)
{
    int nStatus = 0;
    pid_t nReaped;
    do
    {
        // Blocks until this child ends; a wait cut short by a signal is retried.
        nReaped = waitpid(nPid, &nStatus, 0);
    } while (nReaped < 0 && errno == EINTR);
    // A status that cannot be read (the child was reaped elsewhere) counts as a failure.
    const DWORD dwExitCode = nReaped == nPid ? ToExitCode(nStatus) : 1;
    {
        std::lock_guard<std::mutex> lock(pState->m_mutex);
        pState->m_bEnded = true;
        pState->m_dwExitCode = dwExitCode;
    }
    // Notified after the lock is released, and to all waiters, since several threads may wait on
    // one handle.
    pState->m_ended.notify_all();
}

std::vector<std::string> MakeEnvironment(const std::vector<std::string>& additions)
{
    std::vector<std::string> environment;
    for (char** ppEntry = environ; ppEntry && *ppEntry; ++ppEntry)
    {
        const std::string strEntry = *ppEntry;
        const std::string::size_type nEquals = strEntry.find('=');
        bool bReplaced = false;
        for (const std::string& strAddition : additions)
        {
            // The comparison covers the name and its '=', so an addition PATH=/bin replaces the
            // entry PATH=/usr/bin but not PATHEXT=x. An entry with no '=' is always kept.
            bReplaced =
                bReplaced || (nEquals != std::string::npos &&
                              strAddition.compare(0, nEquals + 1, strEntry, 0, nEquals + 1) == 0);
        }
        if (!bReplaced)
            environment.push_back(strEntry);
    }
    // Additions go last, in their own order; a name given twice in them appears twice.
    environment.insert(environment.end(), additions.begin(), additions.end());
    return environment;
}

// The pointers point into the strings and end with the null that argv and envp need. The strings
// must stay alive and unchanged while the pointers are used.
std::vector<char*> MakePointerVector(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& str : strings)
        pointers.push_back(str.data());
    pointers.push_back(nullptr);
    return pointers;
}

// posix_spawn's settings: the working directory, and signals as a fresh program expects
// them (none blocked, none ignored), whatever the launcher did with its own.
class SpawnSettings
{
public:
    explicit SpawnSettings(const std::string& strDirectory)
    {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawnattr_init(&m_attributes);
        if (!strDirectory.empty())
            m_nError = posix_spawn_file_actions_addchdir_np(&m_actions, strDirectory.c_str());
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        // Every signal is reset to its default action, and the flags below make both settings take
        // effect.
        posix_spawnattr_setsigdefault(&m_attributes, &all);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSettings()
    {
        posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_actions);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    int GetError() const { return m_nError; }
    const posix_spawn_file_actions_t* GetActions() const { return &m_actions; }
    const posix_spawnattr_t* GetAttributes() const { return &m_attributes; }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
    int m_nError = 0;
};

} // namespace

ProcessObject::ProcessObject(std::shared_ptr<State> pState) : m_pState(std::move(pState))
{
}

DWORD ProcessObject::Wait(DWORD dwMilliseconds) const
{
    std::unique_lock<std::mutex> lock(m_pState->m_mutex);
    // The predicate covers a child that ended before the wait, and spurious wakeups.
    const auto isEnded = [this] { return m_pState->m_bEnded; };
    if (dwMilliseconds == INFINITE)
    {
        m_pState->m_ended.wait(lock, isEnded);
        return WAIT_OBJECT_0;
    }
    return m_pState->m_ended.wait_for(lock, std::chrono::milliseconds(dwMilliseconds), isEnded)
               ? WAIT_OBJECT_0
               : WAIT_TIMEOUT;
}

DWORD ProcessObject::GetExitCode() const
{
    std::lock_guard<std::mutex> lock(m_pState->m_mutex);
    return m_pState->m_dwExitCode;
}

std::shared_ptr<ProcessObject> StartProcess(const ProcessStart& start, int& nErrno)
{
    if (start.m_arguments.empty())
    {
        nErrno = EINVAL;
        return nullptr;
    }
    // Copied because posix_spawn needs non-const char pointers, which MakePointerVector takes from
    // these strings.
    std::vector<std::string> arguments = start.m_arguments;
    std::vector<std::string> environment = MakeEnvironment(start.m_environment);
    const std::vector<char*> argv = MakePointerVector(arguments);
    const std::vector<char*> envp = MakePointerVector(environment);
    SpawnSettings settings(start.m_strDirectory);
    if (settings.GetError() != 0)
    {
        nErrno = settings.GetError();
        return nullptr;
    }

    pid_t nPid = 0;
    // posix_spawnp looks the first argument up in PATH; posix_spawn takes it as a path.
    const auto spawn = start.m_bSearchPath ? posix_spawnp : posix_spawn;
    nErrno = spawn(&nPid, argv[0], settings.GetActions(), settings.GetAttributes(), argv.data(),
                   envp.data());
    if (nErrno != 0)
        return nullptr;

    auto pState = std::make_shared<ProcessObject::State>();
    // The thread holds its own reference to State, so closing the handle at once neither stops the
    // reaping nor frees the state under it.
    std::thread(ReapWhenEnded, nPid, pState).detach();
    return std::make_shared<ProcessObject>(std::move(pState));
}

} // namespace quarn::win32
