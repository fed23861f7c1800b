// The cache folder and extraction into it. Sizes and counts are capped, since a damaged or
// hostile archive may claim any.
#include "platform/win32-posix/hhctrl/HelpCache.h"

#include <nettle/sha2.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quarn::hhctrl
{
namespace
{

// The cache allowance grows with the help file: 10 MiB gives 32 + 160 = 192 MiB, and any file
// above 30 MiB gets the 512 MiB cap.
constexpr uint64_t kMaxTotalBytes = 512u << 20;
constexpr uint64_t kBaseTotalBytes = 32u << 20;
constexpr uint64_t kTotalBytesPerHelpByte = 16;

// 64-bit FNV-1a over the path text; it gives help files that share a file name but sit at
// different paths different cache prefixes.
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

// A folder of this user only, not reached through a link.
bool IsPrivateFolder(const struct stat& st)
{
    // Given an lstat result, a link is never reported as a directory; the folder must belong to
    // the effective user and have mode exactly 0700.
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 0777) == 0700;
}

} // namespace

uint64_t GetMaxCachedBytes(uint64_t nHelpFileBytes)
{
    // The size is compared by division first, so the multiplication below cannot overflow.
    if (nHelpFileBytes > (kMaxTotalBytes - kBaseTotalBytes) / kTotalBytesPerHelpByte)
        return kMaxTotalBytes;
    return kBaseTotalBytes + nHelpFileBytes * kTotalBytesPerHelpByte;
}

// Empty components are dropped, so "/images//logo.gif" gives "images/logo.gif"; "." or "..", a
// backslash or a control character rejects the whole name, as does an empty result such as "/".
std::optional<std::string> MakeSafeRelativePath(std::string_view archiveName)
{
    std::string strPath;
    while (!archiveName.empty())
    {
        const size_t nSlash = archiveName.find('/');
        const std::string_view component = archiveName.substr(0, nSlash);
        // Without a further slash the rest of the name is the last component.
        archiveName.remove_prefix(nSlash == std::string_view::npos ? archiveName.size()
                                                                   : nSlash + 1);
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
    if (strPath.empty())
        return std::nullopt;
    return strPath;
}

std::string GetHelpCacheRoot(std::string& strError)
{
    std::string strBase;
    // XDG_CACHE_HOME counts only when it is an absolute path; otherwise HOME/.cache is used.
    const char* pszCache = std::getenv("XDG_CACHE_HOME");
    const char* pszHome = std::getenv("HOME");
    if (pszCache && pszCache[0] == '/')
        strBase = pszCache;
    else if (pszHome && *pszHome)
        strBase = std::string(pszHome) + "/.cache";
    else
    {
        strError = "aucun dossier de cache : ni XDG_CACHE_HOME ni HOME ne sont définis.";
        return {};
    }
    const std::string strRoot = strBase + "/quarn-htmlhelp";
    std::error_code error;
    // Errors from both calls are ignored here, because the lstat check below decides the outcome.
    fs::create_directories(strBase, error);
    mkdir(strRoot.c_str(), 0700);
    struct stat st;
    // lstat makes a link fail the directory test; a wrong mode is repaired with chmod, and a
    // failed repair rejects the folder.
    if (lstat(strRoot.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        ((st.st_mode & 0777) != 0700 && chmod(strRoot.c_str(), 0700) != 0))
    {
        strError = "le dossier de cache «\u00A0" + strRoot +
                   "\u00A0» n'est pas un dossier privé de l'utilisateur.";
        return {};
    }
    return strRoot;
}

std::string HashHelpFile(int nFd, uint64_t nSize)
{
    sha256_ctx context;
    sha256_init(&context);
    unsigned char buffer[64 * 1024];
    uint64_t nDone = 0;
    while (nDone < nSize)
    {
        // pread leaves nFd's file offset unchanged; reads interrupted by a signal are retried.
        const ssize_t nRead = pread(nFd, buffer, sizeof(buffer), static_cast<off_t>(nDone));
        if (nRead < 0 && errno == EINTR)
            continue;
        // An error or an early end of file gives an empty string, not a hash of part of the file.
        if (nRead <= 0)
            return {};
        sha256_update(&context, static_cast<size_t>(nRead), buffer);
        nDone += static_cast<uint64_t>(nRead);
    }
    unsigned char digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, sizeof(digest), digest);
    std::string strHex;
    for (unsigned char byte : digest)
    {
        char szByte[3];
        // Two hex digits and a NUL fit in three bytes, so the 32-byte digest gives 64 characters.
        std::snprintf(szByte, sizeof(szByte), "%02x", byte);
        strHex += szByte;
    }
    return strHex;
}

std::string GetHelpCachePrefix(const std::string& strHelpFile)
{
    char szHash[17];
    std::snprintf(szHash, sizeof(szHash), "%016llx",
                  static_cast<unsigned long long>(HashName(strHelpFile)));
    // "/docs/app.chm" gives "app.chm-" followed by 16 hex digits and a final "-", so the same name
    // at another path gets other digits.
    return fs::path(strHelpFile).filename().string() + "-" + szHash + "-";
}

bool IsHelpCacheReady(const std::string& strFolder)
{
    struct stat st;
    // lstat does not follow a link, so a link at this name is judged by itself.
    if (lstat(strFolder.c_str(), &st) != 0)
        return false;
    if (IsPrivateFolder(st))
        return true;
    // remove_all takes a link away, never what it points to.
    std::error_code error;
    // Anything other than a private folder, including a folder with the wrong mode, is removed and
    // counts as not ready.
    fs::remove_all(strFolder, error);
    return false;
}

bool CheckHelpFileLimits(const ChmArchive& archive, const std::vector<CachedFile>& files,
                         uint64_t nHelpFileBytes, std::string& strError)
{
    // The file count is checked before any lengths are looked up.
    if (files.size() > kMaxCachedFiles)
    {
        strError = "il contient plus de " + std::to_string(kMaxCachedFiles) + " pages";
        return false;
    }
    const uint64_t nMaxTotal = GetMaxCachedBytes(nHelpFileBytes);
    uint64_t nTotal = 0;
    for (const CachedFile& file : files)
    {
        // A file missing from the directory counts as 0 here and fails later in CopyFile; testing
        // against nMaxTotal - nTotal avoids an overflowing sum.
        const uint64_t nLength = archive.GetFileLength(file.m_strArchiveName).value_or(0);
        if (nLength > kMaxCachedFileBytes || nLength > nMaxTotal - nTotal)
        {
            strError = "le contenu dépasse la taille admise";
            return false;
        }
        nTotal += nLength;
    }
    return true;
}

bool ExtractHelpFile(const ChmArchive& archive, const std::vector<CachedFile>& files,
                     uint64_t nHelpFileBytes, const std::string& strFolder, std::string& strError)
{
    // All limits are checked before anything is written, so an archive over them leaves no files.
    if (!CheckHelpFileLimits(archive, files, nHelpFileBytes, strError))
        return false;
    for (const CachedFile& file : files)
    {
        // std::filesystem replaces the base when the right-hand path is absolute, so
        // m_strRelativePath must be relative to stay inside strFolder.
        const fs::path path = fs::path(strFolder) / file.m_strRelativePath;
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // Files already written stay in place when a later one fails.
        if (error || !out)
        {
            strError = "impossible d'écrire " + path.string();
            return false;
        }
        // The per-file cap is applied again while copying, since CheckHelpFileLimits only had the
        // lengths given by the directory.
        if (!archive.CopyFile(file.m_strArchiveName, out, kMaxCachedFileBytes))
        {
            strError = "la page " + file.m_strArchiveName + " est illisible";
            return false;
        }
    }
    return true;
}

bool InstallHelpCacheVersion(const std::string& strTemporary, const std::string& strRoot,
                             const std::string& strFolder, const std::string& strPrefix)
{
    const fs::path target = fs::path(strRoot) / strFolder;
    std::error_code error;
    // Moves the finished temporary folder to its final name.
    fs::rename(strTemporary, target, error);
    // Another run may have put the same version in place meanwhile.
    if (error && !IsHelpCacheReady(target.string()))
        return false;
    // If the root cannot be listed, the loop does nothing and the call still succeeds.
    for (const fs::directory_entry& entry : fs::directory_iterator(strRoot, error))
    {
        const std::string strName = entry.path().filename().string();
        // Other folders with the same prefix are removed, but the installed one and names
        // containing ".tmp-" are kept.
        if (strName.compare(0, strPrefix.size(), strPrefix) == 0 && strName != strFolder &&
            strName.find(".tmp-") == std::string::npos)
        {
            std::error_code removeError;
            // Removal errors are ignored, so old versions may remain after a successful install.
            fs::remove_all(entry.path(), removeError);
        }
    }
    return true;
}

} // namespace quarn::hhctrl
