// chmlib behind ChmArchive.
#include "platform/win32/hhctrl/ChmArchive.h"

#include <chm_lib.h>

#include <algorithm>

namespace quarn::hhctrl
{
namespace
{

// chm_enumerate's callback: pContext is ListFiles' vector of names, and returning
// CHM_ENUMERATOR_CONTINUE keeps the walk going to the next entry.
int AddFileName(chmFile*, chmUnitInfo* pInfo, void* pContext)
{
    static_cast<std::vector<std::string>*>(pContext)->push_back(pInfo->path);
    return CHM_ENUMERATOR_CONTINUE;
}

} // namespace

// A file chmlib cannot open gives null; otherwise the archive owns the handle, and its destructor
// closes it.
std::unique_ptr<ChmArchive> ChmArchive::Open(const std::string& strPath)
{
    chmFile* pFile = chm_open(strPath.c_str());
    return pFile ? std::unique_ptr<ChmArchive>(new ChmArchive(pFile)) : nullptr;
}

ChmArchive::~ChmArchive()
{
    chm_close(m_pFile);
}

std::vector<std::string> ChmArchive::ListFiles() const
{
    std::vector<std::string> names;
    chm_enumerate(m_pFile, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, AddFileName, &names);
    return names;
}

// An object that does not resolve or is larger than nLimit gives no value. An empty object returns
// an empty string without a retrieve call, and a short read gives no value rather than partial
// bytes.
std::optional<std::string> ChmArchive::ReadFile(const std::string& strName, uint64_t nLimit) const
{
    chmUnitInfo info;
    if (chm_resolve_object(m_pFile, strName.c_str(), &info) != CHM_RESOLVE_SUCCESS ||
        info.length > nLimit)
        return std::nullopt;
    std::string strBytes(static_cast<size_t>(info.length), '\0');
    if (info.length == 0)
        return strBytes;
    const LONGINT64 nRead =
        chm_retrieve_object(m_pFile, &info, reinterpret_cast<unsigned char*>(&strBytes[0]), 0,
                            static_cast<LONGINT64>(info.length));
    if (nRead != static_cast<LONGINT64>(info.length))
        return std::nullopt;
    return strBytes;
}

bool ChmArchive::CopyFile(const std::string& strName, std::ostream& out, uint64_t nLimit) const
{
    chmUnitInfo info;
    if (chm_resolve_object(m_pFile, strName.c_str(), &info) != CHM_RESOLVE_SUCCESS ||
        info.length > nLimit)
        return false;
    // Copies chunks of at most 64 KiB from increasing offsets; a read of zero or less stops with
    // false, and whatever was already written stays in out.
    unsigned char buffer[64 * 1024];
    LONGUINT64 nDone = 0;
    while (nDone < info.length)
    {
        const LONGINT64 nWanted =
            static_cast<LONGINT64>(std::min<LONGUINT64>(sizeof(buffer), info.length - nDone));
        const LONGINT64 nRead = chm_retrieve_object(m_pFile, &info, buffer, nDone, nWanted);
        if (nRead <= 0)
            return false;
        out.write(reinterpret_cast<const char*>(buffer), nRead);
        nDone += static_cast<LONGUINT64>(nRead);
    }
    // The result also tells whether the stream accepted every write.
    return static_cast<bool>(out);
}

} // namespace quarn::hhctrl
