// The executable path a test or the preview set in place of the real one.
#pragma once

#include "platform/win32-posix/testhooks/TestHooks.h"

#include <string>

namespace quarn::win32
{
// False while no path is set: the real one applies.
bool GetModuleFileNameOverride(std::string& strPath);
} // namespace quarn::win32
