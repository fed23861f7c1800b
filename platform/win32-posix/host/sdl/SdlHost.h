// The host table over SDL2, and what its parts share: video, windows, events, message boxes
// and the cursor, each in its own file.
#pragma once

#include "platform/win32-posix/host/Host.h"

#include <SDL.h>

namespace quarn::win32
{

struct HostWindow
{
    SDL_Window* m_pSdl = nullptr;
    // The window surface's pixels already faulted in: SDL makes a new surface on resize.
    void* m_pPopulatedPixels = nullptr;
    // The window surface's pixels lent for drawing in place.
    void* m_pLentPixels = nullptr;
};

const HostOps& GetSdlHost();

// Video.
bool InitSdlVideo();
void EndSdlThread();
bool IsSdlVideoUp();
uint64_t GetSdlTicks();
bool GetSdlDisplayBounds(bool bUsable, RECT* pRect);

// Windows.
HostWindow* CreateSdlWindow(const RECT& rcClient, const HostWindowStyle& style,
                            HostWindow* pModalFor);
void DestroySdlWindow(HostWindow* pWindow);
void SetSdlWindowStyle(HostWindow* pWindow, const HostWindowStyle& style);
void SetSdlWindowTitle(HostWindow* pWindow, const char* pszTitle);
void SetSdlWindowIcon(HostWindow* pWindow, const IconImage& icon);
void MoveSdlWindow(HostWindow* pWindow, int x, int y);
void SizeSdlWindow(HostWindow* pWindow, int nWidth, int nHeight);
void ShowSdlWindow(HostWindow* pWindow, HostShow show);
void RaiseSdlWindow(HostWindow* pWindow);
bool IsSdlWindowMaximized(HostWindow* pWindow);
QuarnSurface LendSdlPixels(HostWindow* pWindow, int nWidth, int nHeight);
void PresentSdlWindow(HostWindow* pWindow, const QuarnSurface& pixels, const RECT& rc);
// The host window of an SDL window id, or NULL once it is gone.
HostWindow* FindSdlWindow(Uint32 uWindowId);

// Events.
bool PumpSdlEvents();
bool PollSdlEvent(HostEvent* pEvent);
bool WaitSdlEvent(uint64_t nMilliseconds);
bool PushSdlEvent(const HostEvent& event);
HostKeyState GetSdlKeyState();
void CaptureSdlMouse(bool bCapture);

// Message boxes.
bool ShowSdlMessageBox(const HostMessageBox& box, int* pnButton);

// Cursor.
void SetSdlCursor(HostCursor cursor);
// Puts the shape last asked for on screen, the first time the program waits for input.
void ShowPendingSdlCursor();

} // namespace quarn::win32
