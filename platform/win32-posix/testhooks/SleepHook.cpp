// The hook that sees every Sleep, so that a test or the preview can look at a window while the
// program sleeps.
#include "platform/win32-posix/testhooks/SleepHook.h"

namespace
{
QuarnSleepHook g_pfnSleepHook = nullptr;
} // namespace

QuarnSleepHook QuarnSetSleepHook(QuarnSleepHook hook)
{
    QuarnSleepHook previous = g_pfnSleepHook;
    g_pfnSleepHook = hook;
    return previous;
}

namespace quarn::win32
{

void ReportSleep(DWORD dwMilliseconds)
{
    if (g_pfnSleepHook)
        g_pfnSleepHook(dwMilliseconds);
}

} // namespace quarn::win32
