// Creation and destruction of windows.
#pragma once

#include "platform/win32-posix/user32/WindowObject.h"

namespace quarn::win32
{

// Destroys a window, its owned windows and its children. A window whose creation was refused
// (bCreated false) gets WM_NCDESTROY alone, as on Windows: it never saw the end of WM_CREATE,
// so there is nothing for a WM_DESTROY handler to undo.
void DestroyWindowNow(const WindowPtr& pWindow, bool bCreated = true);

} // namespace quarn::win32
