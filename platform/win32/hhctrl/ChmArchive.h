// A compiled help file (CHM) read with chmlib: the names of its pages and their bytes. Reads
// are bounded, so a damaged length field cannot make it allocate or write without limit.
#pragma once

#include <cstdint>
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
    // nullptr when the file cannot be read as a compiled help file.
    static std::unique_ptr<ChmArchive> Open(const std::string& strPath);
    ~ChmArchive();
    ChmArchive(const ChmArchive&) = delete;
    ChmArchive& operator=(const ChmArchive&) = delete;

    // The content files ("/index.htm", "/images/logo.gif"), without the archive's own
    // bookkeeping files ("/#SYSTEM", "/$FIftiMain", "::DataSpace/...").
    std::vector<std::string> ListFiles() const;

    // A whole file, when it exists, reads completely and is at most nLimit bytes.
    std::optional<std::string> ReadFile(const std::string& strName, uint64_t nLimit) const;

    // Streams a file to out; false when it is missing, damaged or longer than nLimit bytes.
    bool CopyFile(const std::string& strName, std::ostream& out, uint64_t nLimit) const;

private:
    explicit ChmArchive(chmFile* pFile) : m_pFile(pFile) {}
    chmFile* m_pFile;
};

} // namespace quarn::hhctrl
