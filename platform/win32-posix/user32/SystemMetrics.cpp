// Frame metrics of the classic look at 96 dpi, which AdjustWindowRectEx and the windows' virtual
// frames share: caption 18 pixels plus its 1-pixel line (SM_CYCAPTION 19), fixed (dialog) frame
// 3, sizing frame 4, thin border 1, client edge 2, menu bar 19. Screen sizes come from SDL2's
// first display; without a display they are 1024 by 768.
#include "platform/win32-posix/include/SystemMetrics.h"

#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/include/Window.h"
#include "platform/win32-posix/user32/WindowManager.h"

#include <SDL.h>

using namespace quarn::win32;

namespace
{

constexpr int kCaption = 19;
constexpr int kSmallCaption = 16;
constexpr int kBorder = 1;
constexpr int kDialogFrame = 3;
constexpr int kSizingFrame = 4;
constexpr int kEdge = 2;
constexpr int kMenu = 19;

SDL_Rect GetDisplayRect(bool bUsable)
{
    SDL_Rect rc = {0, 0, 1024, 768};
    if (!WindowManager::Get().InitVideo())
        return rc;
    SDL_Rect rcDisplay;
    const int nResult =
        bUsable ? SDL_GetDisplayUsableBounds(0, &rcDisplay) : SDL_GetDisplayBounds(0, &rcDisplay);
    if (nResult == 0 && rcDisplay.w > 0 && rcDisplay.h > 0)
        rc = rcDisplay;
    return rc;
}

// The classic scheme's system colours, by COLOR_ index.
const COLORREF g_sysColors[] = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128),
    RGB(212, 208, 200), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(0, 0, 0),       RGB(255, 255, 255), RGB(212, 208, 200), RGB(212, 208, 200),
    RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255), RGB(212, 208, 200),
    RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255),
};

} // namespace

int WINAPI GetSystemMetrics(int nIndex)
{
    switch (nIndex)
    {
        case SM_CXSCREEN:
            return GetDisplayRect(false).w;
        case SM_CYSCREEN:
            return GetDisplayRect(false).h;
        case SM_CXFULLSCREEN:
            return GetDisplayRect(true).w;
        case SM_CYFULLSCREEN:
            return GetDisplayRect(true).h - kCaption;
        case SM_CYCAPTION:
            return kCaption;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return kBorder;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return kDialogFrame;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return kSizingFrame;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return kEdge;
        case SM_CYMENU:
            return kMenu;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CYSMCAPTION:
            return kSmallCaption;
        default:
            return 0;
    }
}

BOOL WINAPI SystemParametersInfoA(UINT uiAction, UINT, PVOID pvParam, UINT)
{
    if (uiAction != SPI_GETWORKAREA || !pvParam)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const SDL_Rect rc = GetDisplayRect(true);
    *static_cast<RECT*>(pvParam) = {rc.x, rc.y, rc.x + rc.w, rc.y + rc.h};
    return TRUE;
}

BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle)
{
    if (!lpRect)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // One frame of the three, the widest that the style asks for; the sizing frame's 4
    // pixels already hold the border.
    int nFrame = 0;
    if (dwStyle & WS_THICKFRAME)
        nFrame = kSizingFrame;
    else if ((dwStyle & WS_DLGFRAME) || (dwExStyle & WS_EX_DLGMODALFRAME))
        nFrame = kDialogFrame;
    else if (dwStyle & WS_BORDER)
        nFrame = kBorder;
    if (dwExStyle & WS_EX_CLIENTEDGE)
        nFrame += kEdge;
    if (dwExStyle & WS_EX_STATICEDGE)
        nFrame += kBorder;
    lpRect->left -= nFrame;
    lpRect->top -= nFrame;
    lpRect->right += nFrame;
    lpRect->bottom += nFrame;
    if ((dwStyle & WS_CAPTION) == WS_CAPTION)
        lpRect->top -= (dwExStyle & WS_EX_TOOLWINDOW) ? kSmallCaption : kCaption;
    if (bMenu)
        lpRect->top -= kMenu;
    return TRUE;
}

DWORD WINAPI GetSysColor(int nIndex)
{
    const int nCount = static_cast<int>(sizeof(g_sysColors) / sizeof(g_sysColors[0]));
    return nIndex >= 0 && nIndex < nCount ? g_sysColors[nIndex] : 0;
}

BOOL WINAPI MessageBeep(UINT)
{
    // No sound device is assumed; the beep is accepted and silent.
    return TRUE;
}
