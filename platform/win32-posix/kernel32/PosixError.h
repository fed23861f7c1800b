// errno values as Win32 error codes, and the Win32 codes the public headers do not declare.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

#include <string>

namespace quarn::win32
{

constexpr DWORD kErrorGenFailure = 31;
constexpr DWORD kErrorModNotFound = 126;
constexpr DWORD kErrorDiscarded = 157;
constexpr DWORD kErrorNotLocked = 158;
constexpr DWORD kErrorDirectory = 267;
constexpr DWORD kErrorNoAccess = 998;
constexpr DWORD kErrorInvalidMessageBoxStyle = 1438;
constexpr DWORD kErrorResourceNameNotFound = 1814;

DWORD MapErrnoToWin32(int nErrno);

// Sets the last error for a failed call on a path. A missing entry is "file not found" when its
// folder exists and "path not found" when the folder itself is missing, as Windows tells them.
void SetLastErrorFromErrno(int nErrno, const std::string& strPosixPath);

} // namespace quarn::win32
