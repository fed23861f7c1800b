// The user's input through SDL's queue, simulated with the Win32 subset's test hook: clicks and
// keys reach windows as Windows delivers them. Linux only, as the hook is ours.
#include "WindowTestSupport.h"

#include "platform/win32-posix/testhooks/TestHooks.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{

// The user's input, through SDL's queue: clicks and keys reach an enabled window with client
// coordinates, and are dropped (not kept for later) while it is disabled.
TEST(WindowInputTest, DisabledWindowDropsInput)
{
    MessageRecorder recorder;
    HWND hWnd = CreateRecordedWindow(200, 100);
    PumpPendingMessages();
    recorder.m_messages.clear();
    ASSERT_TRUE(QuarnSimulateInput(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34)));
    ASSERT_TRUE(QuarnSimulateInput(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(12, 34)));
    PumpPendingMessages();
    std::vector<RecordedMessage> downs = recorder.Of(WM_LBUTTONDOWN);
    ASSERT_EQ(1u, downs.size());
    EXPECT_EQ(12, GET_X_LPARAM(downs[0].lParam));
    EXPECT_EQ(34, GET_Y_LPARAM(downs[0].lParam));
    EXPECT_EQ(static_cast<WPARAM>(MK_LBUTTON), downs[0].wParam & MK_LBUTTON);
    EXPECT_EQ(0u, recorder.Of(WM_LBUTTONUP)[0].wParam & MK_LBUTTON);

    EnableWindow(hWnd, FALSE);
    recorder.m_messages.clear();
    QuarnSimulateInput(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    QuarnSimulateInput(hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    PumpPendingMessages();
    EnableWindow(hWnd, TRUE);
    PumpPendingMessages();
    EXPECT_TRUE(recorder.Of(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(recorder.Of(WM_KEYDOWN).empty());
    DestroyWindow(hWnd);
}

TEST(WindowInputTest, DoubleClickIsTwoButtonDownsWithoutDblClks)
{
    MessageRecorder recorder;
    HWND hWnd = CreateRecordedWindow(50, 50);
    PumpPendingMessages();
    recorder.m_messages.clear();
    QuarnSimulateInput(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    QuarnSimulateInput(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    QuarnSimulateInput(hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    PumpPendingMessages();
    EXPECT_EQ(2u, recorder.Of(WM_LBUTTONDOWN).size());
    EXPECT_TRUE(recorder.Of(WM_LBUTTONDBLCLK).empty());
    DestroyWindow(hWnd);
}

TEST(WindowInputTest, AltF4FromTheKeyboardClosesTheWindow)
{
    MessageRecorder recorder;
    HWND hWnd = CreateRecordedWindow(50, 50);
    PumpPendingMessages();
    ASSERT_TRUE(QuarnSimulateInput(hWnd, WM_SYSKEYDOWN, VK_F4, 0));
    PumpPendingMessages();
    EXPECT_FALSE(IsWindow(hWnd));
    ASSERT_EQ(1u, recorder.Of(WM_SYSKEYDOWN).size());
    EXPECT_EQ(static_cast<WPARAM>(VK_F4), recorder.Of(WM_SYSKEYDOWN)[0].wParam);
}

} // namespace
