// Waiting for processes the shell started and reading their exit codes. A process handle is
// closed with CloseHandle; closing it does not end the process.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_ABANDONED 0x00000080L
#define WAIT_TIMEOUT 0x00000102L
#define WAIT_FAILED ((DWORD)0xFFFFFFFF)
#define STILL_ACTIVE 259

// Only process handles can be waited for; other handles fail with ERROR_INVALID_HANDLE.
DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);

// A process killed by a signal ends with 128 plus the signal's number, as a POSIX shell tells.
BOOL WINAPI GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
