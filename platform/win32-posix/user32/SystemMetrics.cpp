// Frame metrics of the classic look at 96 dpi, which AdjustWindowRectEx and the windows' virtual
// frames share: caption 18 pixels plus its 1-pixel line (SM_CYCAPTION 19), fixed (dialog) frame
// 3, sizing frame 4, thin border 1, client edge 2, menu bar 19. Screen sizes come from the
// host's first display; without a display they are 1024 by 768.
#include "platform/win32-posix/include/SystemMetrics.h"

#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/include/Window.h"
#include "platform/win32-posix/user32/WindowManager.h"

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

RECT GetDisplayRect(bool bUsable)
{
    RECT rc = {0, 0, 1024, 768};
    RECT rcDisplay;
    if (WindowManager::Get().InitVideo() && GetHost().m_pfnGetDisplayBounds(bUsable, &rcDisplay))
        rc = rcDisplay;
    return rc;
}

int GetDisplayWidth(bool bUsable)
{
    const RECT rc = GetDisplayRect(bUsable);
    return rc.right - rc.left;
}

int GetDisplayHeight(bool bUsable)
{
    const RECT rc = GetDisplayRect(bUsable);
    return rc.bottom - rc.top;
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
            return GetDisplayWidth(false);
        case SM_CYSCREEN:
            return GetDisplayHeight(false);
        case SM_CXFULLSCREEN:
            return GetDisplayWidth(true);
        case SM_CYFULLSCREEN:
            return GetDisplayHeight(true) - kCaption;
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
    *static_cast<RECT*>(pvParam) = GetDisplayRect(true);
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
