// Creation and destruction with Windows's message order: the class and owner a window is
// made with, the styles Windows adds, default placement, then WM_NCCREATE, WM_CREATE,
// WM_SIZE, WM_MOVE and the first show; destruction takes owned and child windows along.
#include "platform/win32-posix/user32/WindowLifetime.h"

#include "platform/win32-posix/include/Gdi.h"
#include "platform/win32-posix/user32/IconImage.h"
#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/include/SystemMetrics.h"
#include "platform/win32-posix/user32/WindowActivation.h"
#include "platform/win32-posix/user32/WindowErrors.h"
#include "platform/win32-posix/user32/WindowManager.h"
#include "platform/win32-posix/user32/WindowPlacement.h"

#include <algorithm>

using namespace quarn::win32;

namespace
{

bool CreateHostWindow(Window& window)
{
    WindowManager& manager = WindowManager::Get();
    if (!manager.InitVideo())
        return false;
    const HostOps& host = GetHost();
    WindowPtr pOwner = manager.FindQuietly(window.m_hOwner);
    if (pOwner && !pOwner->IsChild())
        EnsureHostWindow(*pOwner);
    window.m_pHostWindow.reset(host.m_pfnCreateWindow(
        window.m_rcClient, GetHostStyle(window), pOwner ? pOwner->m_pHostWindow.get() : nullptr));
    if (!window.m_pHostWindow)
        return false;
    if (const IconImage* pIcon = FindIconImage(window.m_pClass->m_wc.hIcon))
        host.m_pfnSetWindowIcon(window.m_pHostWindow.get(), *pIcon);
    if (!window.m_strText.empty())
        host.m_pfnSetWindowTitle(window.m_pHostWindow.get(), window.m_strText.c_str());
    return true;
}

void SendSizeAndMove(const WindowPtr& pWindow)
{
    CallWindow(pWindow, WM_SIZE, SIZE_RESTORED,
               MAKELPARAM(pWindow->ClientWidth(), pWindow->ClientHeight()));
    CallWindow(pWindow, WM_MOVE, 0, MAKELPARAM(pWindow->m_rcClient.left, pWindow->m_rcClient.top));
}

void DestroyRelatives(HWND hWnd, bool bOwned)
{
    for (const WindowPtr& pOther : WindowManager::Get().GetWindows())
    {
        if ((bOwned ? pOther->m_hOwner : pOther->m_hParent) == hWnd && !pOther->m_bDestroying)
            DestroyWindowNow(pOther);
    }
}

// The class a new window is made of, and the parent it names; false, with the error set, when
// either is wrong or a child window has no parent.
bool FindClassAndParent(LPCSTR lpClassName, HWND hWndParent, DWORD dwStyle,
                        std::shared_ptr<WindowClass>* ppClass, WindowPtr* ppParent)
{
    WindowManager& manager = WindowManager::Get();
    *ppClass = manager.FindClass(lpClassName);
    if (!*ppClass)
    {
        SetLastError(kErrorCannotFindWndClass);
        return false;
    }
    if (hWndParent)
    {
        *ppParent = manager.Find(hWndParent);
        return *ppParent != nullptr;
    }
    if (dwStyle & WS_CHILD)
    {
        SetLastError(kErrorTlwWithWsChild);
        return false;
    }
    return true;
}

// Windows's own adjustments: top-level windows clip their siblings, overlapped ones always
// have a caption, and a dialog or sizing frame brings the raised window edge.
void ApplyImplicitStyles(Window& window, DWORD dwStyle, DWORD dwExStyle)
{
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
    window.m_dwStyle = dwWindowStyle;
    window.m_dwExStyle = dwWindowExStyle;
}

// A child window's parent, with the menu handle as its id; the owner of any other window is
// the top-level window of the parent given.
void SetParentOrOwner(Window& window, const WindowPtr& pParent, DWORD dwStyle, HMENU hMenu)
{
    if (dwStyle & WS_CHILD)
    {
        window.m_hParent = pParent->m_hWnd;
        window.m_nId = reinterpret_cast<LONG_PTR>(hMenu);
    }
    else if (pParent)
        window.m_hOwner = WindowManager::Get().GetTopLevel(pParent)->m_hWnd;
}

// Default placement for overlapped windows: a cascade position and three quarters of the
// work area; other windows get nothing for CW_USEDEFAULT.
void ApplyDefaultPlacement(DWORD dwStyle, int& X, int& Y, int& nWidth, int& nHeight)
{
    const bool bOverlapped = !(dwStyle & (WS_POPUP | WS_CHILD));
    if (X == CW_USEDEFAULT)
    {
        X = Y = bOverlapped ? 26 : 0;
    }
    if (nWidth == CW_USEDEFAULT)
    {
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
}

// Registers the window and shows what is drawn on it. The host window comes at the end of
// creation (video starts meanwhile), the client surface with the first device context.
void AttachWindow(const WindowPtr& pWindow)
{
    WindowManager& manager = WindowManager::Get();
    if (!pWindow->IsChild())
        manager.StartVideo();
    Window* pRaw = pWindow.get();
    pWindow->m_surface.m_onDrawn = [pRaw](const RECT& rc)
    { WindowManager::Get().Present(*pRaw, rc); };
    ++pWindow->m_pClass->m_nWindows;
    manager.AddWindow(pWindow);
}

// WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE, then the first show for WS_VISIBLE. A handler
// may refuse creation or destroy the window; then the result is NULL.
HWND SendCreationSequence(const WindowPtr& pWindow, const CREATESTRUCTA& cs, DWORD dwStyle)
{
    WindowManager& manager = WindowManager::Get();
    const HWND hWnd = pWindow->m_hWnd;
    const LPARAM lCreate = reinterpret_cast<LPARAM>(&cs);
    if (!CallWindow(pWindow, WM_NCCREATE, 0, lCreate))
    {
        if (manager.FindQuietly(hWnd))
            DestroyWindowNow(pWindow, false);
        return nullptr;
    }
    if (!manager.FindQuietly(hWnd))
        return nullptr;
    if (CallWindow(pWindow, WM_CREATE, 0, lCreate) == -1)
    {
        if (manager.FindQuietly(hWnd))
            DestroyWindowNow(pWindow, false);
        return nullptr;
    }
    if (!manager.FindQuietly(hWnd))
        return nullptr;
    if (!EnsureHostWindow(*pWindow))
    {
        DestroyWindowNow(pWindow);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY); // no video, or the host refused the window
        return nullptr;
    }
    SendSizeAndMove(pWindow);
    if ((dwStyle & WS_VISIBLE) && manager.FindQuietly(hWnd))
        ShowWindowNow(pWindow, (dwStyle & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW, true);
    return manager.FindQuietly(hWnd) ? hWnd : nullptr;
}

} // namespace

namespace quarn::win32
{

bool EnsureHostWindow(Window& window)
{
    if (window.m_pHostWindow || window.IsChild() || window.m_bDesktop || window.m_bDestroying)
        return true;
    return CreateHostWindow(window);
}

void DestroyWindowNow(const WindowPtr& pWindow, bool bCreated)
{
    WindowManager& manager = WindowManager::Get();
    const HWND hWnd = pWindow->m_hWnd;
    pWindow->m_bDestroying = true;
    if (pWindow->IsVisible())
    {
        pWindow->m_dwStyle &= ~WS_VISIBLE;
        if (pWindow->m_pHostWindow)
            GetHost().m_pfnShowWindow(pWindow->m_pHostWindow.get(), HostShow::Hide);
    }
    DestroyRelatives(hWnd, true);
    if (manager.m_hActive == hWnd)
        ActivateWindow(manager.FindQuietly(pWindow->m_hOwner) ? pWindow->m_hOwner : nullptr, true);
    if (manager.m_hCapture == hWnd)
        ReleaseCapture();

    if (bCreated)
        CallWindow(pWindow, WM_DESTROY, 0, 0);
    DestroyRelatives(hWnd, false);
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

    for (HDC hdc : pWindow->m_dcs)
        DeleteDC(hdc);
    pWindow->m_dcs.clear();
    pWindow->m_surface.m_onDrawn = nullptr;
    pWindow->m_pixels.clear();
    pWindow->m_surface = QuarnSurface();
    pWindow->m_pHostWindow.reset();
    if (pWindow->m_pClass)
        --pWindow->m_pClass->m_nWindows;
    manager.RemoveWindow(hWnd);
}

} // namespace quarn::win32

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                            int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                            HINSTANCE hInstance, LPVOID lpParam)
{
    std::shared_ptr<WindowClass> pClass;
    WindowPtr pParent;
    if (!FindClassAndParent(lpClassName, hWndParent, dwStyle, &pClass, &pParent))
        return nullptr;

    auto pWindow = std::make_shared<Window>();
    pWindow->m_pClass = pClass;
    pWindow->m_pfnWndProc = pClass->m_wc.lpfnWndProc;
    pWindow->m_hInstance = hInstance;
    pWindow->m_extra.assign(static_cast<size_t>(pClass->m_wc.cbWndExtra), 0);
    ApplyImplicitStyles(*pWindow, dwStyle, dwExStyle);
    SetParentOrOwner(*pWindow, pParent, dwStyle, hMenu);
    ApplyDefaultPlacement(dwStyle, X, Y, nWidth, nHeight);
    pWindow->m_rcWindow = {X, Y, X + nWidth, Y + nHeight};
    pWindow->m_rcClient =
        GetClientFromWindowRect(pWindow->m_rcWindow, pWindow->m_dwStyle, pWindow->m_dwExStyle);
    AttachWindow(pWindow);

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
    return SendCreationSequence(pWindow, cs, dwStyle);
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
    if (!pWindow->m_bDestroying)
        DestroyWindowNow(pWindow);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd)
{
    return WindowManager::Get().FindQuietly(hWnd) ? TRUE : FALSE;
}
