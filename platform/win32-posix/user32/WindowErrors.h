// The user functions' own error codes, as GetLastError reports them.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

namespace quarn::win32
{

constexpr DWORD kErrorInvalidWindowHandle = 1400;
constexpr DWORD kErrorTlwWithWsChild = 1406;
constexpr DWORD kErrorCannotFindWndClass = 1407;
constexpr DWORD kErrorClassAlreadyExists = 1410;
constexpr DWORD kErrorClassDoesNotExist = 1411;
constexpr DWORD kErrorClassHasWindows = 1412;
constexpr DWORD kErrorInvalidIndex = 1413;
constexpr DWORD kErrorResourceDataNotFound = 1812;

} // namespace quarn::win32
