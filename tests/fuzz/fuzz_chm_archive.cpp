// The HTML Help component's reading of any compiled help file, as its reading child does it:
// our directory reader, chmlib opening the file and decompressing, the start page chosen from
// #SYSTEM and the table of contents, the limits checked, then every page read (into nothing,
// where the component writes it into the cache).
#include "platform/win32-posix/hhctrl/ChmArchive.h"
#include "platform/win32-posix/hhctrl/HelpCache.h"
#include "platform/win32-posix/hhctrl/StartPage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <ostream>
#include <string>
#include <unistd.h>

using namespace quarn::hhctrl;

namespace
{

// Counts what is written and keeps nothing.
class NullBuffer : public std::streambuf
{
protected:
    int overflow(int ch) override { return ch; }
    std::streamsize xsputn(const char*, std::streamsize nCount) override { return nCount; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A file in memory: chmlib opens it again by its /proc name, as the component's file.
    const int nFd = memfd_create("fuzz_chm_archive.chm", MFD_CLOEXEC);
    if (nFd < 0 || (size > 0 && write(nFd, data, size) != static_cast<ssize_t>(size)))
        std::abort();
    if (const std::unique_ptr<ChmArchive> pArchive = ChmArchive::Open(nFd))
    {
        const std::vector<CachedFile> files = ListCachedFiles(*pArchive);
        StartPage page;
        ChooseStartPage(*pArchive, files, "", page);
        ChooseStartPage(*pArchive, files, "/index.htm#x", page);
        std::string strError;
        if (CheckHelpFileLimits(*pArchive, files, size, strError))
        {
            NullBuffer buffer;
            std::ostream out(&buffer);
            for (const CachedFile& file : files)
                pArchive->CopyFile(file.m_strArchiveName, out, kMaxCachedFileBytes);
        }
    }
    close(nFd);
    return 0;
}
