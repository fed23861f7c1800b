// Runs what the thread's queue holds without blocking.
#pragma once

// Dispatches every message already queued or pending (input, posted, paint), without waiting
// for more. A WM_QUIT met on the way is dropped and reported, so that it cannot end a later
// test's loop. Bounded, so that a window that never validates fails its test instead of
// hanging it.
bool PumpPendingMessages();
