// Message order over the recording host: what is retrieved when, which events are sent at
// once and which wait in the queue, and what the host is asked to do with a window.
#include "RecordingHost.h"

#include "tests/win32/WindowTestSupport.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

using namespace quarn::win32;

namespace
{

// Removes and dispatches whatever the queue holds, in order, and returns the message ids; with
// pTimes it also collects each message's time stamp. The cap of 100 stops the drain even if the
// queue never runs dry.
std::vector<UINT> TakeAll(std::vector<DWORD>* pTimes = nullptr)
{
    std::vector<UINT> messages;
    MSG msg;
    for (int i = 0; i < 100 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
    {
        messages.push_back(msg.message);
        if (pTimes)
            pTimes->push_back(msg.time);
        // Dispatching runs each window procedure before the next peek, so the next message
        // retrieved is the one left after those handlers ran.
        DispatchMessageA(&msg);
    }
    return messages;
}

// The timer is measured on the host clock that the test moves, not on real time, so whether it is
// due depends only on AdvanceClock and on waits.
TEST(HostMessageOrderTest, TimersRunOnTheHostClock)
{
    RecordingHost& host = RecordingHost::Get();
    MessageRecorder recorder;
    HWND hWnd = CreateRecordedWindow(100, 80);
    // Timer id 7 with a 100 ms period; a zero return would mean no timer was set.
    ASSERT_NE(0u, SetTimer(hWnd, 7, 100, nullptr));
    PostMessageA(hWnd, WM_USER, 0, 0);
    // Posted messages come before paint; the timer is not due yet.
    EXPECT_EQ((std::vector<UINT>{WM_USER, WM_PAINT}), TakeAll());

    // 99 ms is one short of the period, so nothing is due and the queue stays empty.
    host.AdvanceClock(99);
    EXPECT_TRUE(TakeAll().empty());
    host.AdvanceClock(1);
    std::vector<DWORD> times;
    EXPECT_EQ((std::vector<UINT>{WM_TIMER}), TakeAll(&times));
    // The timer message carries the host clock, cut to a DWORD, as its time.
    EXPECT_EQ(static_cast<DWORD>(host.m_nTicks), times[0]);

    // With nothing else to do, GetMessage waits on the host until the next period, once.
    const uint64_t nBefore = host.m_nTicks;
    // Counted before GetMessage so that exactly one host wait can be checked afterwards.
    const int nWaits = host.m_nWaits;
    MSG msg;
    // The queue is empty here, so GetMessage has to wait on the host. The recording host's wait
    // moves the clock by the full timeout at once, which brings the timer due.
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(static_cast<UINT>(WM_TIMER), msg.message);
    // For example, ticks at 1100 after the first WM_TIMER become 1200 after the wait.
    EXPECT_EQ(nBefore + 100, host.m_nTicks);
    EXPECT_EQ(nWaits + 1, host.m_nWaits);
    KillTimer(hWnd, 7);
    DestroyWindow(hWnd);
}

// Events are queued on the host with the host clock as their time. The resize is delivered as a
// sent WM_SIZE while events are read, so it never shows up among the retrieved messages, while the
// click and key keep the times they were queued with.
TEST(HostMessageOrderTest, SizeIsSentAtOnceWhileInputWaitsWithItsOwnTime)
{
    RecordingHost& host = RecordingHost::Get();
    MessageRecorder recorder;
    HWND hWnd = CreateRecordedWindow(100, 80, WS_POPUP | WS_CAPTION | WS_THICKFRAME);
    RecordedHostWindow* pHostWindow = host.m_windows.back();
    // Pending messages from creation are pumped and the record is cleared, so the record holds
    // only what the queued events cause.
    PumpPendingMessages();
    recorder.m_messages.clear();

    HostEvent click;
    click.m_type = HostEventType::MouseDown;
    click.m_button = HostButton::Left;
    click.m_nClicks = 1;
    click.m_x = 5;
    click.m_y = 6;
    host.Queue(pHostWindow, click);
    // Queue stamped the click with m_nTicks at that moment, so reading the clock now gives the
    // same value.
    const DWORD dwClickTime = static_cast<DWORD>(host.m_nTicks);
    host.AdvanceClock(10);
    HostEvent resize;
    resize.m_type = HostEventType::Resized;
    // For a Resized event, m_x and m_y carry the new client width and height, as the
    // MAKELPARAM(120, 90) check below shows.
    resize.m_x = 120;
    resize.m_y = 90;
    host.Queue(pHostWindow, resize);
    HostEvent key;
    key.m_type = HostEventType::KeyDown;
    key.m_nVirtualKey = 'Q';
    host.Queue(pHostWindow, key);

    std::vector<DWORD> times;
    const std::vector<UINT> retrieved = TakeAll(&times);
    ASSERT_EQ((std::vector<UINT>{WM_LBUTTONDOWN, WM_KEYDOWN, WM_PAINT}), retrieved);
    EXPECT_EQ(dwClickTime, times[0]);
    // The key was queued after the clock moved by 10. With the clock at 1000, the click reads 1000
    // and the key reads 1010.
    EXPECT_EQ(dwClickTime + 10, times[1]);
    // WM_SIZE went to the window while the events were read, before any input was taken.
    const std::vector<RecordedMessage> sizes = recorder.Of(WM_SIZE);
    ASSERT_EQ(1u, sizes.size());
    EXPECT_EQ(MAKELPARAM(120, 90), sizes[0].lParam);
    // WM_SIZE comes before the click in the recorder, even though the click was queued first.
    EXPECT_LT(recorder.IndexOf(WM_SIZE), recorder.IndexOf(WM_LBUTTONDOWN));
    DestroyWindow(hWnd);
}

// The window's title, visibility, style flags, client rectangle in screen coordinates, drawing
// outside painting, hiding and destruction must each reach the matching host window record.
TEST(HostMessageOrderTest, WindowStateReachesItsHostWindow)
{
    RecordingHost& host = RecordingHost::Get();
    MessageRecorder recorder;
    const size_t nWindows = host.m_windows.size();
    // Creating a top-level window must add exactly one record through the host's create function.
    HWND hWnd = CreateWindowExA(0, MessageRecorder::ClassName(), "Quarn",
                                WS_OVERLAPPED | WS_THICKFRAME | WS_VISIBLE, 40, 50, 300, 200,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hWnd);
    ASSERT_EQ(nWindows + 1, host.m_windows.size());
    RecordedHostWindow* pHostWindow = host.m_windows.back();
    EXPECT_EQ("Quarn", pHostWindow->m_strTitle);
    EXPECT_TRUE(pHostWindow->m_bShown);
    EXPECT_TRUE(pHostWindow->m_style.m_bResizable);
    EXPECT_TRUE(pHostWindow->m_style.m_bBordered);

    // The host rectangle must start at the client origin in screen coordinates and have the client
    // area's width and height.
    const auto expectHostRectIsClientArea = [&]
    {
        RECT rc;
        GetClientRect(hWnd, &rc);
        POINT pt = {0, 0};
        ClientToScreen(hWnd, &pt);
        const RECT& rcHost = pHostWindow->m_rcClient;
        EXPECT_EQ(pt.x, rcHost.left);
        EXPECT_EQ(pt.y, rcHost.top);
        EXPECT_EQ(rc.right, rcHost.right - rcHost.left);
        EXPECT_EQ(rc.bottom, rcHost.bottom - rcHost.top);
    };
    expectHostRectIsClientArea();
    // Moving and resizing the outer window must carry the host rectangle along with it.
    SetWindowPos(hWnd, nullptr, 10, 20, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
    expectHostRectIsClientArea();

    // Drawing outside painting is shown at once, as the rectangle drawn.
    PumpPendingMessages();
    // The messages pumped just before clear any pending paint, so the last present comes from this
    // SetPixel.
    HDC hdc = GetDC(hWnd);
    SetPixel(hdc, 3, 4, RGB(255, 255, 255));
    ReleaseDC(hWnd, hdc);
    ASSERT_FALSE(pHostWindow->m_presented.empty());
    const RECT& rcShown = pHostWindow->m_presented.back();
    // The pixel at (3, 4) is shown as a one-pixel rectangle whose right and bottom edges are
    // exclusive: 3, 4, 4, 5.
    EXPECT_EQ((std::vector<LONG>{3, 4, 4, 5}),
              (std::vector<LONG>{rcShown.left, rcShown.top, rcShown.right, rcShown.bottom}));

    // Hiding reaches the host as HostShow::Hide, which clears m_bShown.
    ShowWindow(hWnd, SW_HIDE);
    EXPECT_FALSE(pHostWindow->m_bShown);
    DestroyWindow(hWnd);
    // Destroying the window removes its record through the host's destroy function.
    EXPECT_EQ(nWindows, host.m_windows.size());
}

} // namespace

namespace
{

// A creation handler that sizes its window (as the launcher's does) and, when asked, shows it.
LRESULT CALLBACK SizeOnCreateProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_CREATE)
    {
        // WS_POPUP has no frame, so the 330 x 250 window size is also the client size that the
        // test expects.
        SetWindowPos(hWnd, nullptr, 0, 0, 330, 250, SWP_NOZORDER | SWP_NOMOVE);
        SetWindowTextA(hWnd, "Taille finale");
        // A non-null creation parameter is used only as a flag that asks the handler to show the
        // window inside WM_CREATE.
        if (reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams != nullptr)
            ShowWindow(hWnd, SW_SHOW);
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

} // namespace

// The window asks for 300 x 200 and "Taille voulue", and the handler changes both. The host window
// must end up with the handler's size, title and visibility.
TEST(HostMessageOrderTest, HostWindowTakesWhatTheCreationHandlerGave)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = SizeOnCreateProc;
    wc.lpszClassName = "QuarnSizeOnCreate";
    ASSERT_NE(0, RegisterClassA(&wc));
    RecordingHost& host = RecordingHost::Get();
    for (bool bShowInCreate : {false, true})
    {
        SCOPED_TRACE(bShowInCreate ? "shown by WM_CREATE" : "hidden");
        const size_t nWindows = host.m_windows.size();
        HWND hWnd = CreateWindowExA(0, wc.lpszClassName, "Taille voulue", WS_POPUP, 40, 50, 300,
                                    200, nullptr, nullptr, nullptr,
                                    bShowInCreate ? reinterpret_cast<void*>(1) : nullptr);
        ASSERT_NE(nullptr, hWnd);
        ASSERT_EQ(nWindows + 1, host.m_windows.size());
        const RecordedHostWindow* pHostWindow = host.m_windows.back();
        RECT rc;
        GetClientRect(hWnd, &rc);
        EXPECT_EQ(330, rc.right);
        EXPECT_EQ(330, pHostWindow->m_rcClient.right - pHostWindow->m_rcClient.left);
        EXPECT_EQ(250, pHostWindow->m_rcClient.bottom - pHostWindow->m_rcClient.top);
        EXPECT_EQ("Taille finale", pHostWindow->m_strTitle);
        EXPECT_EQ(bShowInCreate, pHostWindow->m_bShown);
        // Made at its final size when the handler did not show it first.
        if (!bShowInCreate)
        {
            // No size calls means the host window was made at 330 x 250, not made at 300 x 200 and
            // then resized.
            EXPECT_EQ(0, pHostWindow->m_nSizeCalls);
        }
        DestroyWindow(hWnd);
    }
    // Unregistering lets the class be registered again if the test runs again.
    UnregisterClassA(wc.lpszClassName, nullptr);
}
