// chmlib behind ChmArchive, given only what our directory reader accepted.
#include "platform/win32-posix/hhctrl/ChmArchive.h"

#include <chm_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace quarn::hhctrl
{

// Returns nullptr unless the descriptor is a regular file whose directory ReadChmDirectory accepts
// and chmlib can open.
std::unique_ptr<ChmArchive> ChmArchive::Open(int nFd)
{
    struct stat st;
    if (fstat(nFd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0)
        return nullptr;
    // Reads exactly nSize bytes at nOffset, retrying after EINTR and continuing after short reads.
    // For example, if 100 bytes are asked and pread gives 60, the next pass asks 40 at nOffset +
    // 60. End of file or an error returns false.
    const ReadBytesAt readAt = [nFd](uint64_t nOffset, void* pBuffer, size_t nSize)
    {
        auto* pBytes = static_cast<char*>(pBuffer);
        while (nSize > 0)
        {
            const ssize_t nRead = pread(nFd, pBytes, nSize, static_cast<off_t>(nOffset));
            if (nRead < 0 && errno == EINTR)
                continue;
            if (nRead <= 0)
                return false;
            pBytes += nRead;
            nSize -= static_cast<size_t>(nRead);
            nOffset += static_cast<uint64_t>(nRead);
        }
        return true;
    };
    // Casting the size is sound because a negative st_size was rejected above.
    std::optional<std::vector<ChmEntry>> entries =
        ReadChmDirectory(static_cast<uint64_t>(st.st_size), readAt);
    if (!entries)
        return nullptr;
    // The very file checked, even when its name now leads to another.
    const std::string strPath = "/proc/self/fd/" + std::to_string(nFd);
    chmFile* pFile = chm_open(strPath.c_str());
    return pFile ? std::unique_ptr<ChmArchive>(new ChmArchive(pFile, std::move(*entries)))
                 : nullptr;
}

// emplace keeps the first index for a repeated name, so FindEntry finds the earliest entry with
// that name.
ChmArchive::ChmArchive(chmFile* pFile, std::vector<ChmEntry> entries)
    : m_pFile(pFile), m_entries(std::move(entries))
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_entryByName.emplace(m_entries[i].m_strName, i);
}

ChmArchive::~ChmArchive()
{
    chm_close(m_pFile);
}

const ChmEntry* ChmArchive::FindEntry(const std::string& strName) const
{
    const auto found = m_entryByName.find(strName);
    return found == m_entryByName.end() ? nullptr : &m_entries[found->second];
}

std::vector<std::string> ChmArchive::ListFiles() const
{
    std::vector<std::string> names;
    for (const ChmEntry& entry : m_entries)
    {
        // Names come out in directory order, limited to those IsContentFile accepts.
        if (IsContentFile(entry.m_strName))
            names.push_back(entry.m_strName);
    }
    return names;
}

std::optional<uint64_t> ChmArchive::GetFileLength(const std::string& strName) const
{
    const ChmEntry* pEntry = FindEntry(strName);
    return pEntry ? std::optional<uint64_t>(pEntry->m_nLength) : std::nullopt;
}

namespace
{

chmUnitInfo MakeUnitInfo(const ChmEntry& entry)
{
    chmUnitInfo info{};
    info.start = entry.m_nOffset;
    info.length = entry.m_nLength;
    // Section numbers above 2 are passed to chmlib as 2; for example, section 5 gives space 2.
    info.space = static_cast<int>(std::min<uint64_t>(entry.m_nSection, 2));
    std::strncpy(info.path, entry.m_strName.c_str(), CHM_MAX_PATHLEN);
    return info;
}

} // namespace

std::optional<std::string> ChmArchive::ReadFile(const std::string& strName, uint64_t nLimit) const
{
    const ChmEntry* pEntry = FindEntry(strName);
    // Checking the length against nLimit before allocating means the limit also caps the size of
    // the string.
    if (!pEntry || pEntry->m_nLength > nLimit)
        return std::nullopt;
    chmUnitInfo info = MakeUnitInfo(*pEntry);
    std::string strBytes(static_cast<size_t>(info.length), '\0');
    // An empty entry is returned without calling chmlib.
    if (info.length == 0)
        return strBytes;
    const LONGINT64 nRead =
        chm_retrieve_object(m_pFile, &info, reinterpret_cast<unsigned char*>(&strBytes[0]), 0,
                            static_cast<LONGINT64>(info.length));
    // A short read counts as failure, so no partial content is ever returned.
    if (nRead != static_cast<LONGINT64>(info.length))
        return std::nullopt;
    return strBytes;
}

bool ChmArchive::CopyFile(const std::string& strName, std::ostream& out, uint64_t nLimit) const
{
    const ChmEntry* pEntry = FindEntry(strName);
    if (!pEntry || pEntry->m_nLength > nLimit)
        return false;
    chmUnitInfo info = MakeUnitInfo(*pEntry);
    // Copies in fixed 64 KiB chunks, so memory use does not grow with entry size. A 150000-byte
    // entry is read as 65536, 65536 and 18928 bytes.
    unsigned char buffer[64 * 1024];
    LONGUINT64 nDone = 0;
    while (nDone < info.length)
    {
        const LONGINT64 nWanted =
            static_cast<LONGINT64>(std::min<LONGUINT64>(sizeof(buffer), info.length - nDone));
        const LONGINT64 nRead = chm_retrieve_object(m_pFile, &info, buffer, nDone, nWanted);
        // A zero or negative count stops the copy rather than looping forever.
        if (nRead <= 0)
            return false;
        out.write(reinterpret_cast<const char*>(buffer), nRead);
        nDone += static_cast<LONGUINT64>(nRead);
    }
    // A failed write to the stream is reported as false even when every byte was retrieved.
    return static_cast<bool>(out);
}

} // namespace quarn::hhctrl
