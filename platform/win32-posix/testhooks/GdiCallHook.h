// Reports GDI calls to the test hook of TestHooks.h.
#pragma once

#include "platform/win32-posix/testhooks/TestHooks.h"

#include <initializer_list>

namespace quarn::win32
{
void ReportGdiCall(const char* name, HDC hdc, std::initializer_list<int> args);
} // namespace quarn::win32
