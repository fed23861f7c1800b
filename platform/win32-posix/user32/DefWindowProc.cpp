// The default window procedure: text, painting and erasing with the class background, the
// close chain (Alt+F4, SC_CLOSE, WM_CLOSE, DestroyWindow), hit testing, the class cursor and
// focus on activation.
#include "platform/win32-posix/include/Window.h"

#include "platform/win32-posix/include/Cursors.h"
#include "platform/win32-posix/include/Gdi.h"
#include "platform/win32-posix/include/MessageQueue.h"
#include "platform/win32-posix/include/Painting.h"
#include "platform/win32-posix/user32/WindowManager.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

using namespace quarn::win32;

namespace
{

void SetText(Window& window, LPCSTR lpszText)
{
    window.m_strText = lpszText ? lpszText : "";
    if (window.m_pSdlWindow)
        SDL_SetWindowTitle(window.m_pSdlWindow.get(), window.m_strText.c_str());
}

LRESULT EraseBackground(const WindowPtr& pWindow, HDC hdc)
{
    COLORREF color;
    if (!pWindow->m_pClass || !GetBackgroundColor(pWindow->m_pClass->m_wc.hbrBackground, &color))
        return 0;
    QuarnSurface* pSurface = QuarnGetDCSurface(hdc);
    if (!pSurface)
        return 0;
    RECT rc = {0, 0, pSurface->width, pSurface->height};
    if (!pWindow->m_bEraseAll)
    {
        rc.left = std::max(rc.left, pWindow->m_rcErase.left);
        rc.top = std::max(rc.top, pWindow->m_rcErase.top);
        rc.right = std::min(rc.right, pWindow->m_rcErase.right);
        rc.bottom = std::min(rc.bottom, pWindow->m_rcErase.bottom);
    }
    if (rc.left >= rc.right || rc.top >= rc.bottom || !pSurface->topRow)
        return 1;
    const uint32_t uXrgb = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        for (int x = rc.left; x < rc.right; ++x)
            pSurface->Put(x, y, uXrgb);
    }
    if (pSurface->onDrawn)
        pSurface->onDrawn(rc);
    return 1;
}

LRESULT HitTest(const WindowPtr& pWindow, LPARAM lParam)
{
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
    if ((pWindow->m_dwStyle & WS_CAPTION) == WS_CAPTION && ptClient.y < 0)
        return HTCAPTION;
    return HTNOWHERE;
}

} // namespace

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    WindowManager& manager = WindowManager::Get();
    WindowPtr pWindow = manager.FindQuietly(hWnd);
    if (!pWindow)
        return 0;
    switch (Msg)
    {
        case WM_NCCREATE:
            if (lParam)
                SetText(*pWindow, reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpszName);
            return TRUE;
        case WM_SETTEXT:
            SetText(*pWindow, reinterpret_cast<LPCSTR>(lParam));
            return TRUE;
        case WM_GETTEXT:
        {
            char* pszBuffer = reinterpret_cast<char*>(lParam);
            if (!pszBuffer || wParam == 0)
                return 0;
            const size_t nCopied =
                std::min(pWindow->m_strText.size(), static_cast<size_t>(wParam) - 1);
            std::memcpy(pszBuffer, pWindow->m_strText.data(), nCopied);
            pszBuffer[nCopied] = '\0';
            return static_cast<LRESULT>(nCopied);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(pWindow->m_strText.size());
        case WM_PAINT:
        {
            PAINTSTRUCT ps;
            if (BeginPaint(hWnd, &ps))
                EndPaint(hWnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return EraseBackground(pWindow, reinterpret_cast<HDC>(wParam));
        case WM_CLOSE:
            DestroyWindow(hWnd);
            return 0;
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0)
            {
                case SC_CLOSE:
                    return SendMessageA(hWnd, WM_CLOSE, 0, 0);
                case SC_MINIMIZE:
                    ShowWindow(hWnd, SW_MINIMIZE);
                    return 0;
                case SC_MAXIMIZE:
                    ShowWindow(hWnd, SW_SHOWMAXIMIZED);
                    return 0;
                case SC_RESTORE:
                    ShowWindow(hWnd, SW_RESTORE);
                    return 0;
                default:
                    return 0;
            }
        case WM_SYSKEYDOWN:
            // Alt+F4 closes the top-level window even where no window manager does it.
            if (wParam == VK_F4 && (lParam & (1L << 29)))
            {
                WindowPtr pTop = manager.GetTopLevel(pWindow);
                PostMessageA(pTop->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return 0;
        case WM_NCHITTEST:
            return HitTest(pWindow, lParam);
        case WM_SETCURSOR:
            if (pWindow->IsChild())
            {
                if (WindowPtr pParent = manager.FindQuietly(pWindow->m_hParent))
                {
                    if (CallWindow(pParent, WM_SETCURSOR, wParam, lParam))
                        return TRUE;
                }
            }
            if (LOWORD(lParam) == HTCLIENT && pWindow->m_pClass && pWindow->m_pClass->m_wc.hCursor)
            {
                SetCursor(pWindow->m_pClass->m_wc.hCursor);
                return TRUE;
            }
            return FALSE;
        case WM_MOUSEACTIVATE:
            if (pWindow->IsChild())
            {
                if (WindowPtr pParent = manager.FindQuietly(pWindow->m_hParent))
                {
                    if (const LRESULT nResult =
                            CallWindow(pParent, WM_MOUSEACTIVATE, wParam, lParam))
                        return nResult;
                }
            }
            return MA_ACTIVATE;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE)
                SetFocus(hWnd);
            return 0;
        default:
            return 0;
    }
}

LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                               LPARAM lParam)
{
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}
