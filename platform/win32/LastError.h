// The calling thread's last-error code.
#pragma once

#include "Win32Types.h"

DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD dwErrCode);
