// The start-up benchmark's stopwatch: runs two programs in turn, RUNS times each after one
// unmeasured warm-up each, and measures with the monotonic clock from just before posix_spawn to
// the line "quarn-first-paint" on the child's stderr. The child is then killed. Prints each
// program's median, minimum and maximum, and the ratio of the medians (first over second).
//   startup_timer RUNS PROGRAM_A [ARGS...] -- PROGRAM_B [ARGS...]

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace
{

const char kReadyLine[] = "quarn-first-paint";
const int kTimeoutMs = 20000;

// Milliseconds to the ready line, or a negative value when it never came.
double MeasureStartup(const std::vector<char*>& argv)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int nError = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (nError != 0)
    {
        close(fds[0]);
        std::fprintf(stderr, "startup_timer: cannot start %s: %s\n", argv[0],
                     std::strerror(nError));
        return -1;
    }

    // Reads what the child says until the ready line; keeps it to show when the line is missing.
    std::string strSaid;
    double nMs = -1;
    for (;;)
    {
        pollfd pfd = {fds[0], POLLIN, 0};
        if (poll(&pfd, 1, kTimeoutMs) <= 0)
            break;
        char buffer[4096];
        const ssize_t nRead = read(fds[0], buffer, sizeof(buffer));
        if (nRead <= 0)
            break;
        strSaid.append(buffer, static_cast<size_t>(nRead));
        const std::string strLine = std::string("\n") + kReadyLine + "\n";
        if (("\n" + strSaid).find(strLine) != std::string::npos)
        {
            nMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            break;
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(fds[0]);
    if (nMs < 0)
        std::fprintf(stderr, "startup_timer: no '%s' from %s; it said:\n%s\n", kReadyLine, argv[0],
                     strSaid.c_str());
    return nMs;
}

const char* GetFileName(const char* pszPath)
{
    const char* pszSlash = std::strrchr(pszPath, '/');
    return pszSlash != nullptr ? pszSlash + 1 : pszPath;
}

double GetMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> programs[2];
    int nProgram = 0;
    for (int i = 2; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--") == 0 && nProgram == 0)
            nProgram = 1;
        else
            programs[nProgram].push_back(argv[i]);
    }
    const int nRuns = argc > 1 ? std::atoi(argv[1]) : 0;
    if (nRuns < 1 || programs[0].empty() || programs[1].empty())
    {
        std::fputs("usage : startup_timer RUNS PROGRAMME_A [ARGS...] -- PROGRAMME_B [ARGS...]\n",
                   stderr);
        return 2;
    }
    for (std::vector<char*>& program : programs)
        program.push_back(nullptr);

    std::vector<double> times[2];
    for (int nRun = -1; nRun < nRuns; ++nRun)
    {
        // Alternating runs share whatever the machine does meanwhile between both programs.
        for (int p = 0; p < 2; ++p)
        {
            const double nMs = MeasureStartup(programs[p]);
            if (nMs < 0)
                return 1;
            if (nRun >= 0)
                times[p].push_back(nMs);
        }
    }

    double medians[2];
    for (int p = 0; p < 2; ++p)
    {
        medians[p] = GetMedian(times[p]);
        std::printf("%-16s médiane %7.1f ms   min %7.1f ms   max %7.1f ms   (%d mesures)\n",
                    GetFileName(programs[p][0]), medians[p],
                    *std::min_element(times[p].begin(), times[p].end()),
                    *std::max_element(times[p].begin(), times[p].end()), nRuns);
    }
    std::printf("rapport des médianes : %.2f\n", medians[0] / medians[1]);
    return 0;
}
