// A compiled help file (CHM): the names of its pages and their bytes. The directory is read and
// checked by our own bounded reader first; chmlib only decompresses. Reads are bounded, so a
// damaged length field cannot make it allocate or write without limit.
#pragma once

#include "platform/win32-posix/hhctrl/ChmDirectory.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct chmFile;

namespace quarn::hhctrl
{

class ChmArchive
{
public:
    // The regular file open on nFd, which stays the caller's; nullptr when it cannot be read
    // as a compiled help file. chmlib opens it anew through /proc, without close-on-exec: open
    // archives only in a process that starts no program.
    static std::unique_ptr<ChmArchive> Open(int nFd);
    ~ChmArchive();
    ChmArchive(const ChmArchive&) = delete;
    ChmArchive& operator=(const ChmArchive&) = delete;

    // The content files ("/index.htm", "/images/logo.gif"), without the archive's own
    // bookkeeping files ("/#SYSTEM", "/$FIftiMain", "::DataSpace/...").
    std::vector<std::string> ListFiles() const;

    // The length the directory gives a file; nothing when there is no such file.
    std::optional<uint64_t> GetFileLength(const std::string& strName) const;

    // A whole file, when it exists, reads completely and is at most nLimit bytes.
    std::optional<std::string> ReadFile(const std::string& strName, uint64_t nLimit) const;

    // Streams a file to out; false when it is missing, damaged or longer than nLimit bytes.
    bool CopyFile(const std::string& strName, std::ostream& out, uint64_t nLimit) const;

private:
    ChmArchive(chmFile* pFile, std::vector<ChmEntry> entries);
    const ChmEntry* FindEntry(const std::string& strName) const;

    chmFile* m_pFile;
    std::vector<ChmEntry> m_entries;
    std::map<std::string, size_t> m_entryByName;
};

} // namespace quarn::hhctrl
