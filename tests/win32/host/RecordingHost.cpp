// The recording host's table, made of the record it keeps.
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quarn::win32;

namespace
{

// The user functions see only opaque host windows, so a record can stand for one.
RecordedHostWindow* ToRecord(HostWindow* pWindow)
{
    // Every host window that the create function returns is a record cast this way, so casting
    // back gives the record again.
    return reinterpret_cast<RecordedHostWindow*>(pWindow);
}

HostWindow* ToHostWindow(RecordedHostWindow* pRecord)
{
    return reinterpret_cast<HostWindow*>(pRecord);
}

// The table's lambdas capture nothing and reach the test state through this singleton.
RecordingHost& Host()
{
    return RecordingHost::Get();
}

// Any function this table does not set stays zero from the value initialization.
HostOps MakeOps()
{
    HostOps ops{};
    // Video comes up at once unless a test has set m_initVideo, whose result is then returned.
    ops.m_pfnInitVideo = [] { return Host().m_initVideo ? Host().m_initVideo() : true; };
    ops.m_pfnIsVideoUp = [] { return true; };
    ops.m_pfnGetTicks = [] { return Host().m_nTicks; };
    // A 1280 x 1024 display whose usable area is 1000 pixels high.
    ops.m_pfnGetDisplayBounds = [](bool bUsable, RECT* pRect)
    {
        *pRect = {0, 0, 1280, bUsable ? 1000 : 1024};
        return true;
    };
    ops.m_pfnCreateWindow = [](const RECT& rcClient, const HostWindowStyle& style,
                               HostWindow*) -> HostWindow*
    {
        // The record is owned through m_windows until the destroy function deletes it.
        auto* pRecord = new RecordedHostWindow;
        pRecord->m_rcClient = rcClient;
        pRecord->m_style = style;
        Host().m_windows.push_back(pRecord);
        return ToHostWindow(pRecord);
    };
    ops.m_pfnDestroyWindow = [](HostWindow* pWindow)
    {
        std::vector<RecordedHostWindow*>& windows = Host().m_windows;
        // The record is removed from the list by pointer value before it is deleted.
        windows.erase(std::remove(windows.begin(), windows.end(), ToRecord(pWindow)),
                      windows.end());
        delete ToRecord(pWindow);
    };
    ops.m_pfnSetWindowStyle = [](HostWindow* pWindow, const HostWindowStyle& style)
    {
        // Only these two flags are copied; other fields of the stored style keep what creation
        // gave.
        ToRecord(pWindow)->m_style.m_bResizable = style.m_bResizable;
        ToRecord(pWindow)->m_style.m_bBordered = style.m_bBordered;
    };
    ops.m_pfnSetWindowTitle = [](HostWindow* pWindow, const char* pszTitle)
    { ToRecord(pWindow)->m_strTitle = pszTitle; };
    ops.m_pfnSetWindowIcon = [](HostWindow*, const IconImage&) {};
    ops.m_pfnMoveWindow = [](HostWindow* pWindow, int x, int y)
    {
        RECT& rc = ToRecord(pWindow)->m_rcClient;
        // Moving keeps the size: {10, 10, 110, 90} moved to (0, 0) becomes {0, 0, 100, 80}.
        rc = {x, y, x + (rc.right - rc.left), y + (rc.bottom - rc.top)};
    };
    ops.m_pfnSizeWindow = [](HostWindow* pWindow, int nWidth, int nHeight)
    {
        // The call count lets a test tell a window made at its final size apart from one that was
        // resized.
        ++ToRecord(pWindow)->m_nSizeCalls;
        RECT& rc = ToRecord(pWindow)->m_rcClient;
        rc.right = rc.left + nWidth;
        rc.bottom = rc.top + nHeight;
    };
    ops.m_pfnShowWindow = [](HostWindow* pWindow, HostShow show)
    {
        RecordedHostWindow& record = *ToRecord(pWindow);
        switch (show)
        {
            case HostShow::Hide:
                record.m_bShown = false;
                break;
            case HostShow::Show:
                record.m_bShown = true;
                break;
            case HostShow::Maximize:
                record.m_bMaximized = true;
                break;
            // Any other show value clears the maximized flag and leaves m_bShown as it was.
            default:
                record.m_bMaximized = false;
                break;
        }
    };
    ops.m_pfnRaiseWindow = [](HostWindow*) {};
    ops.m_pfnIsMaximized = [](HostWindow* pWindow) { return ToRecord(pWindow)->m_bMaximized; };
    // Each loan is a new block, so that drawing into an older one is a use after free.
    ops.m_pfnLendPixels = [](HostWindow* pWindow, int nWidth, int nHeight)
    {
        RecordedHostWindow& record = *ToRecord(pWindow);
        QuarnSurface lent;
        // The previous loan is dropped before any check, so a refused loan leaves m_lent empty, as
        // the client surface test expects once lending is switched off.
        record.m_lent.clear();
        record.m_lent.shrink_to_fit();
        const RECT& rc = record.m_rcClient;
        // A loan is refused when lending is off or when the asked size differs from the recorded
        // client rectangle. The surface is then returned as constructed, with no pixels set.
        if (!Host().m_bLendPixels || nWidth != rc.right - rc.left || nHeight != rc.bottom - rc.top)
            return lent;
        // The fill value differs from black, so a pixel the window never wrote fails the black
        // check in the client surface test.
        record.m_lent.assign(static_cast<size_t>(nWidth) * nHeight, RecordingHost::kUndefinedPixel);
        lent.m_pTopRow = reinterpret_cast<uint8_t*>(record.m_lent.data());
        // Four bytes per pixel: a width of 40 gives a stride of 160.
        lent.m_nStride = nWidth * 4;
        lent.m_nWidth = nWidth;
        lent.m_nHeight = nHeight;
        return lent;
    };
    ops.m_pfnPresent = [](HostWindow* pWindow, const QuarnSurface& pixels, const RECT& rc)
    {
        RecordedHostWindow& record = *ToRecord(pWindow);
        record.m_presented.push_back(rc);
        // A present counts as copied when nothing is lent or when its pixels are not the lent
        // block.
        if (record.m_lent.empty() ||
            pixels.m_pTopRow != reinterpret_cast<uint8_t*>(record.m_lent.data()))
            ++record.m_nCopiedPresents;
    };
    ops.m_pfnPumpEvents = [] { return true; };
    ops.m_pfnPollEvent = [](HostEvent* pEvent)
    {
        std::deque<HostEvent>& events = Host().m_events;
        // Events come out in the order they were queued.
        if (events.empty())
            return false;
        *pEvent = events.front();
        events.pop_front();
        return true;
    };
    // Nothing else can make an event while the test waits: the time passes at once.
    ops.m_pfnWaitEvent = [](uint64_t nMilliseconds)
    {
        ++Host().m_nWaits;
        // UINT64_MAX means a wait with no limit and leaves the clock alone. Any other timeout
        // moves the clock by its full length, so a 100 ms wait adds 100 ticks.
        if (nMilliseconds != UINT64_MAX)
            Host().m_nTicks += nMilliseconds;
        return true;
    };
    ops.m_pfnPushEvent = [](const HostEvent& event)
    {
        // Going through Queue overwrites the event's window and stamps it with the current clock.
        Host().Queue(ToRecord(event.m_pWindow), event);
        return true;
    };
    ops.m_pfnGetKeyState = [] { return Host().m_keyState; };
    ops.m_pfnCaptureMouse = [](bool) {};
    ops.m_pfnShowMessageBox = [](const HostMessageBox&, int*) { return false; };
    ops.m_pfnSetCursor = [](HostCursor cursor) { Host().m_cursor = cursor; };
    return ops;
}

// Every test of this program runs over the recording host, chosen before the first window.
class RecordingHostEnvironment : public ::testing::Environment
{
public:
    // Runs before the first test; the assertion fails if another host is already in use.
    void SetUp() override { ASSERT_TRUE(RecordingHost::Install()); }
};

// Registered during static initialization, before the tests run; gtest takes ownership of the
// environment.
const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new RecordingHostEnvironment);

} // namespace

bool RecordingHost::Install()
{
    // The table is built once and kept for the life of the process.
    static const HostOps s_ops = MakeOps();
    return SelectHost(s_ops);
}

RecordingHost& RecordingHost::Get()
{
    static RecordingHost s_host;
    return s_host;
}

void RecordingHost::Queue(RecordedHostWindow* pWindow, HostEvent event)
{
    event.m_pWindow = ToHostWindow(pWindow);
    // The time is the 64-bit clock cut to a DWORD.
    event.m_dwTime = static_cast<DWORD>(m_nTicks);
    m_events.push_back(event);
}
