// Work on hostile input done in a child process under limits of memory, processor time, file
// size and wall-clock time, so that whatever a reader's own bounds miss (a loop, a runaway
// allocation, a crash inside a library) ends the child and not the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quarn::hhctrl
{

struct ChildLimits
{
    uint64_t m_nAddressSpaceBytes = 1ull << 30;
    unsigned m_nCpuSeconds = 20;
    unsigned m_nWallSeconds = 40;
    uint64_t m_nFileBytes = 1ull << 30;
};

// Runs work in a forked child and returns the text it returned (at most 64 KiB), or nothing
// when the child failed, crashed, threw or ran out of its limits, in which case it is killed.
std::optional<std::string> RunInLimitedChild(const ChildLimits& limits,
                                             const std::function<std::string()>& work);

} // namespace quarn::hhctrl
