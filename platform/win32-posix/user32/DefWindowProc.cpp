// The default window procedure: text, painting and erasing with the class background, the
// close chain (Alt+F4, SC_CLOSE, WM_CLOSE, DestroyWindow), hit testing, the class cursor and
// focus on activation.
#include "platform/win32-posix/include/Window.h"

#include "platform/win32-posix/include/Cursors.h"
#include "platform/win32-posix/include/Gdi.h"
#include "platform/win32-posix/include/MessageQueue.h"
#include "platform/win32-posix/include/Painting.h"
#include "platform/win32-posix/user32/WindowManager.h"

#include <algorithm>
#include <cstring>

using namespace quarn::win32;

namespace
{

// The text is always stored, with a null pointer stored as the empty string. Only a window that
// has a host window also pushes the text to the host as its title.
void SetText(Window& window, LPCSTR lpszText)
{
    window.m_strText = lpszText ? lpszText : "";
    if (window.m_pHostWindow)
        GetHost().m_pfnSetWindowTitle(window.m_pHostWindow.get(), window.m_strText.c_str());
}

// Returns 0 when nothing could be erased, because the class has no background colour or the DC has
// no surface. Otherwise it returns 1, even when the clipped area turns out empty.
LRESULT EraseBackground(const WindowPtr& pWindow, HDC hdc)
{
    COLORREF color;
    if (!pWindow->m_pClass || !GetBackgroundColor(pWindow->m_pClass->m_wc.hbrBackground, &color))
        return 0;
    QuarnSurface* pSurface = QuarnGetDCSurface(hdc);
    if (!pSurface)
        return 0;
    RECT rc = {0, 0, pSurface->m_nWidth, pSurface->m_nHeight};
    // Unless the whole client area is to be erased, the surface bounds are clipped to the pending
    // erase rectangle. Example: a 100x50 surface with an erase rectangle {-10,20,40,80} gives
    // {0,20,40,50}.
    if (!pWindow->m_bEraseAll)
    {
        rc.left = std::max(rc.left, pWindow->m_rcErase.left);
        rc.top = std::max(rc.top, pWindow->m_rcErase.top);
        rc.right = std::min(rc.right, pWindow->m_rcErase.right);
        rc.bottom = std::min(rc.bottom, pWindow->m_rcErase.bottom);
    }
    if (rc.left >= rc.right || rc.top >= rc.bottom || !pSurface->m_pTopRow)
        return 1;
    // A COLORREF keeps red in its low byte, while the surface takes 0x00RRGGBB. Example:
    // RGB(0x12,0x34,0x56) becomes 0x123456.
    const uint32_t uXrgb = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        for (int x = rc.left; x < rc.right; ++x)
            pSurface->Put(x, y, uXrgb);
    }
    // The erased rectangle is reported to the surface's listener, so that the pixels just written
    // can be shown.
    if (pSurface->m_onDrawn)
        pSurface->m_onDrawn(rc);
    return 1;
}

LRESULT HitTest(const WindowPtr& pWindow, LPARAM lParam)
{
    // lParam carries signed screen coordinates. The point is tested against the window rectangle
    // first, then against the client area in client coordinates.
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT rcWindow;
    GetWindowRect(pWindow->m_hWnd, &rcWindow);
    if (pt.x < rcWindow.left || pt.x >= rcWindow.right || pt.y < rcWindow.top ||
        pt.y >= rcWindow.bottom)
        return HTNOWHERE;
    POINT ptClient = pt;
    ScreenToClient(pWindow->m_hWnd, &ptClient);
    if (ptClient.x >= 0 && ptClient.x < pWindow->ClientWidth() && ptClient.y >= 0 &&
        ptClient.y < pWindow->ClientHeight())
        return HTCLIENT;
    // WS_CAPTION is two style bits, and both must be set. A point above the client area counts as
    // caption; borders and other frame parts answer HTNOWHERE.
    if ((pWindow->m_dwStyle & WS_CAPTION) == WS_CAPTION && ptClient.y < 0)
        return HTCAPTION;
    return HTNOWHERE;
}

// Each message group answers true when the message is one of its own, with its result.

bool OnTextMessage(const WindowPtr& pWindow, UINT uMsg, WPARAM wParam, LPARAM lParam,
                   LRESULT* pResult)
{
    switch (uMsg)
    {
        // Returning TRUE lets creation go on. A null CREATESTRUCT leaves the current text as it
        // is.
        case WM_NCCREATE:
            if (lParam)
                SetText(*pWindow, reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpszName);
            *pResult = TRUE;
            return true;
        case WM_SETTEXT:
            SetText(*pWindow, reinterpret_cast<LPCSTR>(lParam));
            *pResult = TRUE;
            return true;
        // wParam is the buffer size including the terminator. A null buffer or a zero size writes
        // nothing and leaves the result 0. Example: text "Hello" with wParam 4 copies "Hel" plus
        // NUL and returns 3.
        case WM_GETTEXT:
        {
            char* pszBuffer = reinterpret_cast<char*>(lParam);
            if (!pszBuffer || wParam == 0)
                return true;
            const size_t nCopied =
                std::min(pWindow->m_strText.size(), static_cast<size_t>(wParam) - 1);
            std::memcpy(pszBuffer, pWindow->m_strText.data(), nCopied);
            pszBuffer[nCopied] = '\0';
            *pResult = static_cast<LRESULT>(nCopied);
            return true;
        }
        // The length does not count the terminator.
        case WM_GETTEXTLENGTH:
            *pResult = static_cast<LRESULT>(pWindow->m_strText.size());
            return true;
        default:
            return false;
    }
}

bool OnPaintMessage(const WindowPtr& pWindow, UINT uMsg, WPARAM wParam, LRESULT* pResult)
{
    switch (uMsg)
    {
        case WM_PAINT:
        {
            PAINTSTRUCT ps;
            // The window is still put through BeginPaint and EndPaint when its procedure leaves
            // WM_PAINT to the default; the result stays 0.
            if (BeginPaint(pWindow->m_hWnd, &ps))
                EndPaint(pWindow->m_hWnd, &ps);
            return true;
        }
        case WM_ERASEBKGND:
            *pResult = EraseBackground(pWindow, reinterpret_cast<HDC>(wParam));
            return true;
        default:
            return false;
    }
}

// The close chain and the window menu's commands.
bool OnCommandMessage(const WindowPtr& pWindow, UINT uMsg, WPARAM wParam, LPARAM lParam,
                      LRESULT* pResult)
{
    const HWND hWnd = pWindow->m_hWnd;
    switch (uMsg)
    {
        // The default close is destroying the window. A procedure that handles WM_CLOSE itself can
        // keep the window open.
        case WM_CLOSE:
            DestroyWindow(hWnd);
            return true;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are masked off before the command is compared.
            // Unknown commands are still claimed, with result 0.
            switch (wParam & 0xFFF0)
            {
                case SC_CLOSE:
                    *pResult = SendMessageA(hWnd, WM_CLOSE, 0, 0);
                    break;
                case SC_MINIMIZE:
                    ShowWindow(hWnd, SW_MINIMIZE);
                    break;
                case SC_MAXIMIZE:
                    ShowWindow(hWnd, SW_SHOWMAXIMIZED);
                    break;
                case SC_RESTORE:
                    ShowWindow(hWnd, SW_RESTORE);
                    break;
                default:
                    break;
            }
            return true;
        case WM_SYSKEYDOWN:
            // Alt+F4 closes the top-level window even where no window manager does it.
            if (wParam == VK_F4 && (lParam & (1L << 29)))
            {
                WindowPtr pTop = WindowManager::Get().GetTopLevel(pWindow);
                PostMessageA(pTop->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return true;
        default:
            return false;
    }
}

WindowPtr FindParent(const Window& window)
{
    // Only a child window has a parent here. An owner does not count, and a top-level window gets
    // null.
    return window.IsChild() ? WindowManager::Get().FindQuietly(window.m_hParent) : nullptr;
}

// Hit testing, the cursor and activation by a click: a child window asks its parent first.
bool OnMouseMessage(const WindowPtr& pWindow, UINT uMsg, WPARAM wParam, LPARAM lParam,
                    LRESULT* pResult)
{
    switch (uMsg)
    {
        case WM_NCHITTEST:
            *pResult = HitTest(pWindow, lParam);
            return true;
        case WM_SETCURSOR:
            // A parent that answers nonzero decides the cursor. Otherwise the class cursor is set
            // only over the client area, and every other case leaves the result FALSE.
            if (WindowPtr pParent = FindParent(*pWindow);
                pParent && CallWindow(pParent, WM_SETCURSOR, wParam, lParam))
                *pResult = TRUE;
            else if (LOWORD(lParam) == HTCLIENT && pWindow->m_pClass &&
                     pWindow->m_pClass->m_wc.hCursor)
            {
                SetCursor(pWindow->m_pClass->m_wc.hCursor);
                *pResult = TRUE;
            }
            return true;
        case WM_MOUSEACTIVATE:
            // A nonzero answer from the parent wins. No parent, or a zero answer, gives
            // MA_ACTIVATE.
            if (WindowPtr pParent = FindParent(*pWindow))
                *pResult = CallWindow(pParent, WM_MOUSEACTIVATE, wParam, lParam);
            if (!*pResult)
                *pResult = MA_ACTIVATE;
            return true;
        default:
            return false;
    }
}

} // namespace

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    // An unknown handle answers 0. The groups are tried in order, and the first that claims the
    // message returns its result, which starts at 0.
    WindowPtr pWindow = WindowManager::Get().FindQuietly(hWnd);
    if (!pWindow)
        return 0;
    LRESULT nResult = 0;
    if (OnTextMessage(pWindow, Msg, wParam, lParam, &nResult) ||
        OnPaintMessage(pWindow, Msg, wParam, &nResult) ||
        OnCommandMessage(pWindow, Msg, wParam, lParam, &nResult) ||
        OnMouseMessage(pWindow, Msg, wParam, lParam, &nResult))
        return nResult;
    // Activation by any means other than WA_INACTIVE gives the keyboard focus to the window
    // itself.
    if (Msg == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE)
        SetFocus(hWnd);
    return 0;
}

LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                               LPARAM lParam)
{
    // A null previous procedure answers 0 instead of being called.
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}
