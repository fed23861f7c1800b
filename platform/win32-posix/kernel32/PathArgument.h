// The check every function taking a path makes first: null is an invalid parameter, an empty
// path names nothing (the error for that is the function's own).
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

namespace quarn::win32
{

// True for a non-empty path; otherwise sets the last error and returns false.
bool CheckPathArgument(LPCSTR lpszPath, DWORD dwEmptyError = ERROR_PATH_NOT_FOUND);

} // namespace quarn::win32
