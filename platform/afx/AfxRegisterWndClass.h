// Window classes of the framework: every class it registers has AfxWndProc as its procedure.
#pragma once

#include "../win32api.h"

// Registers the class unless the instance already has one of that name. FALSE when it can
// neither be found nor registered.
BOOL AfxRegisterClass(WNDCLASSA* lpWndClass);

// The name of a framework class with these attributes in the application's instance,
// registered on first use. The name stays valid for the life of the process; NULL when the
// class cannot be registered.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                            HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);
