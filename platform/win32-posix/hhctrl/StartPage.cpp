// Choosing the start page reads #SYSTEM and the table of contents, both bounded.
#include "platform/win32-posix/hhctrl/StartPage.h"

#include "platform/win32-posix/hhctrl/ChmTopic.h"

#include <strings.h>

namespace quarn::hhctrl
{
namespace
{

// Bounds each read of #SYSTEM and of the contents file to 16 MiB.
constexpr uint64_t kMaxIndexBytes = 16u << 20;

bool FindPage(const std::vector<CachedFile>& files, const std::string& strWanted, StartPage& page)
{
    // "::/pages/a.htm#part" gives the fragment "part" and the name "/pages/a.htm", which
    // MakeSafeRelativePath turns into "pages/a.htm"; an empty or unsafe name fails.
    std::string strName = strWanted;
    const std::string::size_type nHash = strName.find('#');
    const std::string strFragment = nHash == std::string::npos ? "" : strName.substr(nHash + 1);
    strName = strName.substr(0, nHash);
    if (strName.compare(0, 2, "::") == 0)
        strName.erase(0, 2);
    const std::optional<std::string> safeName = MakeSafeRelativePath(strName);
    if (!safeName)
        return false;
    for (const CachedFile& file : files)
    {
        // The first file matching without regard to case wins, and the page keeps the archive's
        // own spelling so the path exists in the cache.
        if (strcasecmp(file.m_strRelativePath.c_str(), safeName->c_str()) == 0)
        {
            page = {file.m_strRelativePath, strFragment};
            return true;
        }
    }
    return false;
}

std::string FindContentsFile(const std::vector<CachedFile>& files, const std::string& strSystem)
{
    // A contents file named in #SYSTEM gets the leading "/" of archive names; otherwise the first
    // listed ".hhc" file is used, and a bare ".hhc" is skipped.
    const std::string strNamed = FindSystemRecord(strSystem, kSystemContentsFile);
    if (!strNamed.empty())
        return "/" + strNamed;
    for (const CachedFile& file : files)
    {
        const std::string& strPath = file.m_strRelativePath;
        if (strPath.size() > 4 && strcasecmp(strPath.c_str() + strPath.size() - 4, ".hhc") == 0)
            return file.m_strArchiveName;
    }
    return {};
}

} // namespace

std::vector<CachedFile> ListCachedFiles(const ChmArchive& archive)
{
    std::vector<CachedFile> files;
    for (const std::string& strName : archive.ListFiles())
    {
        // Names with no safe place are dropped here, so neither extraction nor FindPage can reach
        // them.
        if (std::optional<std::string> relative = MakeSafeRelativePath(strName))
            files.push_back({strName, *relative});
    }
    return files;
}

bool ChooseStartPage(const ChmArchive& archive, const std::vector<CachedFile>& files,
                     const std::string& strAsked, StartPage& page)
{
    if (!strAsked.empty() && FindPage(files, strAsked, page))
        return true;
    // An unreadable or oversized #SYSTEM becomes empty, and FindPage then fails on the empty name
    // and the next choice is tried.
    const std::string strSystem = archive.ReadFile("/#SYSTEM", kMaxIndexBytes).value_or("");
    if (FindPage(files, FindSystemRecord(strSystem, kSystemDefaultTopic), page))
        return true;
    const std::string strContentsFile = FindContentsFile(files, strSystem);
    if (!strContentsFile.empty())
    {
        const std::string strContents =
            archive.ReadFile(strContentsFile, kMaxIndexBytes).value_or("");
        if (FindPage(files, FindFirstContentsTopic(strContents), page))
            return true;
    }
    for (const std::string& strUsual : GetUsualStartPages())
    {
        if (FindPage(files, strUsual, page))
            return true;
    }
    return false;
}

} // namespace quarn::hhctrl
