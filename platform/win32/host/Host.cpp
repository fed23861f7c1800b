// The host table is chosen once, on first use.
#include "platform/win32/host/Host.h"

#include "platform/win32/host/sdl/SdlHost.h"

namespace quarn::win32
{

const HostOps& GetHost()
{
    static const HostOps& s_ops = GetSdlHost();
    return s_ops;
}

} // namespace quarn::win32
