// What the user functions keep of a window: class, procedure, styles, relations, text, window
// data, rectangles, invalid region, client pixels and host window, and dialog state.
#pragma once

#include "platform/win32-posix/gdi32/Surface.h"
#include "platform/win32-posix/include/Window.h"
#include "platform/win32-posix/user32/WindowClassObject.h"
#include "platform/win32-posix/host/Host.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarn::win32
{

struct Window
{
    HWND m_hWnd = nullptr;
    std::shared_ptr<WindowClass> m_pClass;
    WNDPROC m_pfnWndProc = nullptr;
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    HWND m_hParent = nullptr; // child windows only
    HWND m_hOwner = nullptr;  // top-level windows only
    HINSTANCE m_hInstance = nullptr;
    LONG_PTR m_nId = 0;
    LONG_PTR m_nUserData = 0;
    std::vector<BYTE> m_extra;
    std::string m_strText;
    bool m_bDesktop = false;
    bool m_bDestroying = false;

    // In the parent's client coordinates, which are the screen's for top-level windows.
    RECT m_rcWindow{};
    RECT m_rcClient{};

    // Invalid region, as its bounding rectangle in client coordinates.
    bool m_bInvalid = false;
    bool m_bErase = false;
    RECT m_rcUpdate{};
    // What DefWindowProc's WM_ERASEBKGND fills: the update rectangle while painting starts,
    // otherwise the whole client area (m_bEraseAll).
    bool m_bEraseAll = true;
    RECT m_rcErase{};

    // The client area's pixels: the host window's own when it lends them, else our own 32-bit
    // surface, copied to the host window when drawn on.
    HostWindowPtr m_pHostWindow;    // top-level windows only
    std::vector<uint32_t> m_pixels; // empty when the surface's rows are lent
    QuarnSurface m_surface;         // no rows: no pixels
    int m_nPaintDepth = 0;
    bool m_bPendingPresent = false;
    RECT m_rcPendingPresent{};
    std::vector<HDC> m_dcs; // device contexts still open on m_surface

    // Modal dialogs.
    bool m_bDialogEnded = false;
    INT_PTR m_nDialogResult = 0;
    HWND m_hDisabledOwner = nullptr; // disabled by DialogBoxParamA, enabled by EndDialog

    bool IsChild() const { return (m_dwStyle & WS_CHILD) != 0; }
    bool IsVisible() const { return (m_dwStyle & WS_VISIBLE) != 0; }
    bool IsEnabled() const { return (m_dwStyle & WS_DISABLED) == 0; }
    int ClientWidth() const { return m_rcClient.right - m_rcClient.left; }
    int ClientHeight() const { return m_rcClient.bottom - m_rcClient.top; }
};

using WindowPtr = std::shared_ptr<Window>;

// Calls the window's procedure, keeping the window alive through the call.
LRESULT CallWindow(const WindowPtr& pWindow, UINT uMsg, WPARAM wParam, LPARAM lParam);

} // namespace quarn::win32
