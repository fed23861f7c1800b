// POSIX status to Win32 attributes and times.
#include "platform/win32-posix/kernel32/FileStat.h"

#include "platform/win32-posix/include/Files.h"

#include <cstdint>

namespace quarn::win32
{

DWORD GetWin32FileAttributes(const struct stat& st)
{
    // Folders get the directory bit alone, never read-only, even when they cannot be written.
    if (S_ISDIR(st.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    DWORD dwAttributes = FILE_ATTRIBUTE_ARCHIVE;
    // Only the owner write bit counts; the group and other bits are ignored.
    if (!(st.st_mode & S_IWUSR))
        dwAttributes |= FILE_ATTRIBUTE_READONLY;
    return dwAttributes;
}

FILETIME ToFileTime(const struct timespec& ts)
{
    // FILETIME counts 100-nanosecond intervals from 1601-01-01; Unix time from 1970-01-01.
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;
    // At the Unix epoch (tv_sec 0, tv_nsec 0) this gives 11644473600 seconds, which is
    // 116444736000000000 ticks.
    int64_t nSeconds = static_cast<int64_t>(ts.tv_sec) + kSecondsFrom1601To1970;
    // Times before 1601 cannot be expressed and become 0.
    uint64_t nTicks = nSeconds < 0 ? 0
                                   : static_cast<uint64_t>(nSeconds) * 10000000ULL +
                                         static_cast<uint64_t>(ts.tv_nsec) / 100;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(nTicks);
    ft.dwHighDateTime = static_cast<DWORD>(nTicks >> 32);
    return ft;
}

} // namespace quarn::win32
