// The host's events as window messages: mouse and keys for the window under them (or the
// capture and focus windows), dropped for disabled windows; exposure, size, position,
// activation and the close button of the host windows. Only top-level windows receive input.
#include "platform/win32-posix/user32/HostInput.h"

#include "platform/win32-posix/user32/InvalidRegion.h"
#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/user32/WindowActivation.h"
#include "platform/win32-posix/user32/WindowManager.h"

#include <algorithm>

namespace quarn::win32
{
namespace
{

void OffsetRectBy(RECT& rc, int dx, int dy)
{
    rc.left += dx;
    rc.right += dx;
    rc.top += dy;
    rc.bottom += dy;
}

// A null window never accepts input.
bool AcceptsInput(const WindowManager& manager, const WindowPtr& pWindow)
{
    // A window whose top-level window is disabled gets no input either.
    return pWindow && pWindow->IsEnabled() && manager.GetTopLevel(pWindow)->IsEnabled();
}

void QueueInput(WindowManager& manager, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                DWORD dwTime)
{
    MSG msg;
    msg.hwnd = hWnd;
    msg.message = uMsg;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = dwTime;
    // Each queued message carries the last screen cursor position recorded by mouse translation,
    // key messages included.
    msg.pt = manager.m_ptCursor;
    manager.m_queue.push_back(msg);
}

UINT GetKeyFlags()
{
    // Only Shift and Control become MK_ flags; the button bits come from the manager's own state.
    const HostKeyState state = GetHost().m_pfnGetKeyState();
    UINT uFlags = 0;
    if (state.m_bShift)
        uFlags |= MK_SHIFT;
    if (state.m_bControl)
        uFlags |= MK_CONTROL;
    return uFlags;
}

void TranslateMouse(WindowManager& manager, const HostEvent& event)
{
    const bool bMotion = event.m_type == HostEventType::MouseMove;
    WindowPtr pWindow = manager.FindByHostWindow(event.m_pWindow);
    if (!pWindow)
        return;
    // Event coordinates are relative to the host window's client area. They are turned into screen
    // coordinates for the stored cursor position.
    POINT pt = {event.m_x, event.m_y};
    const POINT ptOrigin = manager.GetClientOriginOnScreen(*pWindow);
    manager.m_ptCursor = {pt.x + ptOrigin.x, pt.y + ptOrigin.y};

    UINT uMsg = WM_MOUSEMOVE;
    if (!bMotion)
    {
        const bool bDown = event.m_type == HostEventType::MouseDown;
        UINT uButton = 0;
        UINT uDown = 0;
        UINT uUp = 0;
        UINT uDouble = 0;
        switch (event.m_button)
        {
            case HostButton::Left:
                uButton = MK_LBUTTON;
                uDown = WM_LBUTTONDOWN, uUp = WM_LBUTTONUP, uDouble = WM_LBUTTONDBLCLK;
                break;
            case HostButton::Right:
                uButton = MK_RBUTTON;
                uDown = WM_RBUTTONDOWN, uUp = WM_RBUTTONUP, uDouble = WM_RBUTTONDBLCLK;
                break;
            case HostButton::Middle:
                uButton = MK_MBUTTON;
                uDown = WM_MBUTTONDOWN, uUp = WM_MBUTTONUP, uDouble = WM_MBUTTONDBLCLK;
                break;
            default:
                // An unknown button drops the event, though the cursor position has already been
                // updated.
                return;
        }
        // The button state is updated before the target is checked. A release dropped for a
        // disabled window therefore still clears its bit.
        if (bDown)
            manager.m_uMouseButtons |= uButton;
        else
            manager.m_uMouseButtons &= ~uButton;
        uMsg = bDown ? uDown : uUp;
        // Without CS_DBLCLKS a double click is two single clicks, as on Windows.
        WindowPtr pTarget = manager.FindQuietly(manager.m_hCapture);
        const WindowPtr& pClassOwner = pTarget ? pTarget : pWindow;
        // The class tested is the capture window's if there is one. Only even click counts make a
        // double click, so a triple click gives down, double-click, down.
        if (bDown && event.m_nClicks >= 2 && event.m_nClicks % 2 == 0 && pClassOwner->m_pClass &&
            (pClassOwner->m_pClass->m_wc.style & CS_DBLCLKS))
            uMsg = uDouble;
    }

    WindowPtr pTarget = manager.FindQuietly(manager.m_hCapture);
    // Under capture, the point is made relative to the capture window's client origin. Example:
    // cursor at (300,200) with the capture origin at (250,180) gives (50,20).
    if (pTarget && pTarget != pWindow)
    {
        const POINT ptTarget = manager.GetClientOriginOnScreen(*pTarget);
        pt = {manager.m_ptCursor.x - ptTarget.x, manager.m_ptCursor.y - ptTarget.y};
    }
    else
        pTarget = pWindow;
    if (!AcceptsInput(manager, pTarget))
        return;
    QueueInput(manager, pTarget->m_hWnd, uMsg, manager.m_uMouseButtons | GetKeyFlags(),
               MAKELPARAM(pt.x, pt.y), event.m_dwTime);
}

void TranslateKey(WindowManager& manager, const HostEvent& event)
{
    WindowPtr pWindow = manager.FindByHostWindow(event.m_pWindow);
    const WPARAM nVirtualKey = event.m_nVirtualKey;
    if (!pWindow || nVirtualKey == 0)
        return;
    // Keys go to the focus window of this top-level window, or to the window itself.
    WindowPtr pTarget = manager.FindQuietly(manager.m_hFocus);
    // The focus window is used only if it belongs to this top-level window. A stale focus
    // elsewhere sends keys to the top-level window.
    if (!pTarget || manager.GetTopLevel(pTarget) != pWindow)
        pTarget = pWindow;
    if (!AcceptsInput(manager, pTarget))
        return;
    const bool bDown = event.m_type == HostEventType::KeyDown;
    const bool bAlt = event.m_bAlt || nVirtualKey == VK_MENU;
    // Alt combinations and F10 are system keys, as WM_SYSKEYDOWN and WM_SYSKEYUP.
    const bool bSystem = bAlt || nVirtualKey == VK_F10;
    UINT uMsg = bDown ? (bSystem ? WM_SYSKEYDOWN : WM_KEYDOWN) : (bSystem ? WM_SYSKEYUP : WM_KEYUP);
    // The layout is repeat count 1 in bits 0-15 and the scan code in bits 16-23. Bit 29 is set for
    // Alt, bit 30 on repeat or release, and bit 31 on release. Example: releasing scan 0x1E
    // without Alt gives 0xC01E0001.
    LPARAM lParam = 1 | (static_cast<LPARAM>(event.m_nScanCode & 0xFF) << 16);
    if (bAlt)
        lParam |= 1L << 29;
    if (!bDown || event.m_bRepeat)
        lParam |= 1L << 30;
    if (!bDown)
        lParam |= static_cast<LPARAM>(1UL << 31);
    QueueInput(manager, pTarget->m_hWnd, uMsg, nVirtualKey,
               static_cast<LPARAM>(static_cast<DWORD>(lParam)), event.m_dwTime);
}

// The window that a click on a disabled owner should bring forward: its enabled popup.
WindowPtr FindEnabledPopup(const WindowManager& manager, HWND hOwner)
{
    // The search is depth-first over visible owned windows in the manager's order. A disabled
    // popup is searched for its own enabled popup, so nested modal windows resolve to the
    // innermost enabled one.
    for (const WindowPtr& pWindow : manager.GetWindows())
    {
        if (pWindow->m_hOwner == hOwner && pWindow->IsVisible())
        {
            if (pWindow->IsEnabled())
                return pWindow;
            if (WindowPtr pDeeper = FindEnabledPopup(manager, pWindow->m_hWnd))
                return pDeeper;
        }
    }
    return nullptr;
}

void TranslateWindowEvent(WindowManager& manager, const HostEvent& event)
{
    WindowPtr pWindow = manager.FindByHostWindow(event.m_pWindow);
    if (!pWindow)
        return;
    switch (event.m_type)
    {
        case HostEventType::Exposed:
            // The current surface content is shown at once. The whole client area is then
            // invalidated with erasing, so the program repaints.
            manager.Present(*pWindow, {0, 0, pWindow->ClientWidth(), pWindow->ClientHeight()});
            InvalidateClient(*pWindow, nullptr, true);
            break;
        case HostEventType::Resized:
        {
            const int nOldWidth = pWindow->ClientWidth();
            const int nOldHeight = pWindow->ClientHeight();
            // Our own resizes come back as events (an empty client area as a 1-pixel host
            // window); a fixed-size window changes size only through us or by maximising.
            if (event.m_x == std::max(1, nOldWidth) && event.m_y == std::max(1, nOldHeight))
                break;
            if (!(pWindow->m_dwStyle & WS_THICKFRAME) && !event.m_bMaximized)
                break;
            // Both rectangles grow by the difference, keeping their left and top edges.
            const int dx = event.m_x - nOldWidth;
            const int dy = event.m_y - nOldHeight;
            pWindow->m_rcClient.right += dx;
            pWindow->m_rcClient.bottom += dy;
            pWindow->m_rcWindow.right += dx;
            pWindow->m_rcWindow.bottom += dy;
            // The surface is resized before invalidating and before WM_SIZE, so painting and the
            // window procedure see the new size.
            manager.ResizeSurface(*pWindow);
            InvalidateClient(*pWindow, nullptr, true);
            CallWindow(pWindow, WM_SIZE, event.m_bMaximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                       MAKELPARAM(pWindow->ClientWidth(), pWindow->ClientHeight()));
            break;
        }
        case HostEventType::Moved:
        {
            // The event gives the new client origin on the screen, and the window rectangle moves
            // by the same amount. An unchanged position sends no WM_MOVE.
            const int dx = event.m_x - pWindow->m_rcClient.left;
            const int dy = event.m_y - pWindow->m_rcClient.top;
            if (dx == 0 && dy == 0)
                break;
            OffsetRectBy(pWindow->m_rcClient, dx, dy);
            OffsetRectBy(pWindow->m_rcWindow, dx, dy);
            CallWindow(pWindow, WM_MOVE, 0,
                       MAKELPARAM(pWindow->m_rcClient.left, pWindow->m_rcClient.top));
            break;
        }
        case HostEventType::Close:
            // The close button of a disabled window does nothing, as on Windows.
            if (AcceptsInput(manager, pWindow))
                PostMessageA(pWindow->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case HostEventType::FocusGained:
            // A disabled window, such as the owner of a modal dialog, passes activation to its
            // enabled popup.
            if (pWindow->IsEnabled())
                ActivateWindow(pWindow->m_hWnd, false);
            else if (WindowPtr pPopup = FindEnabledPopup(manager, pWindow->m_hWnd))
                ActivateWindow(pPopup->m_hWnd, true);
            break;
        case HostEventType::FocusLost:
            // Activation is cleared only if it still belongs to this window, not if it has already
            // moved elsewhere.
            if (manager.m_hActive == pWindow->m_hWnd)
                ActivateWindow(nullptr, false);
            break;
        default:
            break;
    }
}

} // namespace

void PumpHostEvents()
{
    const HostOps& host = GetHost();
    // When the host's pump reports false, nothing is polled.
    if (!host.m_pfnPumpEvents())
        return;
    WindowManager& manager = WindowManager::Get();
    HostEvent event;
    // All pending events are drained. Mouse and key events are queued as messages, while window
    // events update state and call window procedures directly; unknown types are ignored there.
    while (host.m_pfnPollEvent(&event))
    {
        switch (event.m_type)
        {
            case HostEventType::MouseMove:
            case HostEventType::MouseDown:
            case HostEventType::MouseUp:
                TranslateMouse(manager, event);
                break;
            case HostEventType::KeyDown:
            case HostEventType::KeyUp:
                TranslateKey(manager, event);
                break;
            default:
                TranslateWindowEvent(manager, event);
                break;
        }
    }
}

} // namespace quarn::win32
