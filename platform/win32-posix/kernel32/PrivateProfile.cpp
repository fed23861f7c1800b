// GetPrivateProfileStringA over the INI parser. The file is read anew on each call; no cache,
// so a file changed between two reads is seen at once.
#include "platform/win32-posix/include/PrivateProfile.h"

#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/kernel32/PosixPath.h"
#include "platform/win32-posix/kernel32/ProfileText.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace quarn::win32;

namespace
{

// A missing or unreadable file reads as an empty one.
std::string ReadWholeFile(LPCSTR lpFileName)
{
    if (!lpFileName)
        return {};
    std::ifstream file(ToPosixPath(lpFileName), std::ios::binary);
    std::string strText(std::istreambuf_iterator<char>(file), {});
    return file.bad() ? std::string() : strText;
}

// A value is cut to the buffer and the count of characters copied returned.
DWORD CopyValue(const std::string& strValue, LPSTR lpBuffer, DWORD nSize)
{
    const size_t nCount = std::min<size_t>(strValue.size(), nSize - 1);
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
    const std::vector<ProfileSection> sections = ParseProfile(ReadWholeFile(lpFileName));

    if (!lpAppName || !lpKeyName)
    {
        std::vector<std::string> names;
        if (!lpAppName)
        {
            for (const ProfileSection& section : sections)
                names.push_back(section.m_strName);
        }
        else if (const ProfileSection* pSection = FindProfileSection(sections, lpAppName))
        {
            for (const ProfileEntry& entry : pSection->m_entries)
                names.push_back(entry.m_strKey);
        }
        return CopyNameList(names, lpReturnedString, nSize);
    }

    if (std::optional<std::string> value = FindProfileString(sections, lpAppName, lpKeyName))
        return CopyValue(*value, lpReturnedString, nSize);

    // Windows drops the default's trailing spaces, and only spaces.
    std::string strDefault = lpDefault ? lpDefault : "";
    while (!strDefault.empty() && strDefault.back() == ' ')
        strDefault.pop_back();
    SetLastError(ERROR_FILE_NOT_FOUND);
    return CopyValue(strDefault, lpReturnedString, nSize);
}
