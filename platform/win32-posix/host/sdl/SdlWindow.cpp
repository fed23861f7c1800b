// Host windows as SDL2 windows: the SDL window is the client area, its frame the desktop's.
#include "platform/win32-posix/host/sdl/SdlHost.h"

#include "platform/win32-posix/user32/IconImage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace quarn::win32
{
namespace
{

constexpr const char* kHostWindowKey = "quarn.host";

SDL_bool ToSdlBool(bool b)
{
    return b ? SDL_TRUE : SDL_FALSE;
}

// The window surface is usually memory shared with the X server, whose pages cost several
// microseconds each when the first copy faults them in one by one; the kernel fills them
// far cheaper in one call. Older kernels refuse the call, and the copy faults as before.
void PopulateSurface(const SDL_Surface& surface)
{
#ifdef MADV_POPULATE_WRITE
    const auto nPage = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto nStart = reinterpret_cast<uintptr_t>(surface.pixels);
    const uintptr_t nFirst = (nStart + nPage - 1) / nPage * nPage;
    const uintptr_t nEnd =
        (nStart + static_cast<uintptr_t>(surface.pitch) * surface.h) / nPage * nPage;
    if (nEnd > nFirst)
        madvise(reinterpret_cast<void*>(nFirst), nEnd - nFirst, MADV_POPULATE_WRITE);
#else
    (void)surface;
#endif
}

} // namespace

HostWindow* CreateSdlWindow(const RECT& rcClient, const HostWindowStyle& style,
                            HostWindow* pModalFor)
{
    Uint32 uFlags = SDL_WINDOW_HIDDEN;
    if (style.m_bResizable)
        uFlags |= SDL_WINDOW_RESIZABLE;
    if (!style.m_bBordered)
        uFlags |= SDL_WINDOW_BORDERLESS;
    if (style.m_bTopMost)
        uFlags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (style.m_bToolWindow)
        uFlags |= SDL_WINDOW_SKIP_TASKBAR;
    // SDL refuses empty windows; the client surface keeps the true size.
    SDL_Window* pSdl =
        SDL_CreateWindow("", rcClient.left, rcClient.top,
                         std::max(1, static_cast<int>(rcClient.right - rcClient.left)),
                         std::max(1, static_cast<int>(rcClient.bottom - rcClient.top)), uFlags);
    if (!pSdl)
        return nullptr;
    auto* pWindow = new HostWindow{pSdl};
    SDL_SetWindowData(pSdl, kHostWindowKey, pWindow);
    if (pModalFor)
        SDL_SetWindowModalFor(pSdl, pModalFor->m_pSdl);
    return pWindow;
}

void DestroySdlWindow(HostWindow* pWindow)
{
    if (!pWindow)
        return;
    SDL_DestroyWindow(pWindow->m_pSdl);
    delete pWindow;
}

HostWindow* FindSdlWindow(Uint32 uWindowId)
{
    SDL_Window* pSdl = SDL_GetWindowFromID(uWindowId);
    return pSdl ? static_cast<HostWindow*>(SDL_GetWindowData(pSdl, kHostWindowKey)) : nullptr;
}

void SetSdlWindowStyle(HostWindow* pWindow, const HostWindowStyle& style)
{
    SDL_SetWindowResizable(pWindow->m_pSdl, ToSdlBool(style.m_bResizable));
    SDL_SetWindowBordered(pWindow->m_pSdl, ToSdlBool(style.m_bBordered));
}

void SetSdlWindowTitle(HostWindow* pWindow, const char* pszTitle)
{
    SDL_SetWindowTitle(pWindow->m_pSdl, pszTitle);
}

void SetSdlWindowIcon(HostWindow* pWindow, const IconImage& icon)
{
    SDL_Surface* pSurface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(icon.m_pixels.data()), icon.m_nWidth, icon.m_nHeight, 32,
        icon.m_nWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!pSurface)
        return;
    SDL_SetWindowIcon(pWindow->m_pSdl, pSurface);
    SDL_FreeSurface(pSurface);
}

void MoveSdlWindow(HostWindow* pWindow, int x, int y)
{
    SDL_SetWindowPosition(pWindow->m_pSdl, x, y);
}

void SizeSdlWindow(HostWindow* pWindow, int nWidth, int nHeight)
{
    SDL_SetWindowSize(pWindow->m_pSdl, std::max(1, nWidth), std::max(1, nHeight));
}

void ShowSdlWindow(HostWindow* pWindow, HostShow show)
{
    SDL_Window* pSdl = pWindow->m_pSdl;
    switch (show)
    {
        case HostShow::Hide:
            SDL_HideWindow(pSdl);
            break;
        case HostShow::Show:
            SDL_ShowWindow(pSdl);
            break;
        case HostShow::Maximize:
            SDL_MaximizeWindow(pSdl);
            break;
        case HostShow::Minimize:
            SDL_MinimizeWindow(pSdl);
            break;
        case HostShow::Restore:
            if (SDL_GetWindowFlags(pSdl) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
                SDL_RestoreWindow(pSdl);
            break;
    }
}

void RaiseSdlWindow(HostWindow* pWindow)
{
    SDL_RaiseWindow(pWindow->m_pSdl);
}

bool IsSdlWindowMaximized(HostWindow* pWindow)
{
    return (SDL_GetWindowFlags(pWindow->m_pSdl) & SDL_WINDOW_MAXIMIZED) != 0;
}

// SDL's window surface changes with every resize and has the driver's pixel format: when that
// is ours and the size is the client area's, the window draws into it directly. SDL makes a new
// surface, dropping the old one, only when asked for it after a resize.
SDL_Surface* GetSdlWindowSurface(HostWindow* pWindow)
{
    SDL_Surface* pScreen = SDL_GetWindowSurface(pWindow->m_pSdl);
    if (pScreen && pScreen->pixels != pWindow->m_pPopulatedPixels)
    {
        PopulateSurface(*pScreen);
        pWindow->m_pPopulatedPixels = pScreen->pixels;
    }
    return pScreen;
}

QuarnSurface LendSdlPixels(HostWindow* pWindow, int nWidth, int nHeight)
{
    pWindow->m_pLentPixels = nullptr;
    SDL_Surface* pScreen = GetSdlWindowSurface(pWindow);
    QuarnSurface lent;
    if (!pScreen || pScreen->format->format != SDL_PIXELFORMAT_RGB888 || pScreen->w != nWidth ||
        pScreen->h != nHeight)
        return lent;
    pWindow->m_pLentPixels = pScreen->pixels;
    lent.m_pTopRow = static_cast<uint8_t*>(pScreen->pixels);
    lent.m_nStride = pScreen->pitch;
    lent.m_nWidth = nWidth;
    lent.m_nHeight = nHeight;
    return lent;
}

void PresentSdlWindow(HostWindow* pWindow, const QuarnSurface& pixels, const RECT& rc)
{
    SDL_Rect sdlRect = {rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
    if (pixels.m_pTopRow != nullptr && pixels.m_pTopRow == pWindow->m_pLentPixels)
    {
        // Resized since: asking for the surface now would free the pixels still drawn on. The
        // window lends itself new ones and paints again.
        int nWidth = 0;
        int nHeight = 0;
        SDL_GetWindowSize(pWindow->m_pSdl, &nWidth, &nHeight);
        if (nWidth == pixels.m_nWidth && nHeight == pixels.m_nHeight)
            SDL_UpdateWindowSurfaceRects(pWindow->m_pSdl, &sdlRect, 1);
        return;
    }
    SDL_Surface* pScreen = GetSdlWindowSurface(pWindow);
    if (!pScreen)
        return;
    SDL_Surface* pSource = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.m_pTopRow, pixels.m_nWidth, pixels.m_nHeight, 32, static_cast<int>(pixels.m_nStride),
        SDL_PIXELFORMAT_RGB888);
    if (!pSource)
        return;
    SDL_Rect dstRect = sdlRect;
    SDL_BlitSurface(pSource, &sdlRect, pScreen, &dstRect);
    SDL_FreeSurface(pSource);
    SDL_UpdateWindowSurfaceRects(pWindow->m_pSdl, &dstRect, 1);
}

} // namespace quarn::win32
