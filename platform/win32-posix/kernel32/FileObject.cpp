// Open files and the in-process share table.
#include "platform/win32-posix/kernel32/FileObject.h"

#include "platform/win32-posix/include/Files.h"

#include <algorithm>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace quarn::win32
{
namespace
{

// One registered open of a file; device and inode name the file whatever path opened it, so two
// hard links to one file are checked against each other, and m_pOwner tells the destructor which
// entry is its own.
struct ShareEntry
{
    const FileObject* m_pOwner;
    dev_t m_nDevice;
    ino_t m_nInode;
    DWORD m_dwAccess;
    DWORD m_dwShareMode;
};

struct ShareTable
{
    std::mutex m_mutex;
    std::vector<ShareEntry> m_entries;
};

ShareTable& GetShareTable()
{
    // The table is allocated once and never deleted, so it is still usable when a FileObject is
    // destroyed during static teardown.
    static ShareTable* pTable = new ShareTable;
    return *pTable;
}

// Two opens conflict when one reads or writes and the other does not share that.
bool Conflicts(const ShareEntry& a, const ShareEntry& b)
{
    // True when user's access needs a share bit that sharer lacks; for example, user asks
    // GENERIC_WRITE while sharer's mode has only FILE_SHARE_READ.
    auto denies = [](const ShareEntry& user, const ShareEntry& sharer)
    {
        return ((user.m_dwAccess & GENERIC_READ) && !(sharer.m_dwShareMode & FILE_SHARE_READ)) ||
               ((user.m_dwAccess & GENERIC_WRITE) && !(sharer.m_dwShareMode & FILE_SHARE_WRITE));
    };
    // Checked both ways: each open must allow the other's access.
    return denies(a, b) || denies(b, a);
}

} // namespace

FileObject::FileObject(int nFd, dev_t nDevice, ino_t nInode, DWORD dwAccess, DWORD dwShareMode)
    : m_nFd(nFd), m_nDevice(nDevice), m_nInode(nInode), m_dwAccess(dwAccess),
      m_dwShareMode(dwShareMode)
{
}

FileObject::~FileObject()
{
    // An object that ClaimShare refused never entered the table, so there is nothing to remove.
    if (m_bShareClaimed)
    {
        ShareTable& table = GetShareTable();
        std::lock_guard<std::mutex> lock(table.m_mutex);
        auto& entries = table.m_entries;
        // Matches by owner pointer, so the other opens of the same file keep their entries.
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [this](const ShareEntry& e) { return e.m_pOwner == this; }),
                      entries.end());
    }
    // The descriptor is closed whether or not the claim succeeded, so a refused open still
    // releases it when its last reference goes.
    close(m_nFd);
}

bool FileObject::ClaimShare()
{
    ShareEntry self{this, m_nDevice, m_nInode, m_dwAccess, m_dwShareMode};
    ShareTable& table = GetShareTable();
    std::lock_guard<std::mutex> lock(table.m_mutex);
    for (const ShareEntry& other : table.m_entries)
    {
        // The scan and the push_back happen under one lock, so two concurrent claims cannot both
        // pass against each other; an empty table accepts any open.
        if (other.m_nDevice == m_nDevice && other.m_nInode == m_nInode && Conflicts(self, other))
            return false;
    }
    table.m_entries.push_back(self);
    m_bShareClaimed = true;
    return true;
}

bool CanDeleteOpenFile(dev_t nDevice, ino_t nInode)
{
    ShareTable& table = GetShareTable();
    std::lock_guard<std::mutex> lock(table.m_mutex);
    // With no entry for the file this is true; one entry lacking FILE_SHARE_DELETE is enough to
    // make it false.
    return std::none_of(table.m_entries.begin(), table.m_entries.end(),
                        [&](const ShareEntry& e)
                        {
                            return e.m_nDevice == nDevice && e.m_nInode == nInode &&
                                   !(e.m_dwShareMode & FILE_SHARE_DELETE);
                        });
}

} // namespace quarn::win32
