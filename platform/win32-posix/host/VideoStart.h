// Bringing a host's video up takes tens of milliseconds: its libraries, the display server, the
// input method. It runs on a thread of its own so that the program goes on meanwhile (a window's
// creation handlers load its pictures); the first use of the host then waits for it.
#pragma once

#include <atomic>
#include <functional>
#include <locale.h>
#include <mutex>
#include <thread>

namespace quarn::win32
{

class VideoStart
{
public:
    VideoStart() = default;
    VideoStart(const VideoStart&) = delete;
    VideoStart& operator=(const VideoStart&) = delete;
    ~VideoStart();

    // Runs the start on a thread of its own, the first time only. Meanwhile the calling thread
    // keeps a copy of the process's locale: a video start may switch it (to open the input
    // method) while this thread formats or compares text.
    void Start(std::function<void()> start);
    // From Start until the thread that started has waited for the end.
    bool IsPending() const { return m_bPending.load(); }
    void Wait();

private:
    void KeepLocale();
    void RestoreLocale();

    std::mutex m_mutex;
    std::thread m_thread;
    std::thread::id m_starterId;
    locale_t m_starterLocale = nullptr; // the copy the starting thread uses meanwhile
    std::atomic<bool> m_bPending{false};
    bool m_bStarted = false;
};

} // namespace quarn::win32
