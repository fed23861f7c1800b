// The host table is chosen once: a test program's own before its first window, or else the
// backend's on first use.
#include "platform/win32-posix/host/Host.h"

#include "platform/win32-posix/host/sdl/SdlHost.h"

#include <atomic>

namespace quarn::win32
{
namespace
{

// Cursor changes may come from another thread, so the choice is atomic.
std::atomic<const HostOps*> g_pOps{nullptr};

} // namespace

const HostOps& GetHost()
{
    const HostOps* pOps = g_pOps.load();
    if (!pOps)
    {
        const HostOps* pDefault = &GetSdlHost();
        g_pOps.compare_exchange_strong(pOps, pDefault);
        pOps = g_pOps.load();
    }
    return *pOps;
}

bool SelectHost(const HostOps& ops)
{
    const HostOps* pExpected = nullptr;
    return g_pOps.compare_exchange_strong(pExpected, &ops);
}

} // namespace quarn::win32
