// The application's message box: OK by default, the exclamation icon when no icon is asked for,
// the application's name as caption, owned by the main window.
#pragma once

#include "../win32api.h"

int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
