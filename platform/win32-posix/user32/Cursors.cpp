// System cursors. The current cursor is process-wide (one user-interface thread); while SDL's
// video is up the pointer follows it, and a NULL cursor hides the pointer as on Windows.
#include "platform/win32-posix/include/Cursors.h"

#include "platform/win32-posix/user32/CursorDisplay.h"

#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/kernel32/PosixError.h"

#include <SDL.h>

#include <atomic>

using namespace quarn::win32;

namespace
{

struct SystemCursor
{
    ULONG_PTR m_nId;
    SDL_SystemCursor m_sdlCursor;
};

const SystemCursor g_systemCursors[] = {
    {32512, SDL_SYSTEM_CURSOR_ARROW},
    {32513, SDL_SYSTEM_CURSOR_IBEAM},
    {32514, SDL_SYSTEM_CURSOR_WAIT},
};
constexpr size_t kCursorCount = sizeof(g_systemCursors) / sizeof(g_systemCursors[0]);

// Their addresses are the handles: stable for the life of the process and distinct.
HICON__ g_cursorHandles[kCursorCount];

std::atomic<HCURSOR> g_hCurrent{&g_cursorHandles[0]};
// SDL's cursor for each system cursor, made on first use and kept: making one reads the cursor
// theme from disk, and the wait cursor comes and goes with every picture loaded. The video
// subsystem, once up, stays up for the life of the process, and so do these.
SDL_Cursor* g_pSdlCursors[kCursorCount] = {};

void ShowOnScreen(HCURSOR hCursor)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    if (!hCursor)
    {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    const size_t nIndex = static_cast<size_t>(hCursor - g_cursorHandles);
    SDL_Cursor*& pCursor = g_pSdlCursors[nIndex];
    if (!pCursor)
        pCursor = SDL_CreateSystemCursor(g_systemCursors[nIndex].m_sdlCursor);
    if (!pCursor)
        return; // the video driver has no cursors (offscreen)
    SDL_SetCursor(pCursor);
    SDL_ShowCursor(SDL_ENABLE);
}

} // namespace

namespace quarn::win32
{

void ShowCurrentCursorOnScreen()
{
    ShowOnScreen(g_hCurrent.load());
}

} // namespace quarn::win32

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    const ULONG_PTR nId = reinterpret_cast<ULONG_PTR>(lpCursorName);
    if (!hInstance && nId <= 0xFFFF)
    {
        for (size_t i = 0; i < kCursorCount; ++i)
        {
            if (g_systemCursors[i].m_nId == nId)
                return &g_cursorHandles[i];
        }
    }
    // The program has no cursor resources of its own.
    SetLastError(kErrorResourceNameNotFound);
    return nullptr;
}

HCURSOR WINAPI SetCursor(HCURSOR hCursor)
{
    const bool bKnown =
        !hCursor || (hCursor >= g_cursorHandles && hCursor < g_cursorHandles + kCursorCount);
    if (!bKnown)
        return g_hCurrent.load();
    HCURSOR hPrevious = g_hCurrent.exchange(hCursor);
    if (hPrevious != hCursor)
        ShowOnScreen(hCursor);
    return hPrevious;
}

HCURSOR WINAPI GetCursor()
{
    return g_hCurrent.load();
}
