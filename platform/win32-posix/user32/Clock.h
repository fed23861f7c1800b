// The one clock of the user functions: it stamps messages and runs timers.
#pragma once

#include <cstdint>

namespace quarn::win32
{

// Milliseconds on the host's clock.
uint64_t GetTickNow();

} // namespace quarn::win32
