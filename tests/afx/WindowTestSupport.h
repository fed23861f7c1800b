// Helpers for the framework's window tests: the shared message pump, and the client-area pixel
// a window shows.
#pragma once

#include "platform/afx/afx.h"
#include "tests/support/MessagePump.h"

// What a device context of the window's client area reads at (x, y).
inline COLORREF GetClientPixel(HWND hWnd, int x, int y)
{
    HDC hDC = ::GetDC(hWnd);
    const COLORREF color = ::GetPixel(hDC, x, y);
    ::ReleaseDC(hWnd, hDC);
    return color;
}
