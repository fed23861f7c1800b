// The running module's path, the system folder, and the calling thread's sleep.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);
UINT WINAPI GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize);
void WINAPI Sleep(DWORD dwMilliseconds);

#define GetModuleFileName GetModuleFileNameA
#define GetModuleHandle GetModuleHandleA
#define GetSystemDirectory GetSystemDirectoryA
