// A host for tests of the user functions without a display: a clock the test moves, windows
// as records of what was asked of them, and events the test queues itself, so that message
// order does not depend on a windowing system's timing.
#pragma once

#include "platform/win32-posix/host/Host.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

struct RecordedHostWindow
{
    RECT m_rcClient{};
    quarn::win32::HostWindowStyle m_style;
    std::string m_strTitle;
    bool m_bShown = false;
    bool m_bMaximized = false;
    int m_nSizeCalls = 0;
    std::vector<RECT> m_presented;
    int m_nCopiedPresents = 0;    // presents of pixels other than the lent ones
    std::vector<uint32_t> m_lent; // the pixels lent last, rows of the client width
};

class RecordingHost
{
public:
    // Makes this the process's host; false when another one is already in use.
    static bool Install();
    static RecordingHost& Get();

    void AdvanceClock(uint64_t nMilliseconds) { m_nTicks += nMilliseconds; }

    // Queues an event for a host window as the windowing system would, stamped with the clock.
    void Queue(RecordedHostWindow* pWindow, quarn::win32::HostEvent event);

    std::vector<RecordedHostWindow*> m_windows; // alive, in creation order
    std::deque<quarn::win32::HostEvent> m_events;
    quarn::win32::HostKeyState m_keyState;
    // How video comes up (on the thread that starts it): at once unless a test says otherwise.
    std::function<bool()> m_initVideo;
    quarn::win32::HostCursor m_cursor = quarn::win32::HostCursor::Arrow; // the one last shown
    // Whether windows are lent pixels of their own, and what they hold when lent.
    bool m_bLendPixels = false;
    static constexpr uint32_t kUndefinedPixel = 0xEEEEEEEE;
    uint64_t m_nTicks = 1000;
    int m_nWaits = 0;
};
