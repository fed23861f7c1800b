// The hook that feeds input through the host's own event queue, so that a test reaches a window
// by the same path as the user's clicks and keys.
#include "platform/win32-posix/testhooks/TestHooks.h"

#include "platform/win32-posix/host/Host.h"
#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/include/WindowMessages.h"
#include "platform/win32-posix/user32/WindowManager.h"

using namespace quarn::win32;

BOOL QuarnSimulateInput(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Only windows with a host window can receive input. Any other handle returns FALSE without
    // setting a last error.
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow || !pWindow->m_pHostWindow)
        return FALSE;
    HostEvent event;
    event.m_pWindow = pWindow->m_pHostWindow.get();
    switch (uMsg)
    {
        case WM_MOUSEMOVE:
            event.m_type = HostEventType::MouseMove;
            event.m_x = GET_X_LPARAM(lParam);
            event.m_y = GET_Y_LPARAM(lParam);
            // Only the left button's held state is carried. Other MK_ flags in wParam are dropped.
            event.m_bLeftHeld = (wParam & MK_LBUTTON) != 0;
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        {
            // A double click counts as a press, with m_nClicks set to 2.
            const bool bDown = uMsg != WM_LBUTTONUP && uMsg != WM_RBUTTONUP;
            event.m_type = bDown ? HostEventType::MouseDown : HostEventType::MouseUp;
            event.m_button = (uMsg == WM_RBUTTONDOWN || uMsg == WM_RBUTTONUP) ? HostButton::Right
                                                                              : HostButton::Left;
            event.m_nClicks = uMsg == WM_LBUTTONDBLCLK ? 2 : 1;
            event.m_x = GET_X_LPARAM(lParam);
            event.m_y = GET_Y_LPARAM(lParam);
            break;
        }
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        {
            const bool bDown = uMsg == WM_KEYDOWN || uMsg == WM_SYSKEYDOWN;
            event.m_type = bDown ? HostEventType::KeyDown : HostEventType::KeyUp;
            event.m_nVirtualKey = wParam;
            // The SYS variants are the same keys with Alt marked as held.
            event.m_bAlt = uMsg == WM_SYSKEYDOWN || uMsg == WM_SYSKEYUP;
            // A key the host cannot make is refused, as an unknown message is.
            if (!GetHost().m_pfnPushEvent(event))
            {
                // Unlike a mouse event, a key the host refuses sets ERROR_INVALID_PARAMETER.
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            return TRUE;
        }
        // Any other message, WM_RBUTTONDBLCLK among them, is refused.
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
    // A mouse event the host does not queue returns FALSE without setting a last error.
    return GetHost().m_pfnPushEvent(event) ? TRUE : FALSE;
}
