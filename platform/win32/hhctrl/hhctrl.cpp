// hhctrl.ocx: shows a compiled help file to the user. An installed help viewer on PATH (xchm,
// kchmviewer) gets the file itself; otherwise the pages are extracted into the per-user cache
// and the start page opens in the desktop's browser through xdg-open. Neither is waited for.
// Usage: hhctrl.ocx FILE.chm [PAGE]. Messages are French, on stderr, with a non-zero exit.
#include "platform/win32/hhctrl/ChmArchive.h"
#include "platform/win32/hhctrl/ChmTopic.h"
#include "platform/win32/hhctrl/HelpCache.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The process environment, passed to posix_spawnp so that the viewer or xdg-open inherits it.
extern char** environ;

using namespace quarn::hhctrl;

namespace
{

// Caps #SYSTEM and the table of contents at 16 MiB (16 << 20 bytes) when read whole.
constexpr uint64_t kMaxIndexBytes = 16u << 20;

// A page to open: its path inside the cache folder, and the part after '#' without the '#', empty
// when there was none.
struct StartPage
{
    std::string m_strRelativePath;
    std::string m_strFragment;
};

int Fail(const std::string& strMessage)
{
    std::fprintf(stderr, "hhctrl.ocx\u00A0: %s\n", strMessage.c_str());
    return 1;
}

std::string Quote(const std::string& strText)
{
    return "«\u00A0" + strText + "\u00A0»";
}

// Matches a page named by the help file against the pages it holds, as Windows does without
// regard to letter case.
bool FindPage(const std::vector<CachedFile>& files, const std::string& strWanted, StartPage& page)
{
    std::string strName = strWanted;
    // "::/Pages/A.htm#top" gives the fragment "top", then "/Pages/A.htm" once "::" is dropped,
    // then "Pages/A.htm" to compare with each relative path.
    const std::string::size_type nHash = strName.find('#');
    const std::string strFragment = nHash == std::string::npos ? "" : strName.substr(nHash + 1);
    strName = strName.substr(0, nHash);
    if (strName.compare(0, 2, "::") == 0)
        strName.erase(0, 2);
    // An empty name fails here, so an empty record falls through to the next choice.
    const std::optional<std::string> safeName = MakeSafeRelativePath(strName);
    if (!safeName)
        return false;
    for (const CachedFile& file : files)
    {
        // The first match in listing order wins; the page keeps the file's own letter case.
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
    // A leading slash gives the named contents file the form of the archive names ReadFile takes.
    const std::string strNamed = FindSystemRecord(strSystem, kSystemContentsFile);
    if (!strNamed.empty())
        return "/" + strNamed;
    for (const CachedFile& file : files)
    {
        const std::string& strPath = file.m_strRelativePath;
        // Otherwise the first file ending in ".hhc" in any case, with at least one character
        // before it; its archive name is returned for reading.
        if (strPath.size() > 4 && strcasecmp(strPath.c_str() + strPath.size() - 4, ".hhc") == 0)
            return file.m_strArchiveName;
    }
    return {};
}

// The page asked for, else the help file's default topic, else the first entry of its table
// of contents, else a usual start page.
bool ChooseStartPage(const ChmArchive& archive, const std::vector<CachedFile>& files,
                     const std::string& strAsked, StartPage& page)
{
    if (!strAsked.empty() && FindPage(files, strAsked, page))
        return true;
    // A missing or oversized #SYSTEM reads as empty, so no record is found and the choice goes on.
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

std::string MakeFileUrl(const std::string& strPath, const std::string& strFragment)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string strUrl = "file://";
    // Iterating as unsigned char keeps isalnum defined for bytes above 0x7F.
    for (unsigned char ch : strPath)
    {
        if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '.' || ch == '_' || ch == '~')
        {
            strUrl += static_cast<char>(ch);
        }
        else
        {
            strUrl += '%';
            strUrl += kHex[ch >> 4];
            strUrl += kHex[ch & 0xF];
        }
    }
    return strFragment.empty() ? strUrl : strUrl + "#" + strFragment;
}

std::string FindInPath(const char* pszProgram)
{
    const char* pszPath = std::getenv("PATH");
    std::string strPath = pszPath ? pszPath : "";
    size_t nStart = 0;
    // "<=" makes a trailing colon, or an empty or unset PATH, yield one empty entry, which stands
    // for the current folder.
    while (nStart <= strPath.size())
    {
        // With no colon left, find gives npos and the entry runs to the end; nStart then passes
        // the size and the loop ends.
        const size_t nEnd = std::min(strPath.find(':', nStart), strPath.size());
        const std::string strFolder = strPath.substr(nStart, nEnd - nStart);
        const std::string strCandidate = (strFolder.empty() ? "." : strFolder) + "/" + pszProgram;
        struct stat st;
        if (stat(strCandidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(strCandidate.c_str(), X_OK) == 0)
            return strCandidate;
        nStart = nEnd + 1;
    }
    return {};
}

bool Start(const std::string& strProgram, const std::string& strArgument)
{
    std::string strArgv0 = strProgram;
    std::string strArgv1 = strArgument;
    // Copies above, because posix_spawnp takes non-const argument strings.
    char* argv[] = {strArgv0.data(), strArgv1.data(), nullptr};
    pid_t nPid = 0;
    // Only the start is checked: the child is not waited for and its pid is dropped, so a viewer
    // that fails later still gives success.
    return posix_spawnp(&nPid, strProgram.c_str(), nullptr, nullptr, argv, environ) == 0;
}

int ShowHelpFile(const std::string& strFile, const std::string& strAsked)
{
    struct stat st;
    // stat first tells a missing file from a damaged one, and gives the modification time that
    // names the cache folder.
    if (stat(strFile.c_str(), &st) != 0)
        return Fail("le fichier d'aide " + Quote(strFile) + " est introuvable.");
    const std::unique_ptr<ChmArchive> pArchive = ChmArchive::Open(strFile);
    if (!S_ISREG(st.st_mode) || !pArchive)
        return Fail("le fichier d'aide " + Quote(strFile) + " est illisible ou endommagé.");

    // The first viewer found is started; if it cannot be, the run fails without trying the next.
    for (const char* pszViewer : {"xchm", "kchmviewer"})
    {
        const std::string strViewer = FindInPath(pszViewer);
        if (!strViewer.empty())
        {
            if (Start(strViewer, strFile))
                return 0;
            return Fail("impossible de lancer " + Quote(strViewer) + ".");
        }
    }

    std::vector<CachedFile> files;
    for (const std::string& strName : pArchive->ListFiles())
    {
        // Names that cannot become safe relative paths are dropped, so they are neither extracted
        // nor chosen.
        if (std::optional<std::string> relative = MakeSafeRelativePath(strName))
            files.push_back({strName, *relative});
    }
    StartPage page;
    // Chosen before extraction, so a help file with no page fails without writing to the cache.
    if (!ChooseStartPage(*pArchive, files, strAsked, page))
        return Fail("le fichier d'aide " + Quote(strFile) +
                    " ne contient aucune page à afficher\u00A0; il est peut-être endommagé.");

    const std::string strFolder = GetHelpCacheFolder(strFile, static_cast<int64_t>(st.st_mtime));
    if (strFolder.empty())
        return Fail("aucun dossier de cache : ni XDG_CACHE_HOME ni HOME ne sont définis.");
    std::string strError;
    if (!ExtractHelpFile(*pArchive, files, strFolder, strError))
        return Fail("impossible d'extraire le fichier d'aide " + Quote(strFile) +
                    "\u00A0: " + strError + ".");

    if (!Start("xdg-open",
               MakeFileUrl(strFolder + "/" + page.m_strRelativePath, page.m_strFragment)))
        return Fail("aucun navigateur n'est disponible pour afficher " + Quote(strFile) +
                    " (xdg-open est introuvable).");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Exit status 2 for wrong usage, apart from Fail's 1.
    if (argc < 2 || argc > 3)
    {
        std::fprintf(stderr, "Usage\u00A0: hhctrl.ocx FICHIER.chm [PAGE]\n");
        return 2;
    }
    std::error_code error;
    // An absolute, normalised path gives the same cache folder whatever the current folder; when
    // it cannot be made, the argument is used as given.
    const std::filesystem::path file = std::filesystem::absolute(argv[1], error);
    return ShowHelpFile(error ? argv[1] : file.lexically_normal().string(),
                        argc == 3 ? argv[2] : "");
}
