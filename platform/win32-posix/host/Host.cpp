// The host table is chosen once: a test program's own before its first window, or else the
// backend's on first use. A video start in the background ends before the table is used.
#include "platform/win32-posix/host/Host.h"

#include "platform/win32-posix/host/VideoStart.h"
#include "platform/win32-posix/host/sdl/SdlHost.h"

#include <atomic>
#include <cstdlib>

namespace quarn::win32
{
namespace
{

// Cursor changes may come from another thread, so the choice is atomic.
std::atomic<const HostOps*> g_pOps{nullptr};

// Never destroyed, as the window manager: windows torn down by other static destructors still
// use the host. A start still running at exit is waited for before those destructors run.
VideoStart& GetVideoStart()
{
    static VideoStart* const s_pStart = []
    {
        std::atexit([] { GetVideoStart().Wait(); });
        return new VideoStart;
    }();
    return *s_pStart;
}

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
    VideoStart& start = GetVideoStart();
    if (start.IsPending())
        start.Wait();
    return GetSelectedHost();
}

void StartHostVideo()
{
    const HostOps& ops = GetSelectedHost();
    GetVideoStart().Start(
        [&ops]
        {
            ops.m_pfnInitVideo();
            if (ops.m_pfnEndThread)
                ops.m_pfnEndThread();
        });
}

bool IsHostVideoStarting()
{
    return GetVideoStart().IsPending();
}

bool SelectHost(const HostOps& ops)
{
    const HostOps* pExpected = nullptr;
    return g_pOps.compare_exchange_strong(pExpected, &ops);
}

} // namespace quarn::win32
