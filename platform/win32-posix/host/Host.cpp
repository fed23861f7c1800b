// The host table is chosen once: a test program's own before its first window, or else the
// backend's on first use. A video start in the background ends before the table is used.
#include "platform/win32-posix/host/Host.h"

#include "platform/win32-posix/host/VideoStart.h"
#include "platform/win32-posix/host/sdl/SdlHost.h"

#include <atomic>

namespace quarn::win32
{
namespace
{

// Cursor changes may come from another thread, so the choice is atomic.
std::atomic<const HostOps*> g_pOps{nullptr};

VideoStart g_videoStart;

const HostOps& GetSelectedHost()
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

} // namespace

const HostOps& GetHost()
{
    if (g_videoStart.IsPending())
        g_videoStart.Wait();
    return GetSelectedHost();
}

void StartHostVideo()
{
    const HostOps& ops = GetSelectedHost();
    g_videoStart.Start(
        [&ops]
        {
            ops.m_pfnInitVideo();
            if (ops.m_pfnEndThread)
                ops.m_pfnEndThread();
        });
}

bool IsHostVideoStarting()
{
    return g_videoStart.IsPending();
}

bool SelectHost(const HostOps& ops)
{
    const HostOps* pExpected = nullptr;
    return g_pOps.compare_exchange_strong(pExpected, &ops);
}

} // namespace quarn::win32
