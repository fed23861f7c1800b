// A timer of SetTimer: its window and id, period, procedure and when it is next due.
#pragma once

#include "platform/win32-posix/include/MessageQueue.h"

#include <cstdint>

namespace quarn::win32
{

struct Timer
{
    HWND m_hWnd;
    UINT_PTR m_nId;
    UINT m_uElapse;
    TIMERPROC m_pfnProc;
    uint64_t m_nDue; // on GetTickNow's clock
};

} // namespace quarn::win32
