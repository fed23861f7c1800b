// Starts a file beside the launcher with its default action, maximised, and blocks the calling
// thread until the started process has ended.
#pragma once

#include "platform/afx/afx.h"

// lpszName is relative to the program folder. TRUE when the shell started it (and it has
// ended, when the shell gave a process to wait for); FALSE when it could not be started, after
// the shell's own message.
BOOL ExecuteAndWait(LPCTSTR lpszName);
