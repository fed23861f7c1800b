// Icons: the program's icon groups (Resources.h) and the stock application icon. Icons loaded
// from resources are shared, as LoadIcon's are on Windows.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

#define IDI_APPLICATION MAKEINTRESOURCEA(32512)

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
BOOL WINAPI DestroyIcon(HICON hIcon);

#define LoadIcon LoadIconA
