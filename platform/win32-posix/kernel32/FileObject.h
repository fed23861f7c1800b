// An open file behind a file HANDLE: a POSIX descriptor with the access it was opened for.
// Sharing is checked between the handles of this process only; other processes are not
// stopped (there is no mandatory locking on POSIX), and a file deleted while open loses its
// name at once instead of when its last handle closes.
#pragma once

#include "platform/win32-posix/include/Files.h"
#include "platform/win32-posix/kernel32/KernelObject.h"

#include <sys/types.h>

namespace quarn::win32
{

class FileObject : public KernelObject
{
public:
    FileObject(int nFd, dev_t nDevice, ino_t nInode, DWORD dwAccess, DWORD dwShareMode);
    ~FileObject() override;
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    int GetDescriptor() const { return m_nFd; }
    bool CanRead() const { return (m_dwAccess & GENERIC_READ) != 0; }
    bool CanWrite() const { return (m_dwAccess & GENERIC_WRITE) != 0; }

    // Registers an open of the file, or refuses it as a sharing violation. Call before
    // anything that changes the file (truncation).
    bool ClaimShare();

private:
    int m_nFd;
    dev_t m_nDevice;
    ino_t m_nInode;
    DWORD m_dwAccess;
    DWORD m_dwShareMode;
    bool m_bShareClaimed = false;
};

// FALSE when a handle of this process keeps the file from being deleted.
bool CanDeleteOpenFile(dev_t nDevice, ino_t nInode);

} // namespace quarn::win32
