// The handler that answers message boxes in place of the user, for MessageBoxA.
#pragma once

#include "platform/win32-posix/testhooks/TestHooks.h"

namespace quarn::win32
{
// nullptr while the real boxes show.
QuarnMessageBoxHandler GetMessageBoxHandler();
} // namespace quarn::win32
