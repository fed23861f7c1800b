// Reading values from INI-format files (private profiles). Reading only: the launcher never
// writes its list file.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

// A file that is not a regular one (FIFO, device, folder, or a symbolic link to one) or is
// larger than 1 MiB reads as missing: the default is returned. Files with a byte-order mark
// (UTF-8, UTF-16LE, UTF-16BE) are decoded to our narrow text, UTF-8.
// A name without a folder resolves against the current directory, not the Windows folder as on
// Windows. NULL section (section names) and NULL key (key names of a section) enumerate as on
// Windows: names separated by NULs, the list ended by two.
DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                      LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);

#define GetPrivateProfileString GetPrivateProfileStringA
