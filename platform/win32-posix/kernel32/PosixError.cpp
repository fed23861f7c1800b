// errno to Win32 error codes.
#include "platform/win32-posix/kernel32/PosixError.h"

#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/kernel32/PosixPath.h"

#include <cerrno>
#include <sys/stat.h>

namespace quarn::win32
{

// Each errno listed maps to the nearest Win32 code; 0 gives ERROR_SUCCESS and any errno not listed
// gives kErrorGenFailure.
DWORD MapErrnoToWin32(int nErrno)
{
    switch (nErrno)
    {
        case 0:
            return ERROR_SUCCESS;
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        // A non-folder or a symlink loop along the way is reported as a bad path, not a missing
        // file.
        case ENOTDIR:
        case ELOOP:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return ERROR_ACCESS_DENIED;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return ERROR_DISK_FULL;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        case EEXIST:
            return ERROR_FILE_EXISTS;
        case ENOTEMPTY:
            return ERROR_DIR_NOT_EMPTY;
        case EBADF:
            return ERROR_INVALID_HANDLE;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        case EBUSY:
        case ETXTBSY:
            return ERROR_SHARING_VIOLATION;
        case ESPIPE:
            return ERROR_SEEK_ON_DEVICE;
        case EFAULT:
            return kErrorNoAccess;
        default:
            return kErrorGenFailure;
    }
}

void SetLastErrorFromErrno(int nErrno, const std::string& strPosixPath)
{
    DWORD dwError = MapErrnoToWin32(nErrno);
    // Only ENOENT needs the parent folder checked. For "/missing/file", if /missing is absent or a
    // plain file, stat fails or S_ISDIR is false and the code becomes ERROR_PATH_NOT_FOUND. If
    // /missing is a folder, the code stays ERROR_FILE_NOT_FOUND.
    if (nErrno == ENOENT)
    {
        struct stat st;
        // A bare relative name gives ".", so the current folder is the one tested.
        std::string strFolder = GetPosixParentFolder(strPosixPath);
        if (stat(strFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            dwError = ERROR_PATH_NOT_FOUND;
    }
    SetLastError(dwError);
}

} // namespace quarn::win32
