// Full paths beside the running executable, so that nothing depends on the current directory.
// Narrow-character paths only; paths of MAX_PATH characters or more are refused (see below).
#pragma once

#include "platform/afx/afx.h"

// The name appended to the program folder. Empty when the executable's own path cannot be
// read in full or is too long to split: an empty path is found nowhere, whereas the bare name
// would silently be looked up in the current directory.
CString GetProgramFilePath(LPCTSTR lpszName);
