// Invalid regions kept as one bounding rectangle per window, paint and window device contexts
// over the window's client surface. The paint device context is not clipped to the update
// rectangle; the background erase is.
#include "platform/win32-posix/include/Painting.h"

#include "platform/win32-posix/user32/Diagnostics.h"
#include "platform/win32-posix/include/Gdi.h"
#include "platform/win32-posix/user32/InvalidRegion.h"
#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/include/Window.h"
#include "platform/win32-posix/user32/WindowManager.h"

#include <algorithm>

using namespace quarn::win32;

namespace
{

bool IsEmpty(const RECT& rc)
{
    // A rectangle with zero or negative width or height is empty.
    return rc.left >= rc.right || rc.top >= rc.bottom;
}

// Intersects with the client rectangle {0,0,width,height}; null means all of the client. The
// result may be inverted. {-10,-10,-5,-5} gives {0,0,-5,-5}, which is empty.
RECT ClipToClient(const Window& window, const RECT* pRect)
{
    RECT rc = {0, 0, window.ClientWidth(), window.ClientHeight()};
    if (pRect)
    {
        rc.left = std::max(rc.left, pRect->left);
        rc.top = std::max(rc.top, pRect->top);
        rc.right = std::min(rc.right, pRect->right);
        rc.bottom = std::min(rc.bottom, pRect->bottom);
    }
    return rc;
}

// With update {0,0,100,100}, validating {0,0,100,30} spans the width and covers the top, leaving
// {0,30,100,100}. A band in the middle, such as {0,40,100,60}, changes nothing.
void Validate(Window& window, const RECT* pRect)
{
    if (!window.m_bInvalid)
        return;
    RECT& rcUpdate = window.m_rcUpdate;
    if (pRect)
    {
        // A bounding rectangle can lose only a band that spans it.
        const RECT& rc = *pRect;
        const bool bSpansWidth = rc.left <= rcUpdate.left && rc.right >= rcUpdate.right;
        const bool bSpansHeight = rc.top <= rcUpdate.top && rc.bottom >= rcUpdate.bottom;
        if (bSpansWidth && !bSpansHeight)
        {
            if (rc.top <= rcUpdate.top && rc.bottom > rcUpdate.top)
                rcUpdate.top = rc.bottom;
            else if (rc.bottom >= rcUpdate.bottom && rc.top < rcUpdate.bottom)
                rcUpdate.bottom = rc.top;
        }
        else if (bSpansHeight && !bSpansWidth)
        {
            if (rc.left <= rcUpdate.left && rc.right > rcUpdate.left)
                rcUpdate.left = rc.right;
            else if (rc.right >= rcUpdate.right && rc.left < rcUpdate.right)
                rcUpdate.right = rc.left;
        }
        // The window becomes valid, and its erase flag clears, when pRect is null, covers the
        // whole update rectangle, or trims it to nothing.
        if (!(bSpansWidth && bSpansHeight) && !IsEmpty(rcUpdate))
            return;
    }
    window.m_bInvalid = false;
    window.m_bErase = false;
}

HDC OpenDC(Window& window)
{
    // The window's surface is prepared before the DC is made over it.
    WindowManager::Get().PrepareSurface(window);
    HDC hdc = QuarnCreateSurfaceDC(&window.m_surface);
    // Each DC is recorded in the window's list so that CloseDC, and so ReleaseDC and EndPaint, can
    // tell which window owns it.
    if (hdc)
        window.m_dcs.push_back(hdc);
    return hdc;
}

bool CloseDC(Window& window, HDC hdc)
{
    auto it = std::find(window.m_dcs.begin(), window.m_dcs.end(), hdc);
    // A DC this window did not hand out is left alone and yields false.
    if (it == window.m_dcs.end())
        return false;
    window.m_dcs.erase(it);
    DeleteDC(hdc);
    return true;
}

// Sends WM_ERASEBKGND for the update rectangle; true when the window erased.
bool SendErase(const WindowPtr& pWindow, HDC hdc, const RECT& rc)
{
    // The erase flag and rectangle hold only for the duration of the WM_ERASEBKGND call, and
    // whole-client erasing is restored after it.
    pWindow->m_bEraseAll = false;
    pWindow->m_rcErase = rc;
    const bool bErased = CallWindow(pWindow, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) != 0;
    pWindow->m_bEraseAll = true;
    return bErased;
}

} // namespace

namespace quarn::win32
{

void AddToBounds(RECT& rcBounds, bool& bHasBounds, const RECT& rc)
{
    // For example, {0,0,10,10} grown by {5,20,30,25} gives {0,0,30,25}. The bounds can cover area
    // that was never invalidated.
    if (!bHasBounds)
        rcBounds = rc;
    else
    {
        rcBounds.left = std::min(rcBounds.left, rc.left);
        rcBounds.top = std::min(rcBounds.top, rc.top);
        rcBounds.right = std::max(rcBounds.right, rc.right);
        rcBounds.bottom = std::max(rcBounds.bottom, rc.bottom);
    }
    bHasBounds = true;
}

void InvalidateClient(Window& window, const RECT* pRect, bool bErase)
{
    // Hidden windows and the desktop keep no invalid region.
    if (!window.IsVisible() || window.m_bDesktop)
        return;
    const RECT rc = ClipToClient(window, pRect);
    if (IsEmpty(rc))
        return;
    AddToBounds(window.m_rcUpdate, window.m_bInvalid, rc);
    // The erase request sticks until the window is validated.
    window.m_bErase = window.m_bErase || bErase;
}

} // namespace quarn::win32

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    WindowManager& manager = WindowManager::Get();
    if (!hWnd)
    {
        // A null window invalidates every window whole, ignoring lpRect.
        for (const WindowPtr& pWindow : manager.GetWindows())
            InvalidateClient(*pWindow, nullptr, bErase != FALSE);
        return TRUE;
    }
    WindowPtr pWindow = manager.Find(hWnd);
    if (!pWindow)
        return FALSE;
    InvalidateClient(*pWindow, lpRect, bErase != FALSE);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow)
        return FALSE;
    Validate(*pWindow, lpRect);
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow)
        return FALSE;
    if (!pWindow->m_bInvalid)
    {
        if (lpRect)
            *lpRect = {0, 0, 0, 0};
        return FALSE;
    }
    const RECT rcUpdate = pWindow->m_rcUpdate;
    if (lpRect)
        *lpRect = rcUpdate;
    // Erasing here clears the erase flag so that BeginPaint will not erase again, but the window
    // stays invalid.
    if (bErase && pWindow->m_bErase)
    {
        pWindow->m_bErase = false;
        HDC hdc = OpenDC(*pWindow);
        SendErase(pWindow, hdc, rcUpdate);
        CloseDC(*pWindow, hdc);
    }
    return TRUE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow || !lpPaint)
        return nullptr;
    HDC hdc = OpenDC(*pWindow);
    if (!hdc)
        return nullptr;
    // The depth counts nested BeginPaint calls; EndPaint flushes the deferred present only at the
    // outermost one.
    ++pWindow->m_nPaintDepth;
    const bool bErase = pWindow->m_bInvalid && pWindow->m_bErase;
    // The rectangle and erase state are read before Validate clears them.
    const RECT rcPaint = pWindow->m_bInvalid ? pWindow->m_rcUpdate : RECT{0, 0, 0, 0};
    // Windows validates here, so that what the paint handler invalidates is painted again.
    Validate(*pWindow, nullptr);
    *lpPaint = PAINTSTRUCT();
    lpPaint->hdc = hdc;
    lpPaint->rcPaint = rcPaint;
    // fErase is TRUE only when an erase was pending and the window's WM_ERASEBKGND returned zero.
    lpPaint->fErase = bErase && !SendErase(pWindow, hdc, rcPaint) ? TRUE : FALSE;
    return hdc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    // A DC not opened on this window fails without touching the paint depth.
    if (!pWindow || !lpPaint || !CloseDC(*pWindow, lpPaint->hdc))
        return FALSE;
    if (pWindow->m_nPaintDepth > 0 && --pWindow->m_nPaintDepth == 0)
    {
        if (pWindow->m_bPendingPresent)
        {
            pWindow->m_bPendingPresent = false;
            WindowManager::Get().Present(*pWindow, pWindow->m_rcPendingPresent);
        }
        // A paint that drew nothing has shown all it will show, too.
        ReportFirstPaint();
    }
    return TRUE;
}

HDC WINAPI GetDC(HWND hWnd)
{
    WindowManager& manager = WindowManager::Get();
    // A null window gives a DC on the desktop window.
    WindowPtr pWindow = manager.Find(hWnd ? hWnd : manager.GetDesktop());
    return pWindow ? OpenDC(*pWindow) : nullptr;
}

// Windows goes by the device context alone and ignores the window handle given with it.
int WINAPI ReleaseDC(HWND, HDC hDC)
{
    // Every window is searched; 0 when no window owns the DC.
    for (const WindowPtr& pWindow : WindowManager::Get().GetWindows())
    {
        if (CloseDC(*pWindow, hDC))
            return 1;
    }
    return 0;
}

BOOL WINAPI UpdateWindow(HWND hWnd)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow)
        return FALSE;
    // WM_PAINT is sent directly, bypassing the queue, and only when the window is invalid and
    // visible.
    if (pWindow->m_bInvalid && IsWindowVisible(hWnd))
        CallWindow(pWindow, WM_PAINT, 0, 0);
    return TRUE;
}
