// Where windows are and whether they show.
#pragma once

#include "platform/win32-posix/user32/WindowObject.h"

namespace quarn::win32
{

// The client rectangle inside a window rectangle with these styles' frame.
RECT GetClientFromWindowRect(const RECT& rcWindow, DWORD dwStyle, DWORD dwExStyle);

// What the host makes of a window's styles, and applying it to its host window.
HostWindowStyle GetHostStyle(const Window& window);
void ApplyHostStyle(Window& window);

// Applies a new window rectangle; sends WM_SIZE and WM_MOVE for what changed.
void PlaceWindow(const WindowPtr& pWindow, const RECT& rcWindow, bool bFrameChanged);

// Shows or hides a window; returns whether it was visible. bStartup lets the starting
// program's show command replace the first plain show of the process.
bool ShowWindowNow(const WindowPtr& pWindow, int nCmdShow, bool bStartup);

} // namespace quarn::win32
