// Windows: creation and destruction with Windows's message order, position and size with a
// virtual frame (the SDL window is the client area), visibility, text, window data, relations,
// enabling, activation, focus and capture. Menus are not drawn: a menu handle of a top-level
// window takes no room.
#include "platform/win32-posix/include/Window.h"

#include "platform/win32-posix/include/Gdi.h"
#include "platform/win32-posix/include/Icons.h"
#include "platform/win32-posix/user32/IconImage.h"
#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/include/Painting.h"
#include "platform/win32-posix/include/SystemMetrics.h"
#include "platform/win32-posix/user32/WindowManager.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

using namespace quarn::win32;

namespace
{

// Runs AdjustWindowRectEx on an empty rectangle to get the frame thickness on each side. The menu
// flag is FALSE because menus take no room. WS_CAPTION|WS_THICKFRAME gives {-4,-23,4,4}: a 4-pixel
// frame plus a 19-pixel caption at the top.
RECT GetFrameInsets(DWORD dwStyle, DWORD dwExStyle)
{
    RECT rc = {0, 0, 0, 0};
    AdjustWindowRectEx(&rc, dwStyle, FALSE, dwExStyle);
    return rc; // left and top negative
}

// Subtracts the insets. A window at {0,0,200,100} with the frame above has its client area at
// {4,23,196,96}. A window smaller than its frame gets an empty client area at the client's
// top-left corner instead of a negative size.
RECT GetClientFromWindowRect(const RECT& rcWindow, DWORD dwStyle, DWORD dwExStyle)
{
    const RECT rcInsets = GetFrameInsets(dwStyle, dwExStyle);
    RECT rc = {rcWindow.left - rcInsets.left, rcWindow.top - rcInsets.top,
               rcWindow.right - rcInsets.right, rcWindow.bottom - rcInsets.bottom};
    rc.right = std::max(rc.right, rc.left);
    rc.bottom = std::max(rc.bottom, rc.top);
    return rc;
}

// Child windows have no SDL window and are left untouched. The bordered test matches the one in
// CreateSdlWindow: only a full caption keeps the host's frame.
void ApplySdlStyle(Window& window)
{
    SDL_Window* pSdl = window.m_pSdlWindow.get();
    if (!pSdl)
        return;
    SDL_SetWindowResizable(pSdl, (window.m_dwStyle & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowBordered(pSdl,
                          (window.m_dwStyle & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
}

// The SDL window is created hidden at the client rectangle and is shown later by ShowWindowNow. It
// is made modal for its owner's SDL window and takes the class icon. The function fails when video
// cannot start or SDL refuses the window.
bool CreateSdlWindow(Window& window)
{
    WindowManager& manager = WindowManager::Get();
    if (!manager.InitVideo())
        return false;
    Uint32 uFlags = SDL_WINDOW_HIDDEN;
    if (window.m_dwStyle & WS_THICKFRAME)
        uFlags |= SDL_WINDOW_RESIZABLE;
    if ((window.m_dwStyle & WS_CAPTION) != WS_CAPTION)
        uFlags |= SDL_WINDOW_BORDERLESS;
    if (window.m_dwExStyle & WS_EX_TOPMOST)
        uFlags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (window.m_dwExStyle & WS_EX_TOOLWINDOW)
        uFlags |= SDL_WINDOW_SKIP_TASKBAR;
    // SDL refuses empty windows; the client surface keeps the true size.
    window.m_pSdlWindow.reset(SDL_CreateWindow("", window.m_rcClient.left, window.m_rcClient.top,
                                               std::max(1, window.ClientWidth()),
                                               std::max(1, window.ClientHeight()), uFlags));
    if (!window.m_pSdlWindow)
        return false;
    if (WindowPtr pOwner = manager.FindQuietly(window.m_hOwner))
    {
        if (pOwner->m_pSdlWindow)
            SDL_SetWindowModalFor(window.m_pSdlWindow.get(), pOwner->m_pSdlWindow.get());
    }
    if (const IconImage* pIcon = FindIconImage(window.m_pClass->m_wc.hIcon))
        SetSdlWindowIcon(window.m_pSdlWindow.get(), *pIcon);
    return true;
}

void SendSizeAndMove(const WindowPtr& pWindow)
{
    // Sent once after a successful WM_CREATE so the window procedure learns its first size and
    // position; the size kind is always SIZE_RESTORED.
    CallWindow(pWindow, WM_SIZE, SIZE_RESTORED,
               MAKELPARAM(pWindow->ClientWidth(), pWindow->ClientHeight()));
    CallWindow(pWindow, WM_MOVE, 0, MAKELPARAM(pWindow->m_rcClient.left, pWindow->m_rcClient.top));
}

// The part of a grown client area that has never been drawn, or all of it for classes that
// redraw on resize.
void InvalidateAfterResize(Window& window, int nOldWidth, int nOldHeight)
{
    // Going from 100x50 to 150x80 without CS_HREDRAW or CS_VREDRAW invalidates {100,0,150,80} and
    // {0,50,150,80}, and the corner is covered by both. Shrinking invalidates nothing.
    const int nWidth = window.ClientWidth();
    const int nHeight = window.ClientHeight();
    const UINT uClassStyle = window.m_pClass ? window.m_pClass->m_wc.style : 0;
    if ((uClassStyle & (CS_HREDRAW | CS_VREDRAW)) && (nWidth != nOldWidth || nHeight != nOldHeight))
    {
        InvalidateClient(window, nullptr, true);
        return;
    }
    if (nWidth > nOldWidth)
    {
        const RECT rc = {nOldWidth, 0, nWidth, nHeight};
        InvalidateClient(window, &rc, true);
    }
    if (nHeight > nOldHeight)
    {
        const RECT rc = {0, nOldHeight, nWidth, nHeight};
        InvalidateClient(window, &rc, true);
    }
}

bool IsActivatingShow(int nCmdShow)
{
    // The commands listed here leave the active window alone; every other command activates a
    // top-level window once it is shown.
    switch (nCmdShow)
    {
        case SW_SHOWNOACTIVATE:
        case SW_SHOWNA:
        case SW_SHOWMINNOACTIVE:
        case SW_MINIMIZE:
        case SW_HIDE:
            return false;
        default:
            return true;
    }
}

// Declared ahead because DestroyRelatives and DestroyWindowNow call each other; the recursive
// calls rely on the default bCreated.
void DestroyWindowNow(const WindowPtr& pWindow, bool bCreated = true);

// bOwned picks the owner link or the parent link. Windows already flagged m_bDestroying are
// skipped, so a window torn down further up the recursion is not destroyed twice.
void DestroyRelatives(HWND hWnd, bool bOwned)
{
    for (const WindowPtr& pOther : WindowManager::Get().GetWindows())
    {
        if ((bOwned ? pOther->m_hOwner : pOther->m_hParent) == hWnd && !pOther->m_bDestroying)
            DestroyWindowNow(pOther);
    }
}

// A window whose creation was refused gets WM_NCDESTROY alone, as on Windows: it never saw
// the end of WM_CREATE, so there is nothing for a WM_DESTROY handler to undo.
void DestroyWindowNow(const WindowPtr& pWindow, bool bCreated)
{
    WindowManager& manager = WindowManager::Get();
    const HWND hWnd = pWindow->m_hWnd;
    // The flag is set first so that DestroyWindow and DestroyRelatives, reached again from
    // handlers during teardown, leave this window alone. Hiding sends no WM_SHOWWINDOW.
    pWindow->m_bDestroying = true;
    if (pWindow->IsVisible())
    {
        pWindow->m_dwStyle &= ~WS_VISIBLE;
        if (pWindow->m_pSdlWindow)
            SDL_HideWindow(pWindow->m_pSdlWindow.get());
    }
    // Owned windows go before this window's WM_DESTROY. Activation then passes to the owner if it
    // still exists, or to no window.
    DestroyRelatives(hWnd, true);
    if (manager.m_hActive == hWnd)
        ActivateWindow(manager.FindQuietly(pWindow->m_hOwner) ? pWindow->m_hOwner : nullptr, true);
    if (manager.m_hCapture == hWnd)
        ReleaseCapture();

    // WM_DESTROY reaches this window before its children are destroyed, so a parent's handler can
    // still use its children.
    if (bCreated)
        CallWindow(pWindow, WM_DESTROY, 0, 0);
    DestroyRelatives(hWnd, false);
    // The focus is cleared silently, without WM_KILLFOCUS. Timers and queued messages for the
    // handle are removed, so nothing reaches it after WM_NCDESTROY.
    if (manager.m_hFocus == hWnd)
        manager.m_hFocus = nullptr;
    manager.m_timers.erase(std::remove_if(manager.m_timers.begin(), manager.m_timers.end(),
                                          [hWnd](const Timer& timer)
                                          { return timer.m_hWnd == hWnd; }),
                           manager.m_timers.end());
    manager.m_queue.erase(std::remove_if(manager.m_queue.begin(), manager.m_queue.end(),
                                         [hWnd](const MSG& msg) { return msg.hwnd == hWnd; }),
                          manager.m_queue.end());
    CallWindow(pWindow, WM_NCDESTROY, 0, 0);

    // The device contexts are deleted, and the drawing callback, which holds a raw pointer to this
    // window, is dropped before the pixels and the SDL window are released.
    for (HDC hdc : pWindow->m_dcs)
        DeleteDC(hdc);
    pWindow->m_dcs.clear();
    pWindow->m_surface.onDrawn = nullptr;
    pWindow->m_pPixels.reset();
    pWindow->m_surface = QuarnSurface();
    pWindow->m_pSdlWindow.reset();
    // Balances the increment made in CreateWindowExA. After RemoveWindow the handle no longer
    // resolves, although pWindow still keeps the object alive for the caller.
    if (pWindow->m_pClass)
        --pWindow->m_pClass->m_nWindows;
    manager.RemoveWindow(hWnd);
}

// Applies a new window rectangle; sends WM_SIZE and WM_MOVE for what changed.
void PlaceWindow(const WindowPtr& pWindow, const RECT& rcWindow, bool bFrameChanged)
{
    // The client rectangle is derived from the new window rectangle with the current styles. Then
    // come the SDL size and position, the surface, the invalidation, WM_SIZE and WM_MOVE, each
    // step only when its part changed. Going from {10,10,210,110} to {10,10,250,110} resizes
    // without any WM_MOVE.
    const RECT rcOldClient = pWindow->m_rcClient;
    const int nOldWidth = pWindow->ClientWidth();
    const int nOldHeight = pWindow->ClientHeight();
    pWindow->m_rcWindow = rcWindow;
    pWindow->m_rcClient =
        GetClientFromWindowRect(rcWindow, pWindow->m_dwStyle, pWindow->m_dwExStyle);
    const bool bSized =
        pWindow->ClientWidth() != nOldWidth || pWindow->ClientHeight() != nOldHeight;
    const bool bMoved =
        pWindow->m_rcClient.left != rcOldClient.left || pWindow->m_rcClient.top != rcOldClient.top;
    // SDL sizes are clamped to 1 pixel, while the records keep the true size. The SDL move comes
    // back later as an event with the same position, and TranslateWindowEvent skips it.
    if (SDL_Window* pSdl = pWindow->m_pSdlWindow.get())
    {
        if (bFrameChanged)
            ApplySdlStyle(*pWindow);
        if (bSized)
            SDL_SetWindowSize(pSdl, std::max(1, pWindow->ClientWidth()),
                              std::max(1, pWindow->ClientHeight()));
        if (bMoved)
            SDL_SetWindowPosition(pSdl, pWindow->m_rcClient.left, pWindow->m_rcClient.top);
    }
    if (bSized)
    {
        WindowManager::Get().ResizeSurface(*pWindow);
        InvalidateAfterResize(*pWindow, nOldWidth, nOldHeight);
        CallWindow(pWindow, WM_SIZE, SIZE_RESTORED,
                   MAKELPARAM(pWindow->ClientWidth(), pWindow->ClientHeight()));
    }
    if (bMoved)
        CallWindow(pWindow, WM_MOVE, 0,
                   MAKELPARAM(pWindow->m_rcClient.left, pWindow->m_rcClient.top));
}

bool IsInsideWindow(const WindowManager& manager, HWND hWnd, HWND hAncestor)
{
    // Follows parent links only while the window is a child, so the walk stops at the top-level
    // window. An owned popup does not count as inside its owner.
    for (WindowPtr pWindow = manager.FindQuietly(hWnd); pWindow;
         pWindow = pWindow->IsChild() ? manager.FindQuietly(pWindow->m_hParent) : nullptr)
    {
        if (pWindow->m_hWnd == hAncestor)
            return true;
    }
    return false;
}

bool ReadWindowData(const Window& window, int nIndex, size_t nSize, LONG_PTR* pValue)
{
    // Extra bytes are bounded by the class's cbWndExtra. With 8 bytes, index 4 read as a LONG
    // fits, but read as an 8-byte LONG_PTR it fails.
    if (nIndex < 0 || static_cast<size_t>(nIndex) + nSize > window.m_extra.size())
        return false;
    LONG_PTR nValue = 0;
    // memcpy allows unaligned indexes. A LONG read is sign-extended into the LONG_PTR result.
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

// Reads or replaces one item of window data; returns false for an unknown index.
bool ExchangeWindowData(const WindowPtr& pWindow, int nIndex, size_t nSize, const LONG_PTR* pNew,
                        LONG_PTR* pOld)
{
    // The fixed indexes are handled first. The pointer-sized indexes come next and are refused to
    // the 32-bit calls. Any other index is treated as an offset into the extra bytes.
    Window& window = *pWindow;
    switch (nIndex)
    {
        case GWL_STYLE:
            *pOld = static_cast<LONG>(window.m_dwStyle);
            if (pNew)
            {
                window.m_dwStyle = static_cast<DWORD>(*pNew);
                // Updates the SDL window's resizable and bordered flags at once. The recorded
                // rectangles are not recomputed here.
                ApplySdlStyle(window);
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
    // Reached only by the pointer-sized calls or on a host where LONG and LONG_PTR have the same
    // size.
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
        case GWLP_HWNDPARENT:
            *pOld =
                reinterpret_cast<LONG_PTR>(window.IsChild() ? window.m_hParent : window.m_hOwner);
            if (pNew && !window.IsChild())
                window.m_hOwner = reinterpret_cast<HWND>(*pNew);
            return true;
        default:
            break;
    }
    // Every index not handled above, including negative ones, goes through the bounds check. The
    // write uses the same size as the call: SetWindowLongA writes 4 bytes.
    if (!ReadWindowData(window, nIndex, nSize, pOld))
        return false;
    if (pNew)
    {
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

// Returns the previous value. It returns 0 for an unknown window and 0 with kErrorInvalidIndex for
// a bad index, so a stored zero can only be told apart from a failure through GetLastError.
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

// Returns the previous visibility. On a startup show, the first plain show of a top-level window
// is replaced once by m_nStartupShow, which is then set to -1 so it is used up. Hiding an already
// hidden window sends nothing and returns false.
bool ShowWindowNow(const WindowPtr& pWindow, int nCmdShow, bool bStartup)
{
    WindowManager& manager = WindowManager::Get();
    const bool bWasVisible = pWindow->IsVisible();
    if (bStartup && !pWindow->IsChild() && manager.m_nStartupShow >= 0 &&
        (nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_SHOW || nCmdShow == SW_SHOWDEFAULT))
    {
        nCmdShow = manager.m_nStartupShow;
        manager.m_nStartupShow = -1;
    }
    if (nCmdShow == SW_SHOWDEFAULT)
        nCmdShow = SW_SHOWNORMAL;
    SDL_Window* pSdl = pWindow->m_pSdlWindow.get();
    if (nCmdShow == SW_HIDE)
    {
        if (!bWasVisible)
            return false;
        // WM_SHOWWINDOW goes out before the style changes. Hiding the active window passes
        // activation to its owner if that owner exists.
        CallWindow(pWindow, WM_SHOWWINDOW, FALSE, 0);
        pWindow->m_dwStyle &= ~WS_VISIBLE;
        if (pSdl)
            SDL_HideWindow(pSdl);
        if (manager.m_hActive == pWindow->m_hWnd)
            ActivateWindow(manager.FindQuietly(pWindow->m_hOwner) ? pWindow->m_hOwner : nullptr,
                           true);
        return true;
    }
    if (!bWasVisible)
    {
        CallWindow(pWindow, WM_SHOWWINDOW, TRUE, 0);
        // The WM_SHOWWINDOW handler may have destroyed the window, in which case nothing more is
        // done.
        if (!manager.FindQuietly(pWindow->m_hWnd))
            return false;
        pWindow->m_dwStyle |= WS_VISIBLE;
        if (pSdl)
            SDL_ShowWindow(pSdl);
        InvalidateClient(*pWindow, nullptr, true);
    }
    if (pSdl)
    {
        // The maximise, minimise and restore commands only change the SDL window; a child, which
        // has none, only becomes visible.
        switch (nCmdShow)
        {
            case SW_SHOWMAXIMIZED:
                SDL_MaximizeWindow(pSdl);
                break;
            case SW_SHOWMINIMIZED:
            case SW_MINIMIZE:
            case SW_SHOWMINNOACTIVE:
                SDL_MinimizeWindow(pSdl);
                break;
            case SW_RESTORE:
            case SW_SHOWNORMAL:
                if (SDL_GetWindowFlags(pSdl) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
                    SDL_RestoreWindow(pSdl);
                break;
            default:
                break;
        }
    }
    // Commands such as SW_SHOWNA and SW_SHOWNOACTIVATE leave the current active window as it is;
    // children are never activated.
    if (!pWindow->IsChild() && IsActivatingShow(nCmdShow))
        ActivateWindow(pWindow->m_hWnd, true);
    return bWasVisible;
}

// Activates the top-level ancestor of hWnd; a null or unknown handle deactivates every window.
// m_hActive changes before any message, so the handlers see the new state. The old window gets
// WA_INACTIVE with the new handle and loses the focus held inside it.
void ActivateWindow(HWND hWnd, bool bRaise)
{
    WindowManager& manager = WindowManager::Get();
    WindowPtr pNew = manager.FindQuietly(hWnd);
    if (pNew)
        pNew = manager.GetTopLevel(pNew);
    const HWND hNew = pNew ? pNew->m_hWnd : nullptr;
    const HWND hOld = manager.m_hActive;
    if (hNew == hOld)
        return;
    manager.m_hActive = hNew;
    if (WindowPtr pOld = manager.FindQuietly(hOld))
    {
        CallWindow(pOld, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hNew));
        if (IsInsideWindow(manager, manager.m_hFocus, hOld))
            SetFocus(nullptr);
    }
    // Re-checked because the old window's WM_ACTIVATE handler may have activated some other
    // window; in that case the new window gets no message.
    if (pNew && manager.m_hActive == hNew)
    {
        if (bRaise && pNew->m_pSdlWindow && pNew->IsVisible())
            SDL_RaiseWindow(pNew->m_pSdlWindow.get());
        CallWindow(pNew, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(hOld));
    }
}

} // namespace quarn::win32

// Flow: find the class and parent, adjust the styles, place the window, create the SDL window and
// surface, publish the handle, send WM_NCCREATE and WM_CREATE, then WM_SIZE and WM_MOVE, and show
// the window last. After each message the handle is looked up again, because a handler may have
// destroyed the window.
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                            int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                            HINSTANCE hInstance, LPVOID lpParam)
{
    WindowManager& manager = WindowManager::Get();
    std::shared_ptr<WindowClass> pClass = manager.FindClass(lpClassName);
    if (!pClass)
    {
        SetLastError(kErrorCannotFindWndClass);
        return nullptr;
    }
    WindowPtr pParent;
    if (hWndParent)
    {
        pParent = manager.Find(hWndParent);
        if (!pParent)
            return nullptr;
    }
    else if (dwStyle & WS_CHILD)
    {
        SetLastError(kErrorTlwWithWsChild);
        return nullptr;
    }

    auto pWindow = std::make_shared<Window>();
    pWindow->m_pClass = pClass;
    pWindow->m_pfnWndProc = pClass->m_wc.lpfnWndProc;
    pWindow->m_hInstance = hInstance;
    // The class's cbWndExtra bytes, all zero at the start.
    pWindow->m_extra.assign(static_cast<size_t>(pClass->m_wc.cbWndExtra), 0);
    // Windows's own adjustments: top-level windows clip their siblings, overlapped ones always
    // have a caption, and a dialog or sizing frame brings the raised window edge.
    DWORD dwWindowStyle = dwStyle & ~WS_VISIBLE;
    if (!(dwStyle & WS_CHILD))
    {
        dwWindowStyle |= WS_CLIPSIBLINGS;
        if (!(dwStyle & WS_POPUP))
            dwWindowStyle |= WS_CAPTION;
    }
    DWORD dwWindowExStyle = dwExStyle;
    if ((dwExStyle & WS_EX_DLGMODALFRAME) ||
        (!(dwExStyle & WS_EX_STATICEDGE) && (dwWindowStyle & (WS_DLGFRAME | WS_THICKFRAME))))
        dwWindowExStyle |= WS_EX_WINDOWEDGE;
    else
        dwWindowExStyle &= ~WS_EX_WINDOWEDGE;
    // WS_VISIBLE has been taken out, so the window starts hidden and becomes visible only through
    // ShowWindowNow at the end, after WM_CREATE.
    pWindow->m_dwStyle = dwWindowStyle;
    pWindow->m_dwExStyle = dwWindowExStyle;
    // A child takes hMenu as its id. A top-level window created with a parent is owned by that
    // parent's top-level window. A menu handle given to a top-level window is not stored here.
    if (dwStyle & WS_CHILD)
    {
        pWindow->m_hParent = pParent->m_hWnd;
        pWindow->m_nId = reinterpret_cast<LONG_PTR>(hMenu);
    }
    else if (pParent)
        pWindow->m_hOwner = manager.GetTopLevel(pParent)->m_hWnd;

    // Default placement for overlapped windows: a cascade position and three quarters of the
    // work area; other windows get nothing for CW_USEDEFAULT.
    const bool bOverlapped = !(dwStyle & (WS_POPUP | WS_CHILD));
    if (X == CW_USEDEFAULT)
    {
        // CW_USEDEFAULT for X sets Y as well, so any Y passed in is ignored.
        X = Y = bOverlapped ? 26 : 0;
    }
    if (nWidth == CW_USEDEFAULT)
    {
        // CW_USEDEFAULT for the width sets the height too. A 1024x768 work area gives an
        // overlapped window of 768x576, and other kinds of window get 0x0.
        nWidth = nHeight = 0;
        RECT rcWork;
        if (bOverlapped && SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0))
        {
            nWidth = (rcWork.right - rcWork.left) * 3 / 4;
            nHeight = (rcWork.bottom - rcWork.top) * 3 / 4;
        }
    }
    nWidth = std::max(0, nWidth);
    nHeight = std::max(0, nHeight);
    pWindow->m_rcWindow = {X, Y, X + nWidth, Y + nHeight};
    pWindow->m_rcClient =
        GetClientFromWindowRect(pWindow->m_rcWindow, pWindow->m_dwStyle, pWindow->m_dwExStyle);

    // Only top-level windows get an SDL window, and a failure returns before any handle exists.
    if (!pWindow->IsChild() && !CreateSdlWindow(*pWindow))
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    manager.ResizeSurface(*pWindow);
    Window* pRaw = pWindow.get();
    // The present callback holds a raw pointer, which stays valid until DestroyWindowNow clears
    // it.
    pWindow->m_surface.onDrawn = [pRaw](const RECT& rc)
    { WindowManager::Get().Present(*pRaw, rc); };
    ++pClass->m_nWindows;
    // From here on the handle resolves, so every failure below goes through DestroyWindowNow.
    const HWND hWnd = manager.AddWindow(pWindow);

    // The structure carries the caller's own style and size, not the adjusted style or the clamped
    // size.
    CREATESTRUCTA cs;
    cs.lpCreateParams = lpParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = hWndParent;
    cs.cy = nHeight;
    cs.cx = nWidth;
    cs.y = Y;
    cs.x = X;
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpWindowName;
    cs.lpszClass = lpClassName;
    cs.dwExStyle = dwExStyle;
    const LPARAM lCreate = reinterpret_cast<LPARAM>(&cs);
    // Returning zero from WM_NCCREATE refuses creation, and the window then gets WM_NCDESTROY
    // alone.
    if (!CallWindow(pWindow, WM_NCCREATE, 0, lCreate))
    {
        if (manager.FindQuietly(hWnd))
            DestroyWindowNow(pWindow, false);
        return nullptr;
    }
    if (!manager.FindQuietly(hWnd))
        return nullptr;
    // A return of -1 from WM_CREATE also refuses creation, and again no WM_DESTROY is sent.
    if (CallWindow(pWindow, WM_CREATE, 0, lCreate) == -1)
    {
        if (manager.FindQuietly(hWnd))
            DestroyWindowNow(pWindow, false);
        return nullptr;
    }
    if (!manager.FindQuietly(hWnd))
        return nullptr;
    SendSizeAndMove(pWindow);
    // WS_MAXIMIZE becomes SW_SHOWMAXIMIZED. As a startup show, it can be replaced by the startup
    // command.
    if ((dwStyle & WS_VISIBLE) && manager.FindQuietly(hWnd))
        ShowWindowNow(pWindow, (dwStyle & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW, true);
    return manager.FindQuietly(hWnd) ? hWnd : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hWnd)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow)
        return FALSE;
    if (pWindow->m_bDesktop)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // A call made while the window is already being torn down, for example from its own WM_DESTROY
    // handler, changes nothing and still returns TRUE.
    if (!pWindow->m_bDestroying)
        DestroyWindowNow(pWindow);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd)
{
    return WindowManager::Get().FindQuietly(hWnd) ? TRUE : FALSE;
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow)
        return FALSE;
    return ShowWindowNow(pWindow, nCmdShow, true) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND hWnd)
{
    WindowManager& manager = WindowManager::Get();
    // The window and every parent up to its top-level window must be visible. An unknown handle,
    // or a broken parent chain, gives FALSE.
    for (WindowPtr pWindow = manager.FindQuietly(hWnd); pWindow;
         pWindow = pWindow->IsChild() ? manager.FindQuietly(pWindow->m_hParent) : nullptr)
    {
        if (!pWindow->IsVisible())
            return FALSE;
        if (!pWindow->IsChild())
            return TRUE;
    }
    return FALSE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow || !lpRect)
        return FALSE;
    *lpRect = {0, 0, pWindow->ClientWidth(), pWindow->ClientHeight()};
    // The client rectangle always starts at (0,0) and has the client's size.
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    WindowManager& manager = WindowManager::Get();
    WindowPtr pWindow = manager.Find(hWnd);
    if (!pWindow || !lpRect)
        return FALSE;
    RECT rc = pWindow->m_rcWindow;
    // A child's rectangle is stored relative to its parent's client area and is converted to
    // screen coordinates here. If the parent is gone, the stored rectangle is returned as it is.
    if (pWindow->IsChild())
    {
        if (WindowPtr pParent = manager.FindQuietly(pWindow->m_hParent))
        {
            const POINT pt = manager.GetClientOriginOnScreen(*pParent);
            rc = {rc.left + pt.x, rc.top + pt.y, rc.right + pt.x, rc.bottom + pt.y};
        }
    }
    *lpRect = rc;
    return TRUE;
}

// The insert-after handle is ignored. X and Y place the outer frame, and keeping the old size, a
// move from {0,0,200,100} to (50,40) gives {50,40,250,140}. Negative sizes become 0.
BOOL WINAPI SetWindowPos(HWND hWnd, HWND, int X, int Y, int cx, int cy, UINT uFlags)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow || pWindow->m_bDesktop)
        return FALSE;
    RECT rc = pWindow->m_rcWindow;
    if (!(uFlags & SWP_NOMOVE))
    {
        const int nWidth = rc.right - rc.left;
        const int nHeight = rc.bottom - rc.top;
        rc = {X, Y, X + nWidth, Y + nHeight};
    }
    if (!(uFlags & SWP_NOSIZE))
    {
        rc.right = rc.left + std::max(0, cx);
        rc.bottom = rc.top + std::max(0, cy);
    }
    PlaceWindow(pWindow, rc, (uFlags & SWP_FRAMECHANGED) != 0);
    // A handler run by PlaceWindow may have destroyed the window. The call still reports TRUE.
    if (!WindowManager::Get().FindQuietly(hWnd))
        return TRUE;
    // Without a show or hide flag, a visible top-level window is activated unless SWP_NOACTIVATE
    // or SWP_NOZORDER is given.
    if (uFlags & SWP_HIDEWINDOW)
        ShowWindowNow(pWindow, SW_HIDE, false);
    else if (uFlags & SWP_SHOWWINDOW)
        ShowWindowNow(pWindow, (uFlags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW, false);
    else if (!(uFlags & (SWP_NOACTIVATE | SWP_NOZORDER)) && !pWindow->IsChild() &&
             pWindow->IsVisible())
        ActivateWindow(hWnd, true);
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    // SWP_NOZORDER|SWP_NOACTIVATE means a move never activates. bRepaint adds a full invalidation
    // on top of the grown parts that PlaceWindow already invalidated.
    if (!SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE))
        return FALSE;
    if (bRepaint)
        InvalidateRect(hWnd, nullptr, TRUE);
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    WindowManager& manager = WindowManager::Get();
    WindowPtr pWindow = manager.Find(hWnd);
    if (!pWindow || !lpPoint)
        return FALSE;
    // Adds the client origin: with an origin of (104,123), the point (10,5) becomes (114,128).
    // ScreenToClient subtracts the same origin.
    const POINT pt = manager.GetClientOriginOnScreen(*pWindow);
    lpPoint->x += pt.x;
    lpPoint->y += pt.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    WindowManager& manager = WindowManager::Get();
    WindowPtr pWindow = manager.Find(hWnd);
    if (!pWindow || !lpPoint)
        return FALSE;
    const POINT pt = manager.GetClientOriginOnScreen(*pWindow);
    lpPoint->x -= pt.x;
    lpPoint->y -= pt.y;
    return TRUE;
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow || !lpString || nMaxCount <= 0)
        return 0;
    // The text comes from the window procedure through WM_GETTEXT, and the count returned is
    // whatever that procedure returns.
    return static_cast<int>(CallWindow(pWindow, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                       reinterpret_cast<LPARAM>(lpString)));
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow)
        return FALSE;
    // Any nonzero result from the WM_SETTEXT handler counts as success.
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
    // Uses the size of LONG, so on a host where pointers are wider the pointer indexes fail with
    // kErrorInvalidIndex.
    return static_cast<LONG>(GetOrSetWindowData(hWnd, nIndex, sizeof(LONG), nullptr));
}

LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong)
{
    const LONG_PTR nNew = dwNewLong;
    // Returns the previous value, truncated to LONG.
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
    // An overlapped window that has an owner still reports no parent.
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
    // Searches follow the order of GetWindows. GW_CHILD gives the first child found in that order.
    // GW_ENABLEDPOPUP looks one level deep only, unlike FindEnabledPopup.
    if (uCmd == GW_OWNER)
        return pWindow->IsChild() ? nullptr : pWindow->m_hOwner;
    const std::vector<WindowPtr> windows = manager.GetWindows();
    if (uCmd == GW_CHILD)
    {
        for (const WindowPtr& pOther : windows)
        {
            if (pOther->IsChild() && pOther->m_hParent == hWnd)
                return pOther->m_hWnd;
        }
        return nullptr;
    }
    if (uCmd == GW_ENABLEDPOPUP)
    {
        for (const WindowPtr& pOther : windows)
        {
            if (pOther->m_hOwner == hWnd && pOther->IsVisible() && pOther->IsEnabled())
                return pOther->m_hWnd;
        }
        return nullptr;
    }
    // Siblings in creation order: children of the same parent, or the top-level windows.
    std::vector<HWND> siblings;
    // Top-level windows count as siblings of one another, and the desktop is left out. For the
    // desktop, it stays at end, so GW_HWNDNEXT and GW_HWNDPREV give null.
    for (const WindowPtr& pOther : windows)
    {
        if (!pOther->m_bDesktop && pOther->IsChild() == pWindow->IsChild() &&
            pOther->m_hParent == pWindow->m_hParent)
            siblings.push_back(pOther->m_hWnd);
    }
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
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

HWND WINAPI GetDesktopWindow()
{
    return WindowManager::Get().GetDesktop();
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable)
{
    WindowManager& manager = WindowManager::Get();
    WindowPtr pWindow = manager.Find(hWnd);
    if (!pWindow)
        return FALSE;
    // Returns the previous state: TRUE when the window was disabled. When the state does not
    // change, no WM_ENABLE is sent.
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
        // Focus and capture held by the window or any of its children are dropped before
        // WM_ENABLE.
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
    // A null hWnd deactivates every window. The previous active window is returned even when a
    // handler has turned the new activation aside.
    const HWND hOld = manager.m_hActive;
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
    // The same as activation; this layer has no foreground separate from the active window.
    ActivateWindow(hWnd, true);
    return TRUE;
}

// A null hWnd removes the focus without changing activation. Focusing a window whose top-level
// window is not active activates that window first, and fails if the activation does not hold.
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
        WindowPtr pTop = manager.GetTopLevel(pNew);
        if (pTop->m_hWnd != manager.m_hActive)
        {
            // Activation moves the focus to the top-level window first.
            ActivateWindow(pTop->m_hWnd, true);
            if (manager.m_hActive != pTop->m_hWnd)
                return nullptr;
        }
    }
    // Focusing the window that already has the focus sends no messages.
    if (hWnd == manager.m_hFocus)
        return hOld;
    manager.m_hFocus = hWnd;
    if (WindowPtr pOld = manager.FindQuietly(hOld))
        CallWindow(pOld, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere, in which case the new window
    // gets no WM_SETFOCUS.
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
    manager.m_hCapture = hWnd;
    // SDL then keeps reporting mouse events outside the window, and TranslateMouse redirects them
    // to the capture window. The previous capture is returned.
    SDL_CaptureMouse(SDL_TRUE);
    return hOld;
}

BOOL WINAPI ReleaseCapture()
{
    WindowManager& manager = WindowManager::Get();
    // No message tells the window that it has lost capture. The call always returns TRUE.
    if (manager.m_hCapture)
        SDL_CaptureMouse(SDL_FALSE);
    manager.m_hCapture = nullptr;
    return TRUE;
}

HWND WINAPI GetCapture()
{
    return WindowManager::Get().m_hCapture;
}
