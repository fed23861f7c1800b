// Modal dialog boxes from registered templates, without controls. Dialog units use the base
// units of MS Sans Serif 8 pt at 96 dpi, 6 by 13 pixels (x * 6 / 4, y * 13 / 8, rounded), for
// templates with DS_SETFONT whatever font they name; without it, the system font's 8 by 16.
#include "platform/win32-posix/include/Dialogs.h"

#include "platform/win32-posix/user32/HostInput.h"
#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/include/MessageBox.h"
#include "platform/win32-posix/kernel32/PosixError.h"
#include "platform/win32-posix/user32/Resources.h"
#include "platform/win32-posix/include/SystemMetrics.h"
#include "platform/win32-posix/user32/WindowManager.h"
#include "platform/win32-posix/user32/WindowPlacement.h"

#include <algorithm>
#include <utility>

using namespace quarn::win32;

namespace
{

constexpr int kFontBaseX = 6;
constexpr int kFontBaseY = 13;
constexpr int kSystemBaseX = 8;
constexpr int kSystemBaseY = 16;
constexpr WPARAM kButtonClicked = 0; // BN_CLICKED

// MulDiv's rounding: to the nearest, halves away from zero.
int ScaleRounded(int nValue, int nNumerator, int nDenominator)
{
    const long long nProduct = static_cast<long long>(nValue) * nNumerator;
    const long long nHalf = nDenominator / 2;
    return static_cast<int>(nProduct >= 0 ? (nProduct + nHalf) / nDenominator
                                          : (nProduct - nHalf) / nDenominator);
}

void GetBaseUnits(DWORD dwStyle, int* pnX, int* pnY)
{
    const bool bFont = (dwStyle & DS_SETFONT) != 0;
    *pnX = bFont ? kFontBaseX : kSystemBaseX;
    *pnY = bFont ? kFontBaseY : kSystemBaseY;
}

bool IsDialog(const Window& window)
{
    return window.m_pClass && window.m_pClass->m_strName == kDialogClassName;
}

// The dialog's window rectangle on the screen: the template's position relative to the
// owner's client area (or the screen with DS_ABSALIGN), or centred in the work area.
RECT PlaceDialog(const QuarnDialogResource& dialog, DWORD dwStyle, DWORD dwExStyle, HWND hOwner)
{
    int nBaseX;
    int nBaseY;
    GetBaseUnits(dwStyle, &nBaseX, &nBaseY);
    RECT rc = {0, 0, ScaleRounded(dialog.m_cx, nBaseX, 4), ScaleRounded(dialog.m_cy, nBaseY, 8)};
    AdjustWindowRectEx(&rc, dwStyle, FALSE, dwExStyle);
    const int nWidth = rc.right - rc.left;
    const int nHeight = rc.bottom - rc.top;
    POINT pt = {ScaleRounded(dialog.m_x, nBaseX, 4), ScaleRounded(dialog.m_y, nBaseY, 8)};
    if (dwStyle & DS_CENTER)
    {
        RECT rcWork;
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
        pt.x = rcWork.left + (rcWork.right - rcWork.left - nWidth) / 2;
        pt.y = rcWork.top + (rcWork.bottom - rcWork.top - nHeight) / 2;
    }
    else if (hOwner && !(dwStyle & DS_ABSALIGN))
        ClientToScreen(hOwner, &pt);
    return {pt.x, pt.y, pt.x + nWidth, pt.y + nHeight};
}

// Ends at EndDialog, or at WM_QUIT without it: then the owner stays disabled, as on Windows,
// since only EndDialog enables it again.
INT_PTR RunModalLoop(const WindowPtr& pDialog)
{
    const HWND hDlg = pDialog->m_hWnd;
    while (!pDialog->m_bDialogEnded && IsWindow(hDlg))
    {
        MSG msg;
        const BOOL bResult = GetMessageA(&msg, nullptr, 0, 0);
        if (bResult == 0)
        {
            // The quit message is for the outermost loop: leave it there.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (bResult == -1)
            break;
        if (!IsDialogMessageA(hDlg, &msg))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return pDialog->m_nDialogResult;
}

} // namespace

INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    WindowManager& manager = WindowManager::Get();
    const ULONG_PTR nName = reinterpret_cast<ULONG_PTR>(lpTemplateName);
    const QuarnDialogResource* pTemplate =
        nName <= 0xFFFF ? QuarnFindDialogResource(static_cast<WORD>(nName)) : nullptr;
    if (!pTemplate)
    {
        SetLastError(kErrorResourceNameNotFound);
        return -1;
    }
    HWND hOwner = nullptr;
    if (hWndParent)
    {
        WindowPtr pParent = manager.Find(hWndParent);
        if (!pParent)
            return -1;
        hOwner = manager.GetTopLevel(pParent)->m_hWnd;
    }
    const DWORD dwStyle = pTemplate->m_dwStyle & ~(WS_VISIBLE | WS_CHILD);
    DWORD dwExStyle = pTemplate->m_dwExStyle;
    if (dwStyle & DS_MODALFRAME)
        dwExStyle |= WS_EX_DLGMODALFRAME;
    const RECT rc = PlaceDialog(*pTemplate, dwStyle, dwExStyle, hOwner);

    // The owner is disabled first, so that the dialog's initialisation already runs modal.
    const bool bDisableOwner = hOwner && IsWindowEnabled(hOwner);
    if (bDisableOwner)
        EnableWindow(hOwner, FALSE);
    const HWND hDlg = CreateWindowExA(dwExStyle, WC_DIALOG, pTemplate->m_pszCaption, dwStyle,
                                      rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                                      hOwner, nullptr, hInstance, nullptr);
    WindowPtr pDialog = manager.FindQuietly(hDlg);
    if (!pDialog)
    {
        if (bDisableOwner)
            EnableWindow(hOwner, TRUE);
        return -1;
    }
    pDialog->m_hDisabledOwner = bDisableOwner ? hOwner : nullptr;
    SetWindowLongPtrA(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(lpDialogFunc));
    if (dwStyle & DS_SETFONT)
        SendMessageA(hDlg, WM_SETFONT, 0, FALSE);
    if (IsWindow(hDlg) && SendMessageA(hDlg, WM_INITDIALOG, 0, dwInitParam))
        SetFocus(hDlg);
    if (IsWindow(hDlg) && !pDialog->m_bDialogEnded)
        ShowWindowNow(pDialog, SW_SHOWNORMAL, false);
    const INT_PTR nResult = RunModalLoop(pDialog);
    if (hOwner && IsWindowEnabled(hOwner))
        SetActiveWindow(hOwner);
    if (IsWindow(hDlg))
        DestroyWindow(hDlg);
    return nResult;
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult)
{
    WindowPtr pDialog = WindowManager::Get().Find(hDlg);
    if (!pDialog)
        return FALSE;
    pDialog->m_bDialogEnded = true;
    pDialog->m_nDialogResult = nResult;
    if (const HWND hOwner = std::exchange(pDialog->m_hDisabledOwner, nullptr))
    {
        // Clicks that reached the owner while it was disabled are dropped before it wakes.
        PumpHostEvents();
        EnableWindow(hOwner, TRUE);
    }
    return TRUE;
}

BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg)
{
    WindowManager& manager = WindowManager::Get();
    if (!lpMsg || !manager.FindQuietly(hDlg))
        return FALSE;
    bool bForDialog = false;
    for (WindowPtr pWindow = manager.FindQuietly(lpMsg->hwnd); pWindow && !bForDialog;
         pWindow = pWindow->IsChild() ? manager.FindQuietly(pWindow->m_hParent) : nullptr)
        bForDialog = pWindow->m_hWnd == hDlg;
    if (!bForDialog)
        return FALSE;
    if (lpMsg->message == WM_KEYDOWN && (lpMsg->wParam == VK_ESCAPE || lpMsg->wParam == VK_RETURN))
    {
        const WORD nId = lpMsg->wParam == VK_ESCAPE ? IDCANCEL : IDOK;
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, kButtonClicked), 0);
        return TRUE;
    }
    TranslateMessage(lpMsg);
    DispatchMessageA(lpMsg);
    return TRUE;
}

LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    WindowPtr pDialog = WindowManager::Get().FindQuietly(hDlg);
    if (!pDialog)
        return 0;
    const DLGPROC pfnDialog = IsDialog(*pDialog)
                                  ? reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC))
                                  : nullptr;
    if (pfnDialog)
    {
        SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
        const INT_PTR nResult = pfnDialog(hDlg, Msg, wParam, lParam);
        if (nResult || !IsWindow(hDlg))
        {
            // These answer through the dialog procedure's result; the rest through DWLP_MSGRESULT.
            if (Msg == WM_INITDIALOG || !IsWindow(hDlg))
                return nResult;
            return GetWindowLongPtrA(hDlg, DWLP_MSGRESULT);
        }
    }
    switch (Msg)
    {
        case WM_CLOSE:
            // Closing is cancelling; a dialog that does not handle IDCANCEL stays open.
            PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, kButtonClicked), 0);
            return 0;
        case WM_INITDIALOG:
        case WM_COMMAND:
            return 0;
        default:
            return DefWindowProcA(hDlg, Msg, wParam, lParam);
    }
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect)
{
    WindowPtr pDialog = WindowManager::Get().Find(hDlg);
    if (!pDialog || !lpRect)
        return FALSE;
    int nBaseX;
    int nBaseY;
    GetBaseUnits(pDialog->m_dwStyle, &nBaseX, &nBaseY);
    lpRect->left = ScaleRounded(lpRect->left, nBaseX, 4);
    lpRect->right = ScaleRounded(lpRect->right, nBaseX, 4);
    lpRect->top = ScaleRounded(lpRect->top, nBaseY, 8);
    lpRect->bottom = ScaleRounded(lpRect->bottom, nBaseY, 8);
    return TRUE;
}

LONG WINAPI GetDialogBaseUnits()
{
    return MAKELONG(kSystemBaseX, kSystemBaseY);
}
