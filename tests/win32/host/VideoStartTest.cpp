// Video comes up on a thread of its own while a top-level window's creation handlers run, and
// the thread that goes on meanwhile keeps its locale.
#include "RecordingHost.h"

#include "platform/win32-posix/host/VideoStart.h"
#include "tests/win32/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <future>

using namespace quarn::win32;

namespace
{

const auto kPatience = std::chrono::seconds(5);

// What a start saw, and when it may end.
struct StartProbe
{
    std::promise<void> m_entered;
    std::promise<void> m_release;
    std::shared_future<void> m_released = m_release.get_future().share();
    std::thread::id m_threadId;
    int m_nCalls = 0;
    bool m_bLocaleSwitched = false;

    void Enter()
    {
        ++m_nCalls;
        m_threadId = std::this_thread::get_id();
        m_entered.set_value();
        m_released.wait_for(kPatience);
    }
};

} // namespace

TEST(VideoStartTest, StartReturnsAtOnceAndOnlyTheFirstStartRuns)
{
    StartProbe probe;
    VideoStart start;
    start.Start([&probe] { probe.Enter(); });
    ASSERT_EQ(std::future_status::ready, probe.m_entered.get_future().wait_for(kPatience));
    EXPECT_TRUE(start.IsPending());
    EXPECT_NE(std::this_thread::get_id(), probe.m_threadId);

    probe.m_release.set_value();
    start.Wait();
    EXPECT_FALSE(start.IsPending());
    start.Start([&probe] { probe.Enter(); });
    EXPECT_FALSE(start.IsPending());
    EXPECT_EQ(1, probe.m_nCalls);
}

TEST(VideoStartTest, StartingThreadKeepsItsLocaleWhileTheStartSwitchesIt)
{
    ASSERT_EQ(1u, MB_CUR_MAX) << "the test program runs in the C locale";
    StartProbe probe;
    VideoStart start;
    // Switches the process's locale, as a video start does to open the input method.
    start.Start(
        [&probe]
        {
            probe.m_bLocaleSwitched = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;
            probe.Enter();
        });
    ASSERT_EQ(std::future_status::ready, probe.m_entered.get_future().wait_for(kPatience));
    EXPECT_EQ(1u, MB_CUR_MAX) << "this thread saw the start's locale";

    probe.m_release.set_value();
    start.Wait();
    const size_t nAfter = MB_CUR_MAX;
    std::setlocale(LC_ALL, "C");
    if (!probe.m_bLocaleSwitched)
        GTEST_SKIP() << "no C.UTF-8 locale here";
    EXPECT_LT(1u, nAfter) << "after the start, the thread follows the process again";
}

// Creates a window while video starts with the given outcome; the start waits for WM_CREATE.
// The exit code is 0 when creation went as it should.
int CreateWhileVideoStarts(bool bVideo)
{
    std::promise<void> created;
    std::shared_future<void> createdSeen = created.get_future().share();
    static std::atomic<bool> s_bStartedBeforeCreate{false};
    RecordingHost::Get().m_initVideo = [createdSeen, bVideo]
    {
        if (createdSeen.wait_for(kPatience) != std::future_status::ready)
            s_bStartedBeforeCreate = true;
        return bVideo;
    };
    MessageRecorder recorder;
    recorder.m_hook = [&created](HWND, UINT uMsg, WPARAM, LPARAM, LRESULT*)
    {
        // A wait cursor while the window loads its pictures must not wait for video.
        if (uMsg == WM_CREATE)
        {
            SetCursor(LoadCursorA(nullptr, IDC_WAIT));
            created.set_value();
        }
        return false;
    };
    const HWND hWnd = CreateWindowExA(0, MessageRecorder::ClassName(), "", WS_POPUP, 0, 0, 10, 10,
                                      nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (recorder.IndexOf(WM_CREATE) < 0 || s_bStartedBeforeCreate)
        return 1;
    if (bVideo)
        return hWnd != nullptr && RecordingHost::Get().m_windows.size() == 1 &&
                       RecordingHost::Get().m_cursor == HostCursor::Wait
                   ? 0
                   : 2;
    return hWnd == nullptr && RecordingHost::Get().m_windows.empty() &&
                   recorder.IndexOf(WM_DESTROY) > recorder.IndexOf(WM_CREATE)
               ? 0
               : 3;
}

// In a process of its own: video is started once per process.
TEST(VideoStartDeathTest, CreationHandlersRunWhileVideoStartsThenTheHostWindowNeedsIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool bVideo : {true, false})
    {
        SCOPED_TRACE(bVideo ? "video comes up" : "no video");
        EXPECT_EXIT(std::exit(CreateWhileVideoStarts(bVideo)), ::testing::ExitedWithCode(0), "");
    }
}
