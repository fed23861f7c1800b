// Extraction into the cache folder. Sizes are capped, since a damaged archive may claim any.
#include "platform/win32/hhctrl/HelpCache.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace quarn::hhctrl
{
namespace
{

// Caps one extracted file at 256 MiB (256 << 20 bytes); it is passed to CopyFile, which refuses a
// longer file.
constexpr uint64_t kMaxFileBytes = 256u << 20;
// Caps the sum of all extracted files at 1 GiB (1024 << 20 bytes), checked after each file in
// ExtractInto.
constexpr uint64_t kMaxTotalBytes = 1024u << 20;

// XORs each byte into the hash and then multiplies, so the result changes with every byte and with
// their order; it tells apart help files of the same file name in different folders.
uint64_t HashName(std::string_view name)
{
    uint64_t nHash = 14695981039346656037u;
    for (char ch : name)
    {
        nHash ^= static_cast<unsigned char>(ch);
        nHash *= 1099511628211u;
    }
    return nHash;
}

bool ExtractInto(const ChmArchive& archive, const std::vector<CachedFile>& files,
                 const fs::path& folder, std::string& strError)
{
    uint64_t nTotal = 0;
    for (const CachedFile& file : files)
    {
        const fs::path path = folder / file.m_strRelativePath;
        std::error_code error;
        // Makes the file's parent folders, e.g. "pages/img" for "pages/img/a.gif"; its error is
        // tested together with the stream's below.
        fs::create_directories(path.parent_path(), error);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (error || !out)
        {
            strError = "impossible d'écrire " + path.string();
            return false;
        }
        if (!archive.CopyFile(file.m_strArchiveName, out, kMaxFileBytes))
        {
            strError = "la page " + file.m_strArchiveName + " est illisible";
            return false;
        }
        // The total is checked only after a file is written, so extraction may pass 1 GiB by up to
        // one file (256 MiB) before it stops; what was written stays in the temporary folder,
        // which ExtractHelpFile removes.
        nTotal += static_cast<uint64_t>(out.tellp());
        if (nTotal > kMaxTotalBytes)
        {
            strError = "le contenu dépasse la taille admise";
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> MakeSafeRelativePath(std::string_view archiveName)
{
    std::string strPath;
    while (!archiveName.empty())
    {
        const size_t nSlash = archiveName.find('/');
        const std::string_view component = archiveName.substr(0, nSlash);
        // With no slash left, the whole remainder is this last component.
        archiveName.remove_prefix(nSlash == std::string_view::npos ? archiveName.size()
                                                                   : nSlash + 1);
        // Empty components, from a leading slash or doubled slashes, are dropped: "/pages//a.htm"
        // gives "pages/a.htm".
        if (component.empty())
            continue;
        if (component == "." || component == "..")
            return std::nullopt;
        for (char ch : component)
        {
            if (ch == '\\' || static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
                return std::nullopt;
        }
        if (!strPath.empty())
            strPath += '/';
        strPath += component;
    }
    // "/" or "" leaves nothing, which names no file.
    if (strPath.empty())
        return std::nullopt;
    return strPath;
}

std::string GetHelpCacheFolder(const std::string& strHelpFile, int64_t nModified)
{
    std::string strBase;
    const char* pszCache = std::getenv("XDG_CACHE_HOME");
    const char* pszHome = std::getenv("HOME");
    // XDG_CACHE_HOME counts only when absolute; a relative or empty value falls back to HOME, and
    // an empty HOME gives no folder.
    if (pszCache && pszCache[0] == '/')
        strBase = pszCache;
    else if (pszHome && *pszHome)
        strBase = std::string(pszHome) + "/.cache";
    else
        return {};

    // Sixteen hex digits plus the terminator.
    char szHash[17];
    std::snprintf(szHash, sizeof(szHash), "%016llx",
                  static_cast<unsigned long long>(HashName(strHelpFile)));
    const std::string strName = fs::path(strHelpFile).filename().string();
    return strBase + "/quarn-htmlhelp/" + strName + "-" + szHash + "-" + std::to_string(nModified);
}

bool ExtractHelpFile(const ChmArchive& archive, const std::vector<CachedFile>& files,
                     const std::string& strFolder, std::string& strError)
{
    std::error_code error;
    // An existing folder is taken as complete, since this function puts one in place only by the
    // rename below, after every file is written.
    if (fs::is_directory(strFolder, error))
        return true;
    fs::create_directories(fs::path(strFolder).parent_path(), error);
    // mkdtemp replaces the XXXXXX in place; the temporary folder sits beside strFolder, so the
    // rename stays within one folder.
    std::string strTemplate = strFolder + ".tmp-XXXXXX";
    if (error || !mkdtemp(&strTemplate[0]))
    {
        strError =
            "impossible de créer un dossier dans " + fs::path(strFolder).parent_path().string();
        return false;
    }
    const fs::path temporary = strTemplate;
    bool bDone = ExtractInto(archive, files, temporary, strError);
    if (bDone)
    {
        fs::rename(temporary, strFolder, error);
        // Another run may have put the same version in place meanwhile.
        bDone = !error || fs::is_directory(strFolder, error);
        if (!bDone)
            strError = "impossible de créer " + strFolder;
    }
    // After a successful rename the temporary path no longer exists and this does nothing; after a
    // failure it removes the partial files.
    fs::remove_all(temporary, error);
    return bDone;
}

} // namespace quarn::hhctrl
