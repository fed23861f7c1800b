// The active window, the keyboard focus and the mouse capture.
#pragma once

#include "platform/win32-posix/include/Window.h"

namespace quarn::win32
{

class WindowManager;

// Makes a top-level window the active one (or none), sending WM_ACTIVATE and moving the
// keyboard focus as Windows does; bRaise also raises its host window.
void ActivateWindow(HWND hWnd, bool bRaise);

// Whether hWnd is hAncestor or one of its descendants.
bool IsInsideWindow(const WindowManager& manager, HWND hWnd, HWND hAncestor);

} // namespace quarn::win32
