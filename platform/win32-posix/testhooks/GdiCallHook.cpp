// The hook that sees GDI calls, for tests of what a drawing asks of the device context.
#include "platform/win32-posix/testhooks/GdiCallHook.h"

#include <iterator>

namespace
{
QuarnGdiCallHook g_pfnGdiCallHook = nullptr;
} // namespace

QuarnGdiCallHook QuarnSetGdiCallHook(QuarnGdiCallHook hook)
{
    QuarnGdiCallHook previous = g_pfnGdiCallHook;
    g_pfnGdiCallHook = hook;
    return previous;
}

namespace quarn::win32
{

void ReportGdiCall(const char* name, HDC hdc, std::initializer_list<int> args)
{
    if (!g_pfnGdiCallHook)
        return;
    QuarnGdiCall call = {name, hdc, 0, {}};
    for (int arg : args)
        if (call.m_nArgs < int(std::size(call.m_args)))
            call.m_args[call.m_nArgs++] = arg;
    g_pfnGdiCallHook(call);
}

} // namespace quarn::win32
