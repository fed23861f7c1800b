/*
 * Passes a non-empty path; a null one sets ERROR_INVALID_PARAMETER and an empty one sets
 * dwEmptyError, both returning false.
 */
#include "platform/win32-posix/kernel32/PathArgument.h"

#include "platform/win32-posix/include/LastError.h"

namespace quarn::win32
{

bool CheckPathArgument(LPCSTR lpszPath, DWORD dwEmptyError)
{
    if (lpszPath && *lpszPath)
        return true;
    SetLastError(lpszPath ? dwEmptyError : ERROR_INVALID_PARAMETER);
    return false;
}

} // namespace quarn::win32
