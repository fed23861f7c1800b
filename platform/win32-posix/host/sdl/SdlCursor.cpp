// The pointer's shape through SDL2's system cursors, while the video is up.
#include "platform/win32-posix/host/sdl/SdlHost.h"

namespace quarn::win32
{
namespace
{

SDL_SystemCursor GetSdlCursor(HostCursor cursor)
{
    switch (cursor)
    {
        case HostCursor::IBeam:
            return SDL_SYSTEM_CURSOR_IBEAM;
        case HostCursor::Wait:
            return SDL_SYSTEM_CURSOR_WAIT;
        default:
            return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// Made on first use and kept: making one reads the cursor theme from disk, and the wait cursor
// comes and goes with every picture loaded. The video, once up, stays up, and so do these.
SDL_Cursor* g_pCursors[SDL_NUM_SYSTEM_CURSORS] = {};

// Making a cursor costs more than the start-up's pictures (the theme's cursors are read from
// disk, the wait cursor's dozens of frames sent to the server), so until the program first waits
// for input the shape asked for is only remembered: the first window is painted before it.
bool g_bIdleOnce = false;
bool g_bPending = false;
HostCursor g_pending = HostCursor::Arrow;

void ApplySdlCursor(HostCursor cursor)
{
    if (cursor == HostCursor::None)
    {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    const SDL_SystemCursor sdlCursor = GetSdlCursor(cursor);
    SDL_Cursor*& pCursor = g_pCursors[sdlCursor];
    if (!pCursor)
        pCursor = SDL_CreateSystemCursor(sdlCursor);
    if (!pCursor)
        return; // the video driver has no cursors (offscreen)
    SDL_SetCursor(pCursor);
    SDL_ShowCursor(SDL_ENABLE);
}

} // namespace

void SetSdlCursor(HostCursor cursor)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    if (!g_bIdleOnce)
    {
        g_pending = cursor;
        g_bPending = true;
        return;
    }
    ApplySdlCursor(cursor);
}

void ShowPendingSdlCursor()
{
    if (g_bIdleOnce)
        return;
    g_bIdleOnce = true;
    if (g_bPending && SDL_WasInit(SDL_INIT_VIDEO))
        ApplySdlCursor(g_pending);
}

} // namespace quarn::win32
