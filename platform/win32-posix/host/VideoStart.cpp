#include "platform/win32-posix/host/VideoStart.h"

#include <system_error>
#include <utility>

namespace quarn::win32
{

VideoStart::~VideoStart()
{
    if (m_thread.joinable())
        m_thread.join();
    if (std::this_thread::get_id() == m_starterId)
        RestoreLocale();
}

void VideoStart::Start(std::function<void()> start)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bStarted)
        return;
    m_bStarted = true;
    KeepLocale();
    try
    {
        m_thread = std::thread(std::move(start));
    }
    catch (const std::system_error&)
    {
        // No thread to spare: video comes up on first use, as it would without a start.
        RestoreLocale();
        return;
    }
    m_starterId = std::this_thread::get_id();
    m_bPending = true;
}

void VideoStart::Wait()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_thread.joinable())
        m_thread.join();
    // Only the starting thread can take back its own locale; until it has, the start is pending.
    if (std::this_thread::get_id() != m_starterId)
        return;
    RestoreLocale();
    m_bPending = false;
}

void VideoStart::KeepLocale()
{
    if (uselocale(nullptr) != LC_GLOBAL_LOCALE)
        return; // a locale of the thread's own already
    m_starterLocale = duplocale(LC_GLOBAL_LOCALE);
    if (m_starterLocale)
        uselocale(m_starterLocale);
}

void VideoStart::RestoreLocale()
{
    if (!m_starterLocale)
        return;
    uselocale(LC_GLOBAL_LOCALE);
    freelocale(m_starterLocale);
    m_starterLocale = nullptr;
}

} // namespace quarn::win32
