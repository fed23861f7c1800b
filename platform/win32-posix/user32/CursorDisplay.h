// Puts the current cursor on screen: for the window code, once the host's video is up, since
// a cursor set before that had nothing to show on.
#pragma once

namespace quarn::win32
{

void ShowCurrentCursorOnScreen();

} // namespace quarn::win32
