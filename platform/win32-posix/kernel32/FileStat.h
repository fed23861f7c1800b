// What Win32 reports about a file-system entry, from its POSIX status.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

#include <sys/stat.h>

namespace quarn::win32
{

// Folders are FILE_ATTRIBUTE_DIRECTORY, other entries FILE_ATTRIBUTE_ARCHIVE as freshly
// written files are; entries the owner may not write are FILE_ATTRIBUTE_READONLY too.
DWORD GetWin32FileAttributes(const struct stat& st);

FILETIME ToFileTime(const struct timespec& ts);

} // namespace quarn::win32
