// Where windows are and whether they show: a virtual frame around the client area (the host
// window is the client area), the rectangles, moves and resizes with their WM_SIZE and
// WM_MOVE, and the show commands. Menus are not drawn: a menu handle takes no room.
#include "platform/win32-posix/user32/WindowPlacement.h"

#include "platform/win32-posix/user32/InvalidRegion.h"
#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/include/Painting.h"
#include "platform/win32-posix/include/SystemMetrics.h"
#include "platform/win32-posix/user32/WindowActivation.h"
#include "platform/win32-posix/user32/WindowLifetime.h"
#include "platform/win32-posix/user32/WindowManager.h"

#include <algorithm>

using namespace quarn::win32;

namespace
{

// Asks AdjustWindowRectEx to grow an empty rectangle by the frame of these styles, with no menu,
// so the result holds the frame's thickness on each side: negative on the left and top, positive
// on the right and bottom.
RECT GetFrameInsets(DWORD dwStyle, DWORD dwExStyle)
{
    RECT rc = {0, 0, 0, 0};
    AdjustWindowRectEx(&rc, dwStyle, FALSE, dwExStyle);
    return rc; // left and top negative
}

// The part of a grown client area that has never been drawn, or all of it for classes that
// redraw on resize.
void InvalidateAfterResize(Window& window, int nOldWidth, int nOldHeight)
{
    // Both sizes come from the m_rcClient that PlaceWindow has already stored; the old sizes come
    // from the caller, so this must run after the new client rectangle is in place.
    const int nWidth = window.ClientWidth();
    const int nHeight = window.ClientHeight();
    const UINT uClassStyle = window.m_pClass ? window.m_pClass->m_wc.style : 0;
    // With CS_HREDRAW or CS_VREDRAW, any change in either dimension, even a shrink, invalidates
    // and erases the whole client area; without them, a shrink invalidates nothing.
    if ((uClassStyle & (CS_HREDRAW | CS_VREDRAW)) && (nWidth != nOldWidth || nHeight != nOldHeight))
    {
        InvalidateClient(window, nullptr, true);
        return;
    }
    // Otherwise only the newly exposed strips are invalidated: growing from 100x50 to 150x80 gives
    // {100,0,150,80} on the right and {0,50,150,80} along the bottom, and the window keeps their
    // bounding rectangle.
    if (nWidth > nOldWidth)
    {
        const RECT rc = {nOldWidth, 0, nWidth, nHeight};
        InvalidateClient(window, &rc, true);
    }
    if (nHeight > nOldHeight)
    {
        const RECT rc = {0, nOldHeight, nWidth, nHeight};
        InvalidateClient(window, &rc, true);
    }
}

// Show commands that do not take activation; every other command, SW_SHOWDEFAULT and unknown
// values included, activates.
bool IsActivatingShow(int nCmdShow)
{
    switch (nCmdShow)
    {
        case SW_SHOWNOACTIVATE:
        case SW_SHOWNA:
        case SW_SHOWMINNOACTIVE:
        case SW_MINIMIZE:
        case SW_HIDE:
            return false;
        default:
            return true;
    }
}

} // namespace

namespace quarn::win32
{

// Subtracting the insets moves each edge inwards: with insets {-4,-23,4,4}, the window
// {0,0,200,150} gives the client {4,23,196,146}. The clamps keep a window smaller than its frame
// from getting a negative client width or height; it collapses to zero at its left or top edge.
RECT GetClientFromWindowRect(const RECT& rcWindow, DWORD dwStyle, DWORD dwExStyle)
{
    const RECT rcInsets = GetFrameInsets(dwStyle, dwExStyle);
    RECT rc = {rcWindow.left - rcInsets.left, rcWindow.top - rcInsets.top,
               rcWindow.right - rcInsets.right, rcWindow.bottom - rcInsets.bottom};
    rc.right = std::max(rc.right, rc.left);
    rc.bottom = std::max(rc.bottom, rc.top);
    return rc;
}

// A window counts as bordered only when both bits of WS_CAPTION are set; WS_THICKFRAME alone
// decides whether it is resizable.
HostWindowStyle GetHostStyle(const Window& window)
{
    HostWindowStyle style;
    style.m_bResizable = (window.m_dwStyle & WS_THICKFRAME) != 0;
    style.m_bBordered = (window.m_dwStyle & WS_CAPTION) == WS_CAPTION;
    style.m_bTopMost = (window.m_dwExStyle & WS_EX_TOPMOST) != 0;
    style.m_bToolWindow = (window.m_dwExStyle & WS_EX_TOOLWINDOW) != 0;
    return style;
}

// A window that has no host window is left as it is.
void ApplyHostStyle(Window& window)
{
    if (HostWindow* pHostWindow = window.m_pHostWindow.get())
        GetHost().m_pfnSetWindowStyle(pHostWindow, GetHostStyle(window));
}

void PlaceWindow(const WindowPtr& pWindow, const RECT& rcWindow, bool bFrameChanged)
{
    const RECT rcOldClient = pWindow->m_rcClient;
    const int nOldWidth = pWindow->ClientWidth();
    const int nOldHeight = pWindow->ClientHeight();
    pWindow->m_rcWindow = rcWindow;
    pWindow->m_rcClient =
        GetClientFromWindowRect(rcWindow, pWindow->m_dwStyle, pWindow->m_dwExStyle);
    // Both tests compare client rectangles, so a frame change under an unchanged window rectangle
    // still counts as a resize or a move.
    const bool bSized =
        pWindow->ClientWidth() != nOldWidth || pWindow->ClientHeight() != nOldHeight;
    const bool bMoved =
        pWindow->m_rcClient.left != rcOldClient.left || pWindow->m_rcClient.top != rcOldClient.top;
    if (HostWindow* pHostWindow = pWindow->m_pHostWindow.get())
    {
        const HostOps& host = GetHost();
        // The host window gets its new style before its new size and position.
        if (bFrameChanged)
            ApplyHostStyle(*pWindow);
        if (bSized)
            host.m_pfnSizeWindow(pHostWindow, pWindow->ClientWidth(), pWindow->ClientHeight());
        if (bMoved)
            host.m_pfnMoveWindow(pHostWindow, pWindow->m_rcClient.left, pWindow->m_rcClient.top);
    }
    // ResizeSurface and the invalidation both run before WM_SIZE is sent, so the procedure's
    // handler already meets the new client size.
    if (bSized)
    {
        WindowManager::Get().ResizeSurface(*pWindow);
        InvalidateAfterResize(*pWindow, nOldWidth, nOldHeight);
        // WM_SIZE always reports SIZE_RESTORED, with the client width in the low word and the
        // height in the high word; MAKELPARAM keeps 16 bits of each.
        CallWindow(pWindow, WM_SIZE, SIZE_RESTORED,
                   MAKELPARAM(pWindow->ClientWidth(), pWindow->ClientHeight()));
    }
    // WM_MOVE carries the client area's top-left corner in the parent's client coordinates, not
    // the corner of the window rectangle.
    if (bMoved)
        CallWindow(pWindow, WM_MOVE, 0,
                   MAKELPARAM(pWindow->m_rcClient.left, pWindow->m_rcClient.top));
}

bool ShowWindowNow(const WindowPtr& pWindow, int nCmdShow, bool bStartup)
{
    WindowManager& manager = WindowManager::Get();
    const bool bWasVisible = pWindow->IsVisible();
    // The startup command replaces only a top-level window's plain show (SW_SHOWNORMAL, SW_SHOW or
    // SW_SHOWDEFAULT), and only once: setting m_nStartupShow to -1 makes every later call skip it.
    if (bStartup && !pWindow->IsChild() && manager.m_nStartupShow >= 0 &&
        (nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_SHOW || nCmdShow == SW_SHOWDEFAULT))
    {
        nCmdShow = manager.m_nStartupShow;
        manager.m_nStartupShow = -1;
    }
    if (nCmdShow == SW_SHOWDEFAULT)
        nCmdShow = SW_SHOWNORMAL;
    // Any command but SW_HIDE makes sure a host window exists before pHostWindow is read below;
    // hiding never creates one.
    if (nCmdShow != SW_HIDE)
        EnsureHostWindow(*pWindow);
    HostWindow* pHostWindow = pWindow->m_pHostWindow.get();
    const HostOps& host = GetHost();
    if (nCmdShow == SW_HIDE)
    {
        // Hiding a window that is already hidden sends nothing and returns false.
        if (!bWasVisible)
            return false;
        // The procedure gets WM_SHOWWINDOW while the window still has WS_VISIBLE.
        CallWindow(pWindow, WM_SHOWWINDOW, FALSE, 0);
        pWindow->m_dwStyle &= ~WS_VISIBLE;
        if (pHostWindow)
            host.m_pfnShowWindow(pHostWindow, HostShow::Hide);
        // If the hidden window was the active one, activation passes to its owner when the owner
        // still exists; otherwise no window is activated.
        if (manager.m_hActive == pWindow->m_hWnd)
            ActivateWindow(manager.FindQuietly(pWindow->m_hOwner) ? pWindow->m_hOwner : nullptr,
                           true);
        return true;
    }
    if (!bWasVisible)
    {
        // The procedure may destroy the window while handling WM_SHOWWINDOW, so the handle is
        // looked up again, and false is returned before the window is touched if it is gone.
        CallWindow(pWindow, WM_SHOWWINDOW, TRUE, 0);
        if (!manager.FindQuietly(pWindow->m_hWnd))
            return false;
        pWindow->m_dwStyle |= WS_VISIBLE;
        if (pHostWindow)
            host.m_pfnShowWindow(pHostWindow, HostShow::Show);
        // A window that has just become visible gets its whole client area invalidated and marked
        // for erasing.
        InvalidateClient(*pWindow, nullptr, true);
    }
    // Maximize, minimize and restore reach the host window even when the window was already
    // visible; every other command only changes visibility.
    if (pHostWindow)
    {
        switch (nCmdShow)
        {
            case SW_SHOWMAXIMIZED:
                host.m_pfnShowWindow(pHostWindow, HostShow::Maximize);
                break;
            case SW_SHOWMINIMIZED:
            case SW_MINIMIZE:
            case SW_SHOWMINNOACTIVE:
                host.m_pfnShowWindow(pHostWindow, HostShow::Minimize);
                break;
            case SW_RESTORE:
            case SW_SHOWNORMAL:
                host.m_pfnShowWindow(pHostWindow, HostShow::Restore);
                break;
            default:
                break;
        }
    }
    if (!pWindow->IsChild() && IsActivatingShow(nCmdShow))
        ActivateWindow(pWindow->m_hWnd, true);
    // The result is the visibility before the call, so showing a visible window returns true.
    return bWasVisible;
}

} // namespace quarn::win32

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow)
        return FALSE;
    return ShowWindowNow(pWindow, nCmdShow, true) ? TRUE : FALSE;
}

// Climbs from the window through its parents for as long as it is a child: any hidden window on
// the way gives FALSE, and a visible top-level window gives TRUE. A parent handle that no longer
// resolves ends the loop with FALSE.
BOOL WINAPI IsWindowVisible(HWND hWnd)
{
    WindowManager& manager = WindowManager::Get();
    for (WindowPtr pWindow = manager.FindQuietly(hWnd); pWindow;
         pWindow = pWindow->IsChild() ? manager.FindQuietly(pWindow->m_hParent) : nullptr)
    {
        if (!pWindow->IsVisible())
            return FALSE;
        if (!pWindow->IsChild())
            return TRUE;
    }
    return FALSE;
}

// The client rectangle is always reported from 0,0, holding only the width and height.
BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow || !lpRect)
        return FALSE;
    *lpRect = {0, 0, pWindow->ClientWidth(), pWindow->ClientHeight()};
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    WindowManager& manager = WindowManager::Get();
    WindowPtr pWindow = manager.Find(hWnd);
    if (!pWindow || !lpRect)
        return FALSE;
    RECT rc = pWindow->m_rcWindow;
    // A child's m_rcWindow is in its parent's client coordinates; adding the parent's client
    // origin on screen converts it. If the parent cannot be found, the parent-relative rectangle
    // is returned unchanged.
    if (pWindow->IsChild())
    {
        if (WindowPtr pParent = manager.FindQuietly(pWindow->m_hParent))
        {
            const POINT pt = manager.GetClientOriginOnScreen(*pParent);
            rc = {rc.left + pt.x, rc.top + pt.y, rc.right + pt.x, rc.bottom + pt.y};
        }
    }
    *lpRect = rc;
    return TRUE;
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND, int X, int Y, int cx, int cy, UINT uFlags)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow || pWindow->m_bDesktop)
        return FALSE;
    RECT rc = pWindow->m_rcWindow;
    // A move keeps the current size: {10,10,110,60} moved to 50,20 becomes {50,20,150,70}. Sizing
    // then sets the extent from the possibly moved corner.
    if (!(uFlags & SWP_NOMOVE))
    {
        const int nWidth = rc.right - rc.left;
        const int nHeight = rc.bottom - rc.top;
        rc = {X, Y, X + nWidth, Y + nHeight};
    }
    if (!(uFlags & SWP_NOSIZE))
    {
        // Negative sizes clamp to zero, so cy = -5 gives an empty height.
        rc.right = rc.left + std::max(0, cx);
        rc.bottom = rc.top + std::max(0, cy);
    }
    PlaceWindow(pWindow, rc, (uFlags & SWP_FRAMECHANGED) != 0);
    // PlaceWindow sends WM_SIZE and WM_MOVE, and the procedure may destroy the window in them; the
    // call then still succeeds, but nothing more is done.
    if (!WindowManager::Get().FindQuietly(hWnd))
        return TRUE;
    // SWP_HIDEWINDOW wins over SWP_SHOWWINDOW, and these shows pass bStartup as false, so they
    // never use up the startup command. Without either flag, only a visible top-level window is
    // activated, and only when neither SWP_NOACTIVATE nor SWP_NOZORDER is set.
    if (uFlags & SWP_HIDEWINDOW)
        ShowWindowNow(pWindow, SW_HIDE, false);
    else if (uFlags & SWP_SHOWWINDOW)
        ShowWindowNow(pWindow, (uFlags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW, false);
    else if (!(uFlags & (SWP_NOACTIVATE | SWP_NOZORDER)) && !pWindow->IsChild() &&
             pWindow->IsVisible())
        ActivateWindow(hWnd, true);
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    // The flags mean MoveWindow never activates. Repainting is a separate invalidation of the
    // whole client area with erasing, done only after a placement that succeeded.
    if (!SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE))
        return FALSE;
    if (bRepaint)
        InvalidateRect(hWnd, nullptr, TRUE);
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    WindowManager& manager = WindowManager::Get();
    WindowPtr pWindow = manager.Find(hWnd);
    if (!pWindow || !lpPoint)
        return FALSE;
    // The client origin on screen is added to the point in place; ScreenToClient subtracts the
    // same origin, so the two calls undo each other.
    const POINT pt = manager.GetClientOriginOnScreen(*pWindow);
    lpPoint->x += pt.x;
    lpPoint->y += pt.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    WindowManager& manager = WindowManager::Get();
    WindowPtr pWindow = manager.Find(hWnd);
    if (!pWindow || !lpPoint)
        return FALSE;
    const POINT pt = manager.GetClientOriginOnScreen(*pWindow);
    lpPoint->x -= pt.x;
    lpPoint->y -= pt.y;
    return TRUE;
}
