// System cursors. The current cursor is process-wide (one user-interface thread); while the
// host's video is up the pointer follows it, and a NULL cursor hides the pointer as on Windows.
#include "platform/win32-posix/include/Cursors.h"

#include "platform/win32-posix/user32/CursorDisplay.h"

#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/kernel32/PosixError.h"
#include "platform/win32-posix/host/Host.h"

#include <atomic>

using namespace quarn::win32;

namespace
{

struct SystemCursor
{
    ULONG_PTR m_nId;
    HostCursor m_hostCursor;
};

const SystemCursor g_systemCursors[] = {
    {32512, HostCursor::Arrow},
    {32513, HostCursor::IBeam},
    {32514, HostCursor::Wait},
};
constexpr size_t kCursorCount = sizeof(g_systemCursors) / sizeof(g_systemCursors[0]);

// Their addresses are the handles: stable for the life of the process and distinct.
HICON__ g_cursorHandles[kCursorCount];

std::atomic<HCURSOR> g_hCurrent{&g_cursorHandles[0]};
void ShowOnScreen(HCURSOR hCursor)
{
    // A wait cursor while pictures load must not wait for video; video shows the current one
    // once it is up.
    if (IsHostVideoStarting())
        return;
    const HostCursor cursor =
        hCursor ? g_systemCursors[hCursor - g_cursorHandles].m_hostCursor : HostCursor::None;
    GetHost().m_pfnSetCursor(cursor);
}

} // namespace

namespace quarn::win32
{

void ShowCurrentCursorOnScreen()
{
    ShowOnScreen(g_hCurrent.load());
}

} // namespace quarn::win32

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    const ULONG_PTR nId = reinterpret_cast<ULONG_PTR>(lpCursorName);
    if (!hInstance && nId <= 0xFFFF)
    {
        for (size_t i = 0; i < kCursorCount; ++i)
        {
            if (g_systemCursors[i].m_nId == nId)
                return &g_cursorHandles[i];
        }
    }
    // The program has no cursor resources of its own.
    SetLastError(kErrorResourceNameNotFound);
    return nullptr;
}

HCURSOR WINAPI SetCursor(HCURSOR hCursor)
{
    const bool bKnown =
        !hCursor || (hCursor >= g_cursorHandles && hCursor < g_cursorHandles + kCursorCount);
    if (!bKnown)
        return g_hCurrent.load();
    HCURSOR hPrevious = g_hCurrent.exchange(hCursor);
    if (hPrevious != hCursor)
        ShowOnScreen(hCursor);
    return hPrevious;
}

HCURSOR WINAPI GetCursor()
{
    return g_hCurrent.load();
}
