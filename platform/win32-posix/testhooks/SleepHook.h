// Reports each Sleep to the test hook of TestHooks.h.
#pragma once

#include "platform/win32-posix/testhooks/TestHooks.h"

namespace quarn::win32
{
void ReportSleep(DWORD dwMilliseconds);
} // namespace quarn::win32
