// The active window, the keyboard focus and the mouse capture, and enabling: the messages
// that go with each change, in Windows's order.
#include "platform/win32-posix/user32/WindowActivation.h"

#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/user32/WindowManager.h"

using namespace quarn::win32;

namespace quarn::win32
{

// Tracks three handles kept in the WindowManager: the active top-level window (m_hActive), the
// keyboard focus (m_hFocus) and the mouse capture (m_hCapture). SetActiveWindow,
// SetForegroundWindow and SetFocus all go through ActivateWindow, which stores the new handle
// before sending any WM_ACTIVATE. Because a handler can re-enter these calls, each function checks
// the stored handle again after each message before sending the next one. EnableWindow takes the
// focus and the capture away from a window it disables, and from that window's descendants.
// SetCapture and ReleaseCapture also switch the host's mouse capture through GetHost.
bool IsInsideWindow(const WindowManager& manager, HWND hWnd, HWND hAncestor)
{
    // Climbs only through parents of child windows and stops at the first top-level window, so
    // owners are not followed. For example, a button in a dialog visits the button, then the
    // dialog. If the first lookup finds nothing, the result is false.
    for (WindowPtr pWindow = manager.FindQuietly(hWnd); pWindow;
         pWindow = pWindow->IsChild() ? manager.FindQuietly(pWindow->m_hParent) : nullptr)
    {
        if (pWindow->m_hWnd == hAncestor)
            return true;
    }
    return false;
}

void ActivateWindow(HWND hWnd, bool bRaise)
{
    WindowManager& manager = WindowManager::Get();
    WindowPtr pNew = manager.FindQuietly(hWnd);
    // Activation always concerns a top-level window. A null or unknown handle leaves hNew null,
    // which means nothing becomes active.
    if (pNew)
        pNew = manager.GetTopLevel(pNew);
    const HWND hNew = pNew ? pNew->m_hWnd : nullptr;
    const HWND hOld = manager.m_hActive;
    if (hNew == hOld)
        return;
    // Stored before any message is sent, so handlers and GetActiveWindow already see the new
    // window.
    manager.m_hActive = hNew;
    if (WindowPtr pOld = manager.FindQuietly(hOld))
    {
        CallWindow(pOld, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hNew));
        // SetFocus(nullptr) sends WM_KILLFOCUS to a focus that lay inside the window losing
        // activation.
        if (IsInsideWindow(manager, manager.m_hFocus, hOld))
            SetFocus(nullptr);
    }
    // The old window's handler, or the focus change, may have activated another window; in that
    // case the new window gets no WA_ACTIVE.
    if (pNew && manager.m_hActive == hNew)
    {
        if (bRaise && pNew->m_pHostWindow && pNew->IsVisible())
            GetHost().m_pfnRaiseWindow(pNew->m_pHostWindow.get());
        CallWindow(pNew, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(hOld));
    }
}

} // namespace quarn::win32

// Returns the previous state, not whether anything changed: TRUE means the window was disabled.
// When the state does not change, no WM_ENABLE is sent.
BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable)
{
    WindowManager& manager = WindowManager::Get();
    WindowPtr pWindow = manager.Find(hWnd);
    if (!pWindow)
        return FALSE;
    const bool bWasDisabled = !pWindow->IsEnabled();
    if (bEnable && bWasDisabled)
    {
        pWindow->m_dwStyle &= ~WS_DISABLED;
        CallWindow(pWindow, WM_ENABLE, TRUE, 0);
    }
    else if (!bEnable && !bWasDisabled)
    {
        // Disabled before the message, as on Windows, so the handler sees the new state.
        pWindow->m_dwStyle |= WS_DISABLED;
        // Focus and capture leave the disabled window and its descendants before its WM_ENABLE is
        // sent.
        if (IsInsideWindow(manager, manager.m_hFocus, hWnd))
            SetFocus(nullptr);
        if (IsInsideWindow(manager, manager.m_hCapture, hWnd))
            ReleaseCapture();
        CallWindow(pWindow, WM_ENABLE, FALSE, 0);
    }
    return bWasDisabled ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    return pWindow && pWindow->IsEnabled() ? TRUE : FALSE;
}

HWND WINAPI SetActiveWindow(HWND hWnd)
{
    WindowManager& manager = WindowManager::Get();
    const HWND hOld = manager.m_hActive;
    // A null handle is accepted and deactivates. An unknown handle returns null and changes
    // nothing.
    if (hWnd && !manager.Find(hWnd))
        return nullptr;
    ActivateWindow(hWnd, true);
    return hOld;
}

HWND WINAPI GetActiveWindow()
{
    return WindowManager::Get().m_hActive;
}

BOOL WINAPI SetForegroundWindow(HWND hWnd)
{
    if (!WindowManager::Get().Find(hWnd))
        return FALSE;
    ActivateWindow(hWnd, true);
    return TRUE;
}

HWND WINAPI SetFocus(HWND hWnd)
{
    WindowManager& manager = WindowManager::Get();
    const HWND hOld = manager.m_hFocus;
    WindowPtr pNew;
    if (hWnd)
    {
        pNew = manager.Find(hWnd);
        if (!pNew)
            return nullptr;
        // Focusing a window in an inactive top-level window activates that top-level window first.
        // If a handler diverts the activation elsewhere, SetFocus fails and returns null.
        WindowPtr pTop = manager.GetTopLevel(pNew);
        if (pTop->m_hWnd != manager.m_hActive)
        {
            // Activation moves the focus to the top-level window first.
            ActivateWindow(pTop->m_hWnd, true);
            if (manager.m_hActive != pTop->m_hWnd)
                return nullptr;
        }
    }
    if (hWnd == manager.m_hFocus)
        return hOld;
    // Stored before WM_KILLFOCUS, so the losing window's handler sees the new focus.
    manager.m_hFocus = hWnd;
    if (WindowPtr pOld = manager.FindQuietly(hOld))
        CallWindow(pOld, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus; in that case the new window gets no
    // WM_SETFOCUS.
    if (pNew && manager.m_hFocus == hWnd)
        CallWindow(pNew, WM_SETFOCUS, reinterpret_cast<WPARAM>(hOld), 0);
    return hOld;
}

HWND WINAPI GetFocus()
{
    return WindowManager::Get().m_hFocus;
}

HWND WINAPI SetCapture(HWND hWnd)
{
    WindowManager& manager = WindowManager::Get();
    const HWND hOld = manager.m_hCapture;
    if (!manager.Find(hWnd))
        return nullptr;
    // Replaces any earlier capture without notifying it and turns host capture on at each call.
    manager.m_hCapture = hWnd;
    GetHost().m_pfnCaptureMouse(true);
    return hOld;
}

BOOL WINAPI ReleaseCapture()
{
    WindowManager& manager = WindowManager::Get();
    // Host capture is released only when something held it; the call returns TRUE either way.
    if (manager.m_hCapture)
        GetHost().m_pfnCaptureMouse(false);
    manager.m_hCapture = nullptr;
    return TRUE;
}

HWND WINAPI GetCapture()
{
    return WindowManager::Get().m_hCapture;
}
