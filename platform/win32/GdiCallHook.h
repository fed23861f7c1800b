// Reports GDI calls to the test hook of TestHooks.h.
#pragma once

#include "TestHooks.h"

#include <initializer_list>

namespace quarn::gdi
{
void ReportGdiCall(const char* name, HDC hdc, std::initializer_list<int> args);
} // namespace quarn::gdi
