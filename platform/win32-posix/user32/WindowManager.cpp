// The state of the user functions and the SDL2 video under it: handles, classes, the client
// surfaces and their way to the screen.
#include "platform/win32-posix/user32/WindowManager.h"

#include "platform/win32-posix/user32/CursorDisplay.h"
#include "platform/win32-posix/include/Cursors.h"
#include "platform/win32-posix/include/Gdi.h"
#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/include/StartupInfo.h"
#include "platform/win32-posix/include/SystemMetrics.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace quarn::win32
{
namespace
{

std::string LowerCase(const char* psz)
{
    std::string str(psz);
    for (char& c : str)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return str;
}

bool IsAtom(LPCSTR lpName)
{
    return reinterpret_cast<ULONG_PTR>(lpName) <= 0xFFFF;
}

} // namespace

void SdlWindowDeleter::operator()(SDL_Window* pWindow) const
{
    SDL_DestroyWindow(pWindow);
}

void SdlSurfaceDeleter::operator()(SDL_Surface* pSurface) const
{
    SDL_FreeSurface(pSurface);
}

WindowManager& WindowManager::Get()
{
    // Never destroyed: windows may still be torn down by other static destructors.
    static WindowManager* s_pManager = new WindowManager;
    return *s_pManager;
}

WindowManager::WindowManager()
{
    m_nStartupShow = GetStartupShowCommand();

    auto pDialogClass = std::make_shared<WindowClass>();
    pDialogClass->m_strName = kDialogClassName;
    pDialogClass->m_atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(WC_DIALOG));
    pDialogClass->m_bSystem = true;
    WNDCLASSA& wc = pDialogClass->m_wc;
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProcA;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    AddClass(std::move(pDialogClass));
}

WindowPtr WindowManager::FindQuietly(HWND hWnd) const
{
    auto it = m_windows.find(hWnd);
    return it == m_windows.end() ? nullptr : it->second;
}

WindowPtr WindowManager::Find(HWND hWnd) const
{
    WindowPtr pWindow = FindQuietly(hWnd);
    if (!pWindow)
        SetLastError(kErrorInvalidWindowHandle);
    return pWindow;
}

WindowPtr WindowManager::FindBySdlId(uint32_t nSdlId) const
{
    for (const auto& entry : m_windows)
    {
        SDL_Window* pSdl = entry.second->m_pSdlWindow.get();
        if (pSdl && SDL_GetWindowID(pSdl) == nSdlId)
            return entry.second;
    }
    return nullptr;
}

HWND WindowManager::AddWindow(WindowPtr pWindow)
{
    // Handles count up and are never reused, so a stale one cannot name a new window.
    m_nLastHandle += 4;
    HWND hWnd = reinterpret_cast<HWND>(m_nLastHandle);
    pWindow->m_hWnd = hWnd;
    m_windows.emplace(hWnd, std::move(pWindow));
    return hWnd;
}

void WindowManager::RemoveWindow(HWND hWnd)
{
    m_windows.erase(hWnd);
}

std::vector<WindowPtr> WindowManager::GetWindows() const
{
    std::vector<WindowPtr> windows;
    for (const auto& entry : m_windows)
        windows.push_back(entry.second);
    return windows;
}

HWND WindowManager::GetDesktop()
{
    if (!m_hDesktop)
    {
        auto pDesktop = std::make_shared<Window>();
        pDesktop->m_bDesktop = true;
        pDesktop->m_dwStyle = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
        pDesktop->m_pfnWndProc = DefWindowProcA;
        m_hDesktop = AddWindow(std::move(pDesktop));
    }
    WindowPtr pDesktop = FindQuietly(m_hDesktop);
    const RECT rcScreen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    pDesktop->m_rcWindow = rcScreen;
    pDesktop->m_rcClient = rcScreen;
    return m_hDesktop;
}

HICON WindowManager::AddIcon(std::unique_ptr<IconImage> pIcon)
{
    m_nLastHandle += 4;
    HICON hIcon = reinterpret_cast<HICON>(m_nLastHandle);
    m_icons.emplace(hIcon, std::move(pIcon));
    return hIcon;
}

const IconImage* WindowManager::FindIcon(HICON hIcon) const
{
    auto it = m_icons.find(hIcon);
    return it == m_icons.end() ? nullptr : it->second.get();
}

std::shared_ptr<WindowClass> WindowManager::FindClass(LPCSTR lpClassName) const
{
    if (!lpClassName)
        return nullptr;
    if (IsAtom(lpClassName))
    {
        const ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(lpClassName));
        for (const auto& entry : m_classes)
        {
            if (entry.second->m_atom == atom)
                return entry.second;
        }
        return nullptr;
    }
    auto it = m_classes.find(LowerCase(lpClassName));
    return it == m_classes.end() ? nullptr : it->second;
}

bool WindowManager::AddClass(std::shared_ptr<WindowClass> pClass)
{
    const std::string strKey = LowerCase(pClass->m_strName.c_str());
    if (m_classes.count(strKey))
        return false;
    if (pClass->m_atom == 0)
        pClass->m_atom = ++m_nLastAtom;
    m_classes.emplace(strKey, std::move(pClass));
    return true;
}

bool WindowManager::RemoveClass(const std::shared_ptr<WindowClass>& pClass)
{
    return m_classes.erase(LowerCase(pClass->m_strName.c_str())) > 0;
}

bool WindowManager::InitVideo()
{
    if (m_bVideo)
        return true;
    // A click on an inactive window is a click, as on Windows, and not only a focus change.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Closing the last window is the program's business (WM_CLOSE), not a quit event.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Window surfaces in plain memory: no GPU renderer (and its driver libraries) behind a
    // window that is only ever copied to.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SIGINT and SIGTERM keep their default action: a program that blocks in a wait (the
    // launcher during an installation) would never read the quit event SDL makes of them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    m_bVideo = true;
    ShowCurrentCursorOnScreen();
    return true;
}

WindowPtr WindowManager::GetTopLevel(WindowPtr pWindow) const
{
    while (pWindow && pWindow->IsChild())
    {
        WindowPtr pParent = FindQuietly(pWindow->m_hParent);
        if (!pParent)
            break;
        pWindow = std::move(pParent);
    }
    return pWindow;
}

POINT WindowManager::GetClientOriginOnScreen(const Window& window) const
{
    POINT pt = {window.m_rcClient.left, window.m_rcClient.top};
    if (window.IsChild())
    {
        if (WindowPtr pParent = FindQuietly(window.m_hParent))
        {
            const POINT ptParent = GetClientOriginOnScreen(*pParent);
            pt.x += ptParent.x;
            pt.y += ptParent.y;
        }
    }
    return pt;
}

void WindowManager::ResizeSurface(Window& window)
{
    const int nWidth = std::max(0, window.ClientWidth());
    const int nHeight = std::max(0, window.ClientHeight());
    SDL_Surface* pOld = window.m_pPixels.get();
    if (pOld && pOld->w == nWidth && pOld->h == nHeight)
        return;
    std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> pNew;
    if (nWidth > 0 && nHeight > 0 && !window.IsChild() && !window.m_bDesktop)
    {
        pNew.reset(SDL_CreateRGBSurfaceWithFormat(0, nWidth, nHeight, 32, SDL_PIXELFORMAT_RGB888));
        if (pNew && pOld)
        {
            // What was drawn stays where it was, as on Windows; the new part waits for paint.
            SDL_Rect rc = {0, 0, std::min(pOld->w, nWidth), std::min(pOld->h, nHeight)};
            SDL_BlitSurface(pOld, &rc, pNew.get(), &rc);
        }
        else if (pNew)
            SDL_FillRect(pNew.get(), nullptr, 0);
    }
    window.m_pPixels = std::move(pNew);
    QuarnSurface& surface = window.m_surface;
    if (SDL_Surface* pPixels = window.m_pPixels.get())
    {
        surface.topRow = static_cast<uint8_t*>(pPixels->pixels);
        surface.stride = pPixels->pitch;
        surface.width = pPixels->w;
        surface.height = pPixels->h;
    }
    else
    {
        surface.topRow = nullptr;
        surface.stride = 0;
        surface.width = 0;
        surface.height = 0;
    }
    surface.bitCount = 32;
}

void WindowManager::Present(Window& window, const RECT& rc)
{
    SDL_Window* pSdl = window.m_pSdlWindow.get();
    SDL_Surface* pPixels = window.m_pPixels.get();
    if (!pSdl || !pPixels || rc.left >= rc.right || rc.top >= rc.bottom)
        return;
    if (window.m_nPaintDepth > 0)
    {
        // Shown all at once by EndPaint.
        AddToBounds(window.m_rcPendingPresent, window.m_bPendingPresent, rc);
        return;
    }
    SDL_Surface* pScreen = SDL_GetWindowSurface(pSdl);
    if (!pScreen)
        return;
    SDL_Rect sdlRect = {rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
    SDL_Rect dstRect = sdlRect;
    SDL_BlitSurface(pPixels, &sdlRect, pScreen, &dstRect);
    SDL_UpdateWindowSurfaceRects(pSdl, &dstRect, 1);
}

LRESULT CallWindow(const WindowPtr& pWindow, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    WindowPtr pKeep = pWindow;
    if (!pKeep->m_pfnWndProc)
        return 0;
    return pKeep->m_pfnWndProc(pKeep->m_hWnd, uMsg, wParam, lParam);
}

DWORD GetTickNow()
{
    return static_cast<DWORD>(SDL_GetTicks64());
}

bool GetBackgroundColor(HBRUSH hbr, COLORREF* pColor)
{
    const ULONG_PTR nValue = reinterpret_cast<ULONG_PTR>(hbr);
    if (nValue >= 1 && nValue <= 31)
    {
        *pColor = GetSysColor(static_cast<int>(nValue - 1));
        return true;
    }
    return QuarnGetBrushColor(hbr, pColor);
}

} // namespace quarn::win32
