// A window's invalid region, kept as one bounding rectangle in client coordinates (the
// painting functions hold its rules).
#pragma once

#include "platform/win32-posix/user32/WindowObject.h"

namespace quarn::win32
{

// Adds a client rectangle (NULL: all of it) to the window's invalid region.
void InvalidateClient(Window& window, const RECT* pRect, bool bErase);

// Grows rcBounds to hold rc too; when bHasBounds is false, rcBounds becomes rc. Either way
// bHasBounds is then true.
void AddToBounds(RECT& rcBounds, bool& bHasBounds, const RECT& rc);

} // namespace quarn::win32
