// SDL2's video subsystem under the user functions: brought up once with the hints a Windows
// program expects, the clock, the first display's bounds, and the table of the backend.
#include "platform/win32-posix/host/sdl/SdlHost.h"

namespace quarn::win32
{

bool InitSdlVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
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
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

bool IsSdlVideoUp()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// SDL frees a thread's own state (its error text) only for threads it made itself.
void EndSdlThread()
{
    SDL_TLSCleanup();
}

uint64_t GetSdlTicks()
{
    return SDL_GetTicks64();
}

bool GetSdlDisplayBounds(bool bUsable, RECT* pRect)
{
    SDL_Rect rc;
    const int nResult = bUsable ? SDL_GetDisplayUsableBounds(0, &rc) : SDL_GetDisplayBounds(0, &rc);
    if (nResult != 0 || rc.w <= 0 || rc.h <= 0)
        return false;
    *pRect = {rc.x, rc.y, rc.x + rc.w, rc.y + rc.h};
    return true;
}

const HostOps& GetSdlHost()
{
    static const HostOps s_ops = []
    {
        HostOps ops{};
        ops.m_pfnInitVideo = InitSdlVideo;
        ops.m_pfnIsVideoUp = IsSdlVideoUp;
        ops.m_pfnEndThread = EndSdlThread;
        ops.m_pfnGetTicks = GetSdlTicks;
        ops.m_pfnGetDisplayBounds = GetSdlDisplayBounds;
        ops.m_pfnCreateWindow = CreateSdlWindow;
        ops.m_pfnDestroyWindow = DestroySdlWindow;
        ops.m_pfnSetWindowStyle = SetSdlWindowStyle;
        ops.m_pfnSetWindowTitle = SetSdlWindowTitle;
        ops.m_pfnSetWindowIcon = SetSdlWindowIcon;
        ops.m_pfnMoveWindow = MoveSdlWindow;
        ops.m_pfnSizeWindow = SizeSdlWindow;
        ops.m_pfnShowWindow = ShowSdlWindow;
        ops.m_pfnRaiseWindow = RaiseSdlWindow;
        ops.m_pfnIsMaximized = IsSdlWindowMaximized;
        ops.m_pfnLendPixels = LendSdlPixels;
        ops.m_pfnPresent = PresentSdlWindow;
        ops.m_pfnPumpEvents = PumpSdlEvents;
        ops.m_pfnPollEvent = PollSdlEvent;
        ops.m_pfnWaitEvent = WaitSdlEvent;
        ops.m_pfnPushEvent = PushSdlEvent;
        ops.m_pfnGetKeyState = GetSdlKeyState;
        ops.m_pfnCaptureMouse = CaptureSdlMouse;
        ops.m_pfnShowMessageBox = ShowSdlMessageBox;
        ops.m_pfnSetCursor = SetSdlCursor;
        return ops;
    }();
    return s_ops;
}

} // namespace quarn::win32
