// The host's events as window messages.
#pragma once

namespace quarn::win32
{

// Pumps the host's events into the queue as messages; input for disabled windows is dropped.
void PumpHostEvents();

} // namespace quarn::win32
