// File handles over POSIX descriptors: open, read, write, seek, size, delete, attributes.
// Not emulated: overlapped I/O, the FILE_FLAG_* options and security attributes (ignored).
#include "platform/win32-posix/include/Files.h"

#include "platform/win32-posix/kernel32/FileObject.h"
#include "platform/win32-posix/kernel32/FileStat.h"
#include "platform/win32-posix/kernel32/PathArgument.h"
#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/kernel32/PosixError.h"
#include "platform/win32-posix/kernel32/PosixPath.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quarn::win32;

namespace
{

int OpenWithoutBlocking(const std::string& strPath, int nFlags, mode_t nMode)
{
    int nFd;
    do
    {
        // O_NONBLOCK keeps an open of a FIFO from hanging; it is cleared once open.
        nFd = open(strPath.c_str(), nFlags | O_CLOEXEC | O_NONBLOCK, nMode);
    } while (nFd < 0 && errno == EINTR);
    if (nFd >= 0)
        fcntl(nFd, F_SETFL, fcntl(nFd, F_GETFL) & ~O_NONBLOCK);
    return nFd;
}

// What each creation disposition does with a missing file and with an existing one.
struct CreationMode
{
    DWORD m_dwDisposition;
    bool m_bCreateMissing;
    bool m_bOpenExisting;    // if not, an existing file fails with ERROR_FILE_EXISTS
    bool m_bTruncate;        // an existing file, once the sharing check has passed
    bool m_bNeedsWrite;      // refused without GENERIC_WRITE
    bool m_bReportsExisting; // ERROR_ALREADY_EXISTS on success when the file was there
};

// clang-format off
constexpr CreationMode kCreationModes[] = {
    // disposition      create missing  open existing  truncate  needs write  reports existing
    {CREATE_NEW,        true,           false,         false,    false,       false},
    {CREATE_ALWAYS,     true,           true,          true,     false,       true},
    {OPEN_EXISTING,     false,          true,          false,    false,       false},
    {OPEN_ALWAYS,       true,           true,          false,    false,       true},
    {TRUNCATE_EXISTING, false,          true,          true,     true,        false},
};
// clang-format on

const CreationMode* FindCreationMode(DWORD dwDisposition)
{
    for (const CreationMode& mode : kCreationModes)
        if (mode.m_dwDisposition == dwDisposition)
            return &mode;
    return nullptr;
}

// Opens or creates the file as the mode says; on failure sets the last error and returns -1.
// Creating and opening an existing file are separate steps so that an existing file is
// truncated only after the sharing check, and so that we know which case happened; a file
// deleted or created between the two steps is tried again a few times.
int OpenForMode(const std::string& strPath, const CreationMode& mode, int nAccessFlags,
                mode_t nMode, bool* pbExisted)
{
    *pbExisted = true;
    int nFd = -1;
    for (int nAttempt = 0; nFd < 0 && nAttempt < 4; ++nAttempt)
    {
        if (mode.m_bCreateMissing)
        {
            nFd = OpenWithoutBlocking(strPath, nAccessFlags | O_CREAT | O_EXCL, nMode);
            if (nFd >= 0)
            {
                *pbExisted = false;
                return nFd;
            }
            if (errno != EEXIST)
                break;
            if (!mode.m_bOpenExisting)
            {
                SetLastError(ERROR_FILE_EXISTS);
                return -1;
            }
        }
        nFd = OpenWithoutBlocking(strPath, mode.m_bTruncate ? O_RDWR : nAccessFlags, 0);
        if (nFd < 0 && !(mode.m_bCreateMissing && errno == ENOENT))
            break;
    }
    if (nFd < 0)
        SetLastErrorFromErrno(errno, strPath);
    return nFd;
}

std::shared_ptr<FileObject> FindFile(HANDLE hFile)
{
    std::shared_ptr<FileObject> pFile = FindKernelObjectAs<FileObject>(hFile);
    if (!pFile)
        SetLastError(ERROR_INVALID_HANDLE);
    return pFile;
}

bool CheckAccess(const FileObject& file, bool bWrite)
{
    if (!(bWrite ? file.CanWrite() : file.CanRead()))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

// The checks ReadFile and WriteFile share: the count done is 0 until bytes move, overlapped
// I/O is refused, and the handle must have been opened for the transfer.
std::shared_ptr<FileObject> FindFileForTransfer(HANDLE hFile, LPCVOID lpBuffer, DWORD nBytes,
                                                LPDWORD lpDone, LPOVERLAPPED lpOverlapped,
                                                bool bWrite)
{
    if (lpDone)
        *lpDone = 0;
    std::shared_ptr<FileObject> pFile = FindFile(hFile);
    if (!pFile)
        return nullptr;
    if (lpOverlapped || (!lpBuffer && nBytes))
    {
        SetLastError(lpOverlapped ? ERROR_INVALID_PARAMETER : kErrorNoAccess);
        return nullptr;
    }
    return CheckAccess(*pFile, bWrite) ? pFile : nullptr;
}

} // namespace

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES, DWORD dwCreationDisposition, DWORD dwFlags, HANDLE)
{
    if (!CheckPathArgument(lpFileName))
        return INVALID_HANDLE_VALUE;
    const bool bRead = (dwDesiredAccess & GENERIC_READ) != 0;
    const bool bWrite = (dwDesiredAccess & GENERIC_WRITE) != 0;
    const CreationMode* pMode = FindCreationMode(dwCreationDisposition);
    if (!pMode || (pMode->m_bNeedsWrite && !bWrite))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const int nAccessFlags = bWrite ? (bRead ? O_RDWR : O_WRONLY) : O_RDONLY;
    const mode_t nMode = (dwFlags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;

    const std::string strPath = ToPosixPath(lpFileName);
    bool bExisted = true;
    const int nFd = OpenForMode(strPath, *pMode, nAccessFlags, nMode, &bExisted);
    if (nFd < 0)
        return INVALID_HANDLE_VALUE;

    struct stat st;
    if (fstat(nFd, &st) != 0 || S_ISDIR(st.st_mode))
    {
        // Windows opens a folder only with backup semantics, which the launcher never asks.
        close(nFd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    auto pFile = std::make_shared<FileObject>(
        nFd, st.st_dev, st.st_ino, dwDesiredAccess & (GENERIC_READ | GENERIC_WRITE), dwShareMode);
    if (!pFile->ClaimShare())
    {
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    if (pMode->m_bTruncate && bExisted && ftruncate(nFd, 0) != 0)
    {
        SetLastErrorFromErrno(errno, strPath);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE hFile = RegisterKernelObject(std::move(pFile));
    SetLastError(pMode->m_bReportsExisting && bExisted ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return hFile;
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
                     LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped)
{
    std::shared_ptr<FileObject> pFile = FindFileForTransfer(
        hFile, lpBuffer, nNumberOfBytesToRead, lpNumberOfBytesRead, lpOverlapped, false);
    if (!pFile)
        return FALSE;
    // A disk file gives all that was asked except at its end; short reads are continued.
    auto* pBytes = static_cast<unsigned char*>(lpBuffer);
    DWORD dwDone = 0;
    while (dwDone < nNumberOfBytesToRead)
    {
        ssize_t nRead =
            read(pFile->GetDescriptor(), pBytes + dwDone, nNumberOfBytesToRead - dwDone);
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0)
        {
            if (lpNumberOfBytesRead)
                *lpNumberOfBytesRead = dwDone;
            SetLastError(MapErrnoToWin32(errno));
            return FALSE;
        }
        if (nRead == 0)
            break;
        dwDone += static_cast<DWORD>(nRead);
    }
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = dwDone;
    return TRUE;
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                      LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped)
{
    std::shared_ptr<FileObject> pFile = FindFileForTransfer(
        hFile, lpBuffer, nNumberOfBytesToWrite, lpNumberOfBytesWritten, lpOverlapped, true);
    if (!pFile)
        return FALSE;
    const auto* pBytes = static_cast<const unsigned char*>(lpBuffer);
    DWORD dwDone = 0;
    while (dwDone < nNumberOfBytesToWrite)
    {
        ssize_t nWritten =
            write(pFile->GetDescriptor(), pBytes + dwDone, nNumberOfBytesToWrite - dwDone);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
        {
            if (lpNumberOfBytesWritten)
                *lpNumberOfBytesWritten = dwDone;
            SetLastError(nWritten == 0 ? ERROR_DISK_FULL : MapErrnoToWin32(errno));
            return FALSE;
        }
        dwDone += static_cast<DWORD>(nWritten);
    }
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = dwDone;
    return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                            DWORD dwMoveMethod)
{
    std::shared_ptr<FileObject> pFile = FindFile(hFile);
    if (!pFile)
        return INVALID_SET_FILE_POINTER;
    const int nFd = pFile->GetDescriptor();
    // Without the high part the distance is a signed 32-bit value.
    int64_t nDistance = lDistanceToMove;
    if (lpDistanceToMoveHigh)
        nDistance = static_cast<int64_t>(
            (static_cast<uint64_t>(static_cast<uint32_t>(*lpDistanceToMoveHigh)) << 32) |
            static_cast<uint32_t>(lDistanceToMove));
    int64_t nBase = 0;
    if (dwMoveMethod == FILE_CURRENT)
    {
        nBase = lseek(nFd, 0, SEEK_CUR);
    }
    else if (dwMoveMethod == FILE_END)
    {
        struct stat st;
        nBase = fstat(nFd, &st) == 0 ? st.st_size : -1;
    }
    else if (dwMoveMethod != FILE_BEGIN)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (nBase < 0)
    {
        SetLastError(MapErrnoToWin32(errno));
        return INVALID_SET_FILE_POINTER;
    }
    int64_t nTarget = 0;
    if (__builtin_add_overflow(nBase, nDistance, &nTarget))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (nTarget < 0)
    {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    if (lseek(nFd, static_cast<off_t>(nTarget), SEEK_SET) < 0)
    {
        SetLastError(MapErrnoToWin32(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (lpDistanceToMoveHigh)
        *lpDistanceToMoveHigh = static_cast<LONG>(nTarget >> 32);
    const DWORD dwLow = static_cast<DWORD>(nTarget);
    // The one success that looks like failure says so through the last error.
    if (dwLow == INVALID_SET_FILE_POINTER)
        SetLastError(ERROR_SUCCESS);
    return dwLow;
}

BOOL WINAPI SetEndOfFile(HANDLE hFile)
{
    std::shared_ptr<FileObject> pFile = FindFile(hFile);
    if (!pFile || !CheckAccess(*pFile, true))
        return FALSE;
    off_t nPosition = lseek(pFile->GetDescriptor(), 0, SEEK_CUR);
    if (nPosition < 0 || ftruncate(pFile->GetDescriptor(), nPosition) != 0)
    {
        SetLastError(MapErrnoToWin32(errno));
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    std::shared_ptr<FileObject> pFile = FindFile(hFile);
    if (!pFile)
        return INVALID_FILE_SIZE;
    struct stat st;
    if (fstat(pFile->GetDescriptor(), &st) != 0)
    {
        SetLastError(MapErrnoToWin32(errno));
        return INVALID_FILE_SIZE;
    }
    const uint64_t nSize = static_cast<uint64_t>(st.st_size);
    if (lpFileSizeHigh)
        *lpFileSizeHigh = static_cast<DWORD>(nSize >> 32);
    const DWORD dwLow = static_cast<DWORD>(nSize);
    if (dwLow == INVALID_FILE_SIZE)
        SetLastError(ERROR_SUCCESS);
    return dwLow;
}

BOOL WINAPI FlushFileBuffers(HANDLE hFile)
{
    std::shared_ptr<FileObject> pFile = FindFile(hFile);
    if (!pFile || !CheckAccess(*pFile, true))
        return FALSE;
    // Files that cannot be synced (pipes, some devices) have nothing to flush.
    if (fsync(pFile->GetDescriptor()) != 0 && errno != EINVAL && errno != EROFS)
    {
        SetLastError(MapErrnoToWin32(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR lpFileName)
{
    if (!CheckPathArgument(lpFileName))
        return FALSE;
    const std::string strPath = ToPosixPath(lpFileName);
    struct stat st;
    if (lstat(strPath.c_str(), &st) != 0)
    {
        SetLastErrorFromErrno(errno, strPath);
        return FALSE;
    }
    // Windows refuses to delete folders and read-only files here; POSIX would not.
    if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!CanDeleteOpenFile(st.st_dev, st.st_ino))
    {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    if (unlink(strPath.c_str()) != 0)
    {
        SetLastErrorFromErrno(errno, strPath);
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName)
{
    if (!CheckPathArgument(lpFileName))
        return INVALID_FILE_ATTRIBUTES;
    const std::string strPath = ToPosixPath(lpFileName);
    struct stat st;
    if (stat(strPath.c_str(), &st) != 0)
    {
        SetLastErrorFromErrno(errno, strPath);
        return INVALID_FILE_ATTRIBUTES;
    }
    return GetWin32FileAttributes(st);
}
