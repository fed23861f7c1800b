// Helpers for the framework's window tests: running what the queue holds without blocking,
// and the client-area pixel a window shows.
#pragma once

#include "platform/afx/afx.h"

// Dispatches every message already queued, without waiting for more. A WM_QUIT met on the way
// is dropped and reported, so that it cannot end a later test's loop.
inline bool PumpPendingMessages()
{
    bool bQuit = false;
    MSG msg = {};
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
        {
            bQuit = true;
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return bQuit;
}

// What a device context of the window's client area reads at (x, y).
inline COLORREF GetClientPixel(HWND hWnd, int x, int y)
{
    HDC hDC = ::GetDC(hWnd);
    const COLORREF color = ::GetPixel(hDC, x, y);
    ::ReleaseDC(hWnd, hDC);
    return color;
}
