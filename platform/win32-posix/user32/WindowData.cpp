// What a window holds for its program: text, window data (GetWindowLong and the class's extra
// bytes), id, and its relations to other windows.
#include "platform/win32-posix/user32/WindowData.h"

#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/user32/WindowErrors.h"
#include "platform/win32-posix/user32/WindowManager.h"
#include "platform/win32-posix/user32/WindowPlacement.h"

#include <algorithm>
#include <cstring>

using namespace quarn::win32;

namespace
{

// Implements the GetWindowLong/SetWindowLong family, window text, control ids and window
// relations. All four Long calls go through GetOrSetWindowData and ExchangeWindowData with a size
// (LONG or LONG_PTR) and an optional new value; the old value comes back. An index is matched
// first against the named GWL/GWLP fields, then against the pointer fields, and otherwise is
// treated as a byte offset into the window's extra bytes. Text calls go through WM_GETTEXT,
// WM_SETTEXT and WM_GETTEXTLENGTH, so the window procedure owns the text. GetWindow derives
// relations by scanning the manager's window list.
bool ReadWindowData(const Window& window, int nIndex, size_t nSize, LONG_PTR* pValue)
{
    // The offset plus the size must fit in m_extra. With 8 extra bytes, index 4 works for LONG
    // (4+4=8) but fails for LONG_PTR (4+8=12). Negative indexes that are not named fields fail
    // here.
    if (nIndex < 0 || static_cast<size_t>(nIndex) + nSize > window.m_extra.size())
        return false;
    LONG_PTR nValue = 0;
    // A 32-bit value is sign-extended into LONG_PTR.
    if (nSize == sizeof(LONG))
    {
        LONG nLong = 0;
        std::memcpy(&nLong, window.m_extra.data() + nIndex, sizeof nLong);
        nValue = nLong;
    }
    else
        std::memcpy(&nValue, window.m_extra.data() + nIndex, sizeof nValue);
    *pValue = nValue;
    return true;
}

// An unknown window returns 0 without setting an error here. A bad index sets kErrorInvalidIndex
// and returns 0. In both cases a stored 0 looks the same as a failure.
LONG_PTR GetOrSetWindowData(HWND hWnd, int nIndex, size_t nSize, const LONG_PTR* pNew)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow)
        return 0;
    LONG_PTR nOld = 0;
    if (!ExchangeWindowData(pWindow, nIndex, nSize, pNew, &nOld))
    {
        SetLastError(kErrorInvalidIndex);
        return 0;
    }
    return nOld;
}

} // namespace

namespace quarn::win32
{

// Writes the old value to pOld; a null pNew makes this a read only.
bool ExchangeWindowData(const WindowPtr& pWindow, int nIndex, size_t nSize, const LONG_PTR* pNew,
                        LONG_PTR* pOld)
{
    Window& window = *pWindow;
    switch (nIndex)
    {
        // Style values are read through LONG, so only 32 bits come back. Setting the style also
        // reapplies it to the host window, which the extended style does not.
        case GWL_STYLE:
            *pOld = static_cast<LONG>(window.m_dwStyle);
            if (pNew)
            {
                window.m_dwStyle = static_cast<DWORD>(*pNew);
                ApplyHostStyle(window);
            }
            return true;
        case GWL_EXSTYLE:
            *pOld = static_cast<LONG>(window.m_dwExStyle);
            if (pNew)
                window.m_dwExStyle = static_cast<DWORD>(*pNew);
            return true;
        case GWLP_ID:
            *pOld = window.m_nId;
            if (pNew)
                window.m_nId = *pNew;
            return true;
        case GWLP_USERDATA:
            *pOld = window.m_nUserData;
            if (pNew)
                window.m_nUserData = *pNew;
            return true;
        default:
            break;
    }
    // Pointers do not fit the 32-bit calls on a 64-bit host, as on 64-bit Windows.
    if (nSize < sizeof(LONG_PTR) &&
        (nIndex == GWLP_WNDPROC || nIndex == GWLP_HINSTANCE || nIndex == GWLP_HWNDPARENT))
        return false;
    switch (nIndex)
    {
        case GWLP_WNDPROC:
            *pOld = reinterpret_cast<LONG_PTR>(window.m_pfnWndProc);
            if (pNew)
                window.m_pfnWndProc = reinterpret_cast<WNDPROC>(*pNew);
            return true;
        case GWLP_HINSTANCE:
            *pOld = reinterpret_cast<LONG_PTR>(window.m_hInstance);
            if (pNew)
                window.m_hInstance = reinterpret_cast<HINSTANCE>(*pNew);
            return true;
        // Reads the parent of a child window and the owner of a top-level window. A write changes
        // only a top-level window's owner; for a child window it is ignored but still reports
        // success.
        case GWLP_HWNDPARENT:
            *pOld =
                reinterpret_cast<LONG_PTR>(window.IsChild() ? window.m_hParent : window.m_hOwner);
            if (pNew && !window.IsChild())
                window.m_hOwner = reinterpret_cast<HWND>(*pNew);
            return true;
        default:
            break;
    }
    // The old value is read first, so an out-of-range offset fails before anything is written.
    if (!ReadWindowData(window, nIndex, nSize, pOld))
        return false;
    if (pNew)
    {
        // A LONG write stores only the low 32 bits of the new value.
        if (nSize == sizeof(LONG))
        {
            const LONG nLong = static_cast<LONG>(*pNew);
            std::memcpy(window.m_extra.data() + nIndex, &nLong, sizeof nLong);
        }
        else
            std::memcpy(window.m_extra.data() + nIndex, pNew, sizeof(LONG_PTR));
    }
    return true;
}

} // namespace quarn::win32

// A null buffer or a non-positive count returns 0 without sending WM_GETTEXT.
int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow || !lpString || nMaxCount <= 0)
        return 0;
    return static_cast<int>(CallWindow(pWindow, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                       reinterpret_cast<LPARAM>(lpString)));
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow)
        return FALSE;
    // The result is whatever the window procedure returns for WM_SETTEXT.
    return CallWindow(pWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

int WINAPI GetWindowTextLengthA(HWND hWnd)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow)
        return 0;
    return static_cast<int>(CallWindow(pWindow, WM_GETTEXTLENGTH, 0, 0));
}

LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex)
{
    // Passing sizeof(LONG) makes the pointer indexes fail wherever LONG is narrower than LONG_PTR.
    return static_cast<LONG>(GetOrSetWindowData(hWnd, nIndex, sizeof(LONG), nullptr));
}

LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong)
{
    const LONG_PTR nNew = dwNewLong;
    return static_cast<LONG>(GetOrSetWindowData(hWnd, nIndex, sizeof(LONG), &nNew));
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex)
{
    return GetOrSetWindowData(hWnd, nIndex, sizeof(LONG_PTR), nullptr);
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    return GetOrSetWindowData(hWnd, nIndex, sizeof(LONG_PTR), &dwNewLong);
}

// m_nId is truncated to int.
int WINAPI GetDlgCtrlID(HWND hWnd)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    return pWindow ? static_cast<int>(pWindow->m_nId) : 0;
}

HWND WINAPI GetParent(HWND hWnd)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow)
        return nullptr;
    // A child window reports its parent, a popup its owner, and any other top-level window null.
    if (pWindow->IsChild())
        return pWindow->m_hParent;
    // A popup's parent is its owner, as GetParent reports on Windows.
    return (pWindow->m_dwStyle & WS_POPUP) ? pWindow->m_hOwner : nullptr;
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd)
{
    WindowManager& manager = WindowManager::Get();
    WindowPtr pWindow = manager.Find(hWnd);
    if (!pWindow)
        return nullptr;
    if (uCmd == GW_OWNER)
        return pWindow->IsChild() ? nullptr : pWindow->m_hOwner;
    // A copy of the manager's list; each answer below follows its order.
    const std::vector<WindowPtr> windows = manager.GetWindows();
    if (uCmd == GW_CHILD)
    {
        // Returns the first child found in list order, or null.
        for (const WindowPtr& pOther : windows)
        {
            if (pOther->IsChild() && pOther->m_hParent == hWnd)
                return pOther->m_hWnd;
        }
        return nullptr;
    }
    if (uCmd == GW_ENABLEDPOPUP)
    {
        // Returns the first owned window that is visible and enabled, or null; its style is not
        // checked for WS_POPUP.
        for (const WindowPtr& pOther : windows)
        {
            if (pOther->m_hOwner == hWnd && pOther->IsVisible() && pOther->IsEnabled())
                return pOther->m_hWnd;
        }
        return nullptr;
    }
    // Siblings in creation order: children of the same parent, or the top-level windows.
    std::vector<HWND> siblings;
    // Siblings share the same child-ness and the same m_hParent; the desktop window is left out,
    // so asking it for NEXT or PREV returns null.
    for (const WindowPtr& pOther : windows)
    {
        if (!pOther->m_bDesktop && pOther->IsChild() == pWindow->IsChild() &&
            pOther->m_hParent == pWindow->m_hParent)
            siblings.push_back(pOther->m_hWnd);
    }
    // With siblings A, B and C, NEXT of C and PREV of A both return null.
    auto it = std::find(siblings.begin(), siblings.end(), hWnd);
    switch (uCmd)
    {
        case GW_HWNDFIRST:
            return siblings.empty() ? nullptr : siblings.front();
        case GW_HWNDLAST:
            return siblings.empty() ? nullptr : siblings.back();
        case GW_HWNDNEXT:
            return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : *(it + 1);
        case GW_HWNDPREV:
            return (it == siblings.end() || it == siblings.begin()) ? nullptr : *(it - 1);
        default:
            // Any unlisted command returns null and sets an invalid-parameter error.
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

HWND WINAPI GetDesktopWindow()
{
    return WindowManager::Get().GetDesktop();
}
