// What the starting program asked of this process's first window. Only the show command is
// passed on (the shell's nShow); every other field is zero.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

#define STARTF_USESHOWWINDOW 0x00000001

typedef struct _STARTUPINFOA
{
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
} STARTUPINFOA, *LPSTARTUPINFOA;

void WINAPI GetStartupInfoA(LPSTARTUPINFOA lpStartupInfo);
