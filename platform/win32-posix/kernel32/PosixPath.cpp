// Separator conversion and full paths for the file entry points.
#include "platform/win32-posix/kernel32/PosixPath.h"

#include "platform/win32-posix/include/Files.h"

namespace quarn::win32
{

// Each '\' becomes '/', kPathEscape 'b' becomes '\' and kPathEscape 'e' becomes kPathEscape; a
// null path gives an empty string.
std::string ToPosixPath(LPCSTR lpszPath)
{
    const std::string strWin32 = lpszPath ? lpszPath : "";
    std::string strPath;
    strPath.reserve(strWin32.size());
    for (std::string::size_type i = 0; i < strWin32.size(); ++i)
    {
        const char ch = strWin32[i];
        const char next = i + 1 < strWin32.size() ? strWin32[i + 1] : '\0';
        if (ch == '\\')
        {
            strPath += '/';
        }
        else if (ch == kPathEscape && (next == 'b' || next == 'e'))
        {
            strPath += next == 'b' ? '\\' : kPathEscape;
            // Skips the letter just consumed, so kPathEscape 'e' 'b' yields kPathEscape and then a
            // plain 'b', not a backslash.
            ++i;
        }
        else
        {
            // An escape that the subset did not write stays what it was.
            strPath += ch;
        }
    }
    return strPath;
}

// Escapes each '\' and each kPathEscape of a name; every other byte, '/' included, passes
// unchanged.
std::string ToWin32Path(const std::string& strPosixPath)
{
    std::string strPath;
    strPath.reserve(strPosixPath.size());
    for (char ch : strPosixPath)
    {
        if (ch == '\\')
            strPath += {kPathEscape, 'b'};
        else if (ch == kPathEscape)
            strPath += {kPathEscape, 'e'};
        else
            strPath += ch;
    }
    return strPath;
}

std::string GetFullPosixPath(LPCSTR lpszPath)
{
    // With no buffer, the first call returns the size needed with the terminator included, or zero
    // on failure. The second call returns the length without the terminator, so the resize drops
    // the trailing NUL.
    std::string strBuffer(GetFullPathNameA(lpszPath, 0, nullptr, nullptr), '\0');
    if (strBuffer.empty())
        return {};
    strBuffer.resize(
        GetFullPathNameA(lpszPath, static_cast<DWORD>(strBuffer.size()), &strBuffer[0], nullptr));
    return ToPosixPath(strBuffer.c_str());
}

std::string GetPosixParentFolder(const std::string& strPath)
{
    std::string strTrimmed = strPath;
    // Trailing slashes are trimmed first, but never the last character, so "/a/b/" gives "/a" and
    // "/" itself gives "/".
    while (strTrimmed.size() > 1 && strTrimmed.back() == '/')
        strTrimmed.pop_back();
    std::string::size_type nSlash = strTrimmed.rfind('/');
    if (nSlash == std::string::npos)
        return ".";
    if (nSlash == 0)
        return "/";
    return strTrimmed.substr(0, nSlash);
}

} // namespace quarn::win32
