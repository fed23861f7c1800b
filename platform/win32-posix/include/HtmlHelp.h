// HTML Help, served as on Windows by the component "hhctrl.ocx" of the system folder
// (GetSystemDirectoryA): here a program that opens a compiled help file's topic for the user.
// Without the component HtmlHelpA fails.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

#define HH_DISPLAY_TOPIC 0x0000
#define HH_CLOSE_ALL 0x0012

// HH_DISPLAY_TOPIC starts the component on pszFile ("file.chm", or "file.chm::/page.htm" for a
// page; dwData may name the page too) and returns once it has started: a non-NULL stand-in
// window, since the topic is shown in a window of another program. HH_CLOSE_ALL has nothing to
// close and returns NULL, as do failures and other commands.
HWND WINAPI HtmlHelpA(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData);

#define HtmlHelp HtmlHelpA
