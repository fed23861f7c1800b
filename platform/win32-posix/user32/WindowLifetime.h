// Creation and destruction of windows.
#pragma once

#include "platform/win32-posix/user32/WindowObject.h"

namespace quarn::win32
{

// Destroys a window, its owned windows and its children. A window whose creation was refused
// (bCreated false) gets WM_NCDESTROY alone, as on Windows: it never saw the end of WM_CREATE,
// so there is nothing for a WM_DESTROY handler to undo.
void DestroyWindowNow(const WindowPtr& pWindow, bool bCreated = true);

// Makes a top-level window's host window if it has none yet: at the end of its creation, or
// earlier when shown from its creation handlers. Made then, it has the size and title WM_CREATE
// gave it, instead of being made at the requested size and placed again. False when the host
// cannot make it.
bool EnsureHostWindow(Window& window);

} // namespace quarn::win32
