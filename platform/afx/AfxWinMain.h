// The framework's start-up: the process entry (in the quarn_afx_main library, linked by
// executables only) calls AfxWinMain, which runs the one application object.
#pragma once

#include "../win32api.h"

// InitInstance, then Run; when InitInstance fails, ExitInstance. Returns the exit code, or -1
// without an application object.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
