// Names and peeks inside a launcher folder.
#include "tools/quarncheck/FolderFiles.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <system_error>
#include <vector>

namespace
{

// A folder with more entries than this is not searched for a case variant.
const size_t kMaxFolderEntries = 100000;

// Backslashes and slashes both split the name, and empty parts are dropped. A leading, doubled or
// trailing separator therefore adds no part, and "\res\\a.jpg" gives the same parts as
// "res\a.jpg".
std::vector<std::string> SplitName(const std::string& strRelative)
{
    std::vector<std::string> parts;
    std::string strPart;
    for (const char ch : strRelative)
    {
        if (ch == '\\' || ch == '/')
        {
            if (!strPart.empty())
                parts.push_back(strPart);
            strPart.clear();
        }
        else
            strPart += ch;
    }
    if (!strPart.empty())
        parts.push_back(strPart);
    return parts;
}

std::optional<std::string> FindEntryIgnoringCase(const std::filesystem::path& folder,
                                                 const std::string& strName)
{
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    size_t nSeen = 0;
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
    {
        // After kMaxFolderEntries entries the search ends as if nothing had matched.
        if (++nSeen > kMaxFolderEntries)
            break;
        const std::string strEntry = it->path().filename().string();
        // strcasecmp compares byte by byte, so a letter written in several UTF-8 bytes matches
        // only in the same case.
        if (strcasecmp(strEntry.c_str(), strName.c_str()) == 0)
            return strEntry;
    }
    return std::nullopt;
}

} // namespace

std::filesystem::path GetLocalPath(const std::filesystem::path& folder,
                                   const std::string& strRelative)
{
    std::filesystem::path path = folder;
    for (const std::string& strPart : SplitName(strRelative))
        path /= strPart;
    return path;
}

std::optional<std::string> FindCaseVariant(const std::filesystem::path& folder,
                                           const std::string& strRelative)
{
    std::filesystem::path path = folder;
    std::string strFound;
    std::error_code error;
    for (const std::string& strPart : SplitName(strRelative))
    {
        std::string strEntry = strPart;
        // symlink_status does not follow links, so a link whose target is missing still counts as
        // present under its exact name. Only a part with no exact entry is searched for.
        if (!std::filesystem::exists(std::filesystem::symlink_status(path / strPart, error)))
        {
            const std::optional<std::string> variant = FindEntryIgnoringCase(path, strPart);
            if (!variant)
                return std::nullopt;
            strEntry = *variant;
        }
        path /= strEntry;
        // The found name is rebuilt with backslashes. For example, "res\Fond.JPG" with
        // "res/fond.jpg" on disk gives "res\fond.jpg".
        strFound += (strFound.empty() ? "" : "\\") + strEntry;
    }
    // When every part was found exactly as written in backslash form, there is no variant.
    if (strFound == strRelative)
        return std::nullopt;
    return strFound;
}

std::optional<std::filesystem::path> ReportMissing(const CheckContext& context,
                                                   const std::string& strRelative,
                                                   CheckSeverity severity,
                                                   const std::string& strConsequence)
{
    const std::optional<std::string> variant = FindCaseVariant(context.m_folder, strRelative);
    if (!variant)
    {
        context.m_report.Add(severity, strRelative, "absent : " + strConsequence);
        return std::nullopt;
    }
    // On Windows the file would still be found, so the finding drops to a warning and the
    // variant's path lets the caller go on checking the file's content. On Linux the given
    // severity and the consequence stand, and the caller stops.
    const bool bWindows = context.m_target == CheckTarget::Windows;
    context.m_report.Add(
        bWindows ? CheckSeverity::Warning : severity, strRelative,
        "absent sous ce nom ; " + QuoteName(*variant) +
            " ne diffère que par la casse : Windows le trouverait, une copie sensible à la casse "
            "(Linux) non" +
            (bWindows ? "" : " : " + strConsequence));
    if (!bWindows)
        return std::nullopt;
    return GetLocalPath(context.m_folder, *variant);
}

bool IsWindowsProgram(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream file(path, std::ios::binary);
    unsigned char header[64] = {};
    // A file shorter than 64 bytes fails the read and is not a program.
    if (!file.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != 'M' ||
        header[1] != 'Z')
        return false;
    // The little-endian 32-bit offset at 0x3C of the DOS header points at the PE signature. The
    // top byte is widened to uint32_t before its 24-bit shift.
    const uint32_t nOffset =
        header[0x3C] | (header[0x3D] << 8) | (header[0x3E] << 16) | (uint32_t(header[0x3F]) << 24);
    const uint64_t nSize = std::filesystem::file_size(path, error);
    // The offset plus 4 is summed in 64 bits, so an offset near 4 GiB cannot wrap. A signature
    // that would run past the end of the file is rejected before the seek.
    if (error || uint64_t(nOffset) + 4 > nSize)
        return false;
    char signature[4] = {};
    file.seekg(nOffset);
    return file.read(signature, 4) && signature[0] == 'P' && signature[1] == 'E' &&
           signature[2] == '\0' && signature[3] == '\0';
}

bool IsExecutableFile(const std::filesystem::path& path)
{
    struct stat status;
    // stat follows links, and only the owner's execute bit is looked at.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           (status.st_mode & S_IXUSR) != 0;
}

bool StaysInsideFolder(const std::string& strRelative)
{
    if (strRelative.empty() || strRelative[0] == '\\' || strRelative[0] == '/')
        return false;
    // A drive prefix such as "C:x" or "D:\a" leaves the folder even without a leading separator.
    if (strRelative.size() >= 2 && strRelative[1] == ':')
        return false;
    for (const std::string& strPart : SplitName(strRelative))
    {
        // Only a whole ".." part counts, so "a..b" passes and "res\..\x" fails.
        if (strPart == "..")
            return false;
    }
    return true;
}
