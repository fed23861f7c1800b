// GetPrivateProfileStringA over the INI reader. The file is read anew on each call; no cache,
// so a file changed between two reads is seen at once.
#include "platform/win32-posix/kernel32/PrivateProfile.h"

#include "platform/win32-posix/include/PrivateProfile.h"

#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/kernel32/PosixPath.h"
#include "platform/win32-posix/kernel32/ProfileText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quarn::win32;

namespace
{

class ScopedDescriptor
{
public:
    explicit ScopedDescriptor(int nFd) : m_nFd(nFd) {}
    ~ScopedDescriptor()
    {
        if (m_nFd >= 0)
            close(m_nFd);
    }
    ScopedDescriptor(const ScopedDescriptor&) = delete;
    ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;

    int Get() const { return m_nFd; }

private:
    int m_nFd;
};

// Whatever cannot be the small text file a profile is reads as missing: a special file (a FIFO
// is opened without waiting for a writer, a device such as /dev/zero is never read), a folder,
// a file over the bound, also one that grows past it while read.
std::optional<std::string> ReadProfileFile(LPCSTR lpFileName)
{
    if (!lpFileName)
        return std::nullopt;
    const ScopedDescriptor file(
        open(ToPosixPath(lpFileName).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (file.Get() < 0 || fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<unsigned long long>(st.st_size) > kMaxPrivateProfileBytes)
        return std::nullopt;

    std::string strBytes;
    strBytes.reserve(static_cast<size_t>(st.st_size));
    for (;;)
    {
        char buffer[16384];
        const ssize_t nRead = read(file.Get(), buffer, sizeof(buffer));
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0 || strBytes.size() + static_cast<size_t>(nRead) > kMaxPrivateProfileBytes)
            return std::nullopt;
        if (nRead == 0)
            return strBytes;
        strBytes.append(buffer, static_cast<size_t>(nRead));
    }
}

// Our narrow strings are UTF-8: a cut never leaves part of a character behind.
size_t BackOffPartialCharacter(const std::string& strText, size_t nCut)
{
    auto isContinuation = [&](size_t n)
    { return (static_cast<unsigned char>(strText[n]) & 0xC0) == 0x80; };
    if (nCut >= strText.size() || !isContinuation(nCut))
        return nCut;
    for (size_t nBack = 1; nBack <= 3 && nBack <= nCut; ++nBack)
    {
        if (!isContinuation(nCut - nBack))
            return static_cast<unsigned char>(strText[nCut - nBack]) >= 0xC0 ? nCut - nBack : nCut;
    }
    return nCut; // no lead byte: not UTF-8, cut as bytes
}

// A value is cut to the buffer and the count of characters copied returned.
DWORD CopyValue(const std::string& strValue, LPSTR lpBuffer, DWORD nSize)
{
    const size_t nCount =
        BackOffPartialCharacter(strValue, std::min<size_t>(strValue.size(), nSize - 1));
    std::memcpy(lpBuffer, strValue.data(), nCount);
    lpBuffer[nCount] = '\0';
    return static_cast<DWORD>(nCount);
}

// A list of names, each ended by a NUL, the list by one more; empty names are left out. Cut to
// the buffer, it still ends with two NULs and the count is nSize - 2, as on Windows.
DWORD CopyNameList(const std::vector<std::string>& names, LPSTR lpBuffer, DWORD nSize)
{
    std::string strList;
    for (const std::string& strName : names)
    {
        if (strName.empty())
            continue;
        strList += strName;
        strList += '\0';
    }
    // An exact fit counts as cut, as on Windows.
    if (strList.size() + 1 < nSize)
    {
        std::memcpy(lpBuffer, strList.data(), strList.size());
        lpBuffer[strList.size()] = '\0';
        return static_cast<DWORD>(strList.size());
    }
    if (nSize < 2)
    {
        lpBuffer[0] = '\0';
        return 0;
    }
    std::memcpy(lpBuffer, strList.data(), nSize - 2);
    lpBuffer[nSize - 2] = '\0';
    lpBuffer[nSize - 1] = '\0';
    return nSize - 2;
}

} // namespace

DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                      LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName)
{
    if (!lpReturnedString || nSize == 0)
        return 0;
    std::optional<std::string> bytes = ReadProfileFile(lpFileName);
    const std::string strText = bytes ? DecodeProfileText(std::move(*bytes)) : std::string();

    if (!lpAppName)
        return CopyNameList(ListProfileSections(strText), lpReturnedString, nSize);
    if (!lpKeyName)
        return CopyNameList(ListProfileKeys(strText, lpAppName), lpReturnedString, nSize);

    if (std::optional<std::string> value = FindProfileString(strText, lpAppName, lpKeyName))
        return CopyValue(*value, lpReturnedString, nSize);

    // Windows drops the default's trailing spaces, and only spaces.
    std::string strDefault = lpDefault ? lpDefault : "";
    while (!strDefault.empty() && strDefault.back() == ' ')
        strDefault.pop_back();
    SetLastError(ERROR_FILE_NOT_FOUND);
    return CopyValue(strDefault, lpReturnedString, nSize);
}
