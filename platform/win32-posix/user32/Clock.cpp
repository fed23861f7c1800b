// The user functions' clock is the host's, so message times and input event times agree.
#include "platform/win32-posix/user32/Clock.h"

#include "platform/win32-posix/host/Host.h"

namespace quarn::win32
{

uint64_t GetTickNow()
{
    return GetHost().m_pfnGetTicks();
}

} // namespace quarn::win32
