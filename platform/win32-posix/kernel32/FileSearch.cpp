// Directory search. Wildcards are taken in the last component only: '*' for any run of
// characters, '?' for one, matched without regard to ASCII case as Windows does; "*.*" matches
// every name. Short (8.3) names do not exist here, so cAlternateFileName stays empty.
#include "platform/win32-posix/include/Files.h"

#include "platform/win32-posix/kernel32/FileStat.h"
#include "platform/win32-posix/kernel32/KernelObject.h"
#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/kernel32/PosixError.h"
#include "platform/win32-posix/kernel32/PosixPath.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

using namespace quarn::win32;

namespace
{

// Holds the whole result list taken when the search began and hands it out in order; entries added
// to or removed from the folder later are not seen.
class FindObject : public KernelObject
{
public:
    explicit FindObject(std::vector<WIN32_FIND_DATAA> entries) : m_entries(std::move(entries)) {}
    bool IsClosedByCloseHandle() const override { return false; }

    bool Next(WIN32_FIND_DATAA& data)
    {
        // Once exhausted, m_nNext stays at the size, so every later call keeps returning false.
        if (m_nNext >= m_entries.size())
            return false;
        data = m_entries[m_nNext++];
        return true;
    }

private:
    std::vector<WIN32_FIND_DATAA> m_entries;
    size_t m_nNext = 0;
};

bool HasWildcard(const std::string& strText)
{
    return strText.find_first_of("*?") != std::string::npos;
}

// Worked example, "a*c" against "abbc": 'a' matches; '*' records the backtrack point and first
// matches nothing; 'c' fails on 'b' twice, each time the star absorbs one more character, then 'c'
// meets 'c' and both strings end.
bool MatchesPattern(const char* pszPattern, const char* pszName)
{
    // Iterative match with one backtrack point: linear in practice, never recursive.
    const char* pszStar = nullptr;
    const char* pszResume = nullptr;
    while (*pszName)
    {
        // The name is not advanced, so a star may match an empty run.
        if (*pszPattern == '*')
        {
            pszStar = pszPattern++;
            pszResume = pszName;
        }
        else if (*pszPattern == '?' ||
                 (*pszPattern && std::tolower(static_cast<unsigned char>(*pszPattern)) ==
                                     std::tolower(static_cast<unsigned char>(*pszName))))
        {
            ++pszPattern;
            ++pszName;
        }
        else if (pszStar)
        {
            // Retry the text after the star one character later in the name.
            pszPattern = pszStar + 1;
            pszName = ++pszResume;
        }
        else
        {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "abc*" matches "abc"; any other pattern text left
    // over means no match.
    while (*pszPattern == '*')
        ++pszPattern;
    return *pszPattern == '\0';
}

bool MakeEntry(const std::string& strFolder, const std::string& strName, WIN32_FIND_DATAA& data)
{
    // Joins without doubling the separator for the root, giving "/name" rather than "//name".
    const std::string strPath = strFolder == "/" ? "/" + strName : strFolder + "/" + strName;
    struct stat st;
    // A dangling link is still an entry of the folder.
    if (stat(strPath.c_str(), &st) != 0 && lstat(strPath.c_str(), &st) != 0)
        return false;
    // A name that would not fit cFileName with its terminator is left out rather than cut short.
    if (strName.size() >= sizeof(data.cFileName))
        return false;
    // Cleared first, so folders keep a zero size and cAlternateFileName stays empty.
    data = WIN32_FIND_DATAA();
    data.dwFileAttributes = GetWin32FileAttributes(st);
    data.ftCreationTime = ToFileTime(st.st_mtim);
    data.ftLastAccessTime = ToFileTime(st.st_atim);
    data.ftLastWriteTime = ToFileTime(st.st_mtim);
    if (!S_ISDIR(st.st_mode))
    {
        // A 64-bit size split in two: 5 GiB (0x140000000) gives high 1 and low 0x40000000.
        data.nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
        data.nFileSizeLow = static_cast<DWORD>(st.st_size);
    }
    std::memcpy(data.cFileName, strName.c_str(), strName.size() + 1);
    return true;
}

bool LessIgnoringCase(const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b)
{
    return strcasecmp(a.cFileName, b.cFileName) < 0;
}

} // namespace

HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData)
{
    if (!lpFileName || !lpFindFileData)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string strPath = ToPosixPath(lpFileName);
    const std::string::size_type nSlash = strPath.rfind('/');
    const std::string strPattern =
        nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
    const std::string strFolder = nSlash == std::string::npos ? "."
                                  : nSlash == 0               ? "/"
                                                              : strPath.substr(0, nSlash);
    if (strPath.empty())
    {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Wildcards are honoured in the last component only.
    if (HasWildcard(strFolder))
    {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    struct stat st;
    if (stat(strFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // A name ending in a separator names no entry, even when it is a folder.
    if (strPattern.empty())
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    std::vector<WIN32_FIND_DATAA> entries;
    WIN32_FIND_DATAA data;
    // Without wildcards the one name is looked up directly; the folder is not read and nothing is
    // sorted.
    if (!HasWildcard(strPattern))
    {
        if (MakeEntry(strFolder, strPattern, data))
            entries.push_back(data);
    }
    else
    {
        // The deleter closes the directory on every return path.
        std::unique_ptr<DIR, int (*)(DIR*)> pDir(opendir(strFolder.c_str()), closedir);
        if (!pDir)
        {
            SetLastErrorFromErrno(errno, strFolder);
            return INVALID_HANDLE_VALUE;
        }
        // Rewritten so that names without a dot match too; taken literally, the '.' in "*.*" would
        // demand one.
        const char* pszPattern = strPattern == "*.*" ? "*" : strPattern.c_str();
        while (const dirent* pEntry = readdir(pDir.get()))
        {
            const std::string strName = pEntry->d_name;
            // The root has no "." and ".." entries on Windows.
            if (strFolder == "/" && (strName == "." || strName == ".."))
                continue;
            // A name that vanished before MakeEntry could stat it, or is too long, is dropped
            // without an error.
            if (MatchesPattern(pszPattern, strName.c_str()) && MakeEntry(strFolder, strName, data))
                entries.push_back(data);
        }
        std::sort(entries.begin(), entries.end(), LessIgnoringCase);
    }
    if (entries.empty())
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // entries is not empty here, so this first Next always fills the caller's record.
    auto pFind = std::make_shared<FindObject>(std::move(entries));
    pFind->Next(*lpFindFileData);
    return RegisterKernelObject(std::move(pFind));
}

BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData)
{
    std::shared_ptr<FindObject> pFind = FindKernelObjectAs<FindObject>(hFindFile);
    if (!pFind || !lpFindFileData)
    {
        // A handle that yields no FindObject is ERROR_INVALID_HANDLE; a valid handle with a null
        // output pointer is ERROR_INVALID_PARAMETER.
        SetLastError(pFind ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!pFind->Next(*lpFindFileData))
    {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI FindClose(HANDLE hFindFile)
{
    // The kind check comes first, so FindClose never unregisters a handle that is not a search.
    if (!FindKernelObjectAs<FindObject>(hFindFile) || !UnregisterKernelObject(hFindFile))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
