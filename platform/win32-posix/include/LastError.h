// The calling thread's last-error code.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD dwErrCode);
