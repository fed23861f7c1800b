// Registration of the framework's window classes. The names are kept in a process-wide set,
// not locked: classes are registered from the launcher's one thread.
#include "platform/afx/AfxRegisterWndClass.h"

#include "platform/afx/AfxWndProc.h"
#include "platform/afx/CWinApp.h"

#include <cstdio>
#include <set>
#include <string>

BOOL AfxRegisterClass(WNDCLASSA* lpWndClass)
{
    WNDCLASSA wcExisting = {};
    if (::GetClassInfoA(lpWndClass->hInstance, lpWndClass->lpszClassName, &wcExisting))
        return TRUE;
    return ::RegisterClassA(lpWndClass) != 0;
}

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    static std::set<std::string> s_names; // nodes do not move: their c_str() stays put

    const HINSTANCE hInstance = AfxGetInstanceHandle();
    // One name per distinct combination, so that asking again finds the same class.
    char szName[128];
    std::snprintf(szName, sizeof(szName), "Afx:%p:%x:%p:%p:%p", static_cast<void*>(hInstance),
                  nClassStyle, static_cast<void*>(hCursor), static_cast<void*>(hbrBackground),
                  static_cast<void*>(hIcon));

    WNDCLASSA wc = {};
    wc.style = nClassStyle;
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = hInstance;
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = szName;
    if (!AfxRegisterClass(&wc))
        return nullptr;
    return s_names.insert(szName).first->c_str();
}
