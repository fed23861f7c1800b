// Separator conversion and full paths for the file entry points.
#include "platform/win32/PosixPath.h"

#include "platform/win32/Files.h"

namespace quarn::win32
{

std::string ToPosixPath(LPCSTR lpszPath)
{
    // A null path gives an empty string. Every backslash becomes a slash and nothing else changes,
    // so "a\b/c" becomes "a/b/c".
    std::string strPath = lpszPath ? lpszPath : "";
    for (char& ch : strPath)
    {
        if (ch == '\\')
            ch = '/';
    }
    return strPath;
}

std::string GetFullPosixPath(LPCSTR lpszPath)
{
    // The first call, with no buffer, returns the size needed, terminator included; the second
    // returns the length without it, which the resize trims to. A failure in the first call gives
    // an empty result.
    std::string strBuffer(GetFullPathNameA(lpszPath, 0, nullptr, nullptr), '\0');
    if (strBuffer.empty())
        return {};
    strBuffer.resize(
        GetFullPathNameA(lpszPath, static_cast<DWORD>(strBuffer.size()), &strBuffer[0], nullptr));
    return ToPosixPath(strBuffer.c_str());
}

std::string GetPosixParentFolder(const std::string& strPath)
{
    // Trailing slashes go first, so "/a/b/" gives "/a", "//" gives "/" and "a" gives ".".
    std::string strTrimmed = strPath;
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
