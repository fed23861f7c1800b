// Full paths and the current folder. Full paths are POSIX ones ('/' separators), made from the
// text alone: "." and ".." are resolved, repeated separators merged, nothing is looked up; both
// are reported as Win32 strings (ToWin32Path).
#include "platform/win32-posix/include/Files.h"

#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/kernel32/PathArgument.h"
#include "platform/win32-posix/kernel32/PosixError.h"
#include "platform/win32-posix/kernel32/PosixPath.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace quarn::win32;

namespace
{

bool GetPosixCurrentDirectory(std::string& strDirectory)
{
    std::vector<char> buffer(256);
    for (;;)
    {
        if (getcwd(buffer.data(), buffer.size()))
        {
            strDirectory = buffer.data();
            return true;
        }
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return false;
        buffer.resize(buffer.size() * 2);
    }
}

// Win32's size rule for returned strings: the length when it fits with its terminator,
// otherwise the size needed including the terminator, the buffer left alone.
DWORD CopyOut(const std::string& strValue, DWORD nBufferLength, LPSTR lpBuffer)
{
    if (lpBuffer && nBufferLength > strValue.size())
    {
        std::memcpy(lpBuffer, strValue.c_str(), strValue.size() + 1);
        return static_cast<DWORD>(strValue.size());
    }
    return static_cast<DWORD>(strValue.size() + 1);
}

} // namespace

DWORD WINAPI GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer,
                              LPSTR* lpFilePart)
{
    if (!CheckPathArgument(lpFileName, ERROR_INVALID_NAME))
        return 0;
    std::string strPath = ToPosixPath(lpFileName);
    if (strPath[0] != '/')
    {
        std::string strDirectory;
        if (!GetPosixCurrentDirectory(strDirectory))
        {
            SetLastError(MapErrnoToWin32(errno));
            return 0;
        }
        strPath = strDirectory + "/" + strPath;
    }

    std::vector<std::string> components;
    std::string::size_type nStart = 0;
    while (nStart <= strPath.size())
    {
        std::string::size_type nEnd = strPath.find('/', nStart);
        if (nEnd == std::string::npos)
            nEnd = strPath.size();
        std::string strComponent = strPath.substr(nStart, nEnd - nStart);
        if (strComponent == "..")
        {
            if (!components.empty())
                components.pop_back();
        }
        else if (!strComponent.empty() && strComponent != ".")
        {
            components.push_back(std::move(strComponent));
        }
        nStart = nEnd + 1;
    }
    std::string strFull;
    for (const std::string& strComponent : components)
        strFull += "/" + strComponent;
    // A trailing separator is kept, as Windows keeps it; then there is no file part.
    if (strFull.empty() || strPath.back() == '/')
        strFull += "/";
    strFull = ToWin32Path(strFull);

    DWORD dwResult = CopyOut(strFull, nBufferLength, lpBuffer);
    if (dwResult == strFull.size() && lpFilePart)
    {
        const std::string::size_type nSlash = strFull.rfind('/');
        *lpFilePart = nSlash + 1 < strFull.size() ? lpBuffer + nSlash + 1 : nullptr;
    }
    return dwResult;
}

DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer)
{
    std::string strDirectory;
    if (!GetPosixCurrentDirectory(strDirectory))
    {
        SetLastError(MapErrnoToWin32(errno));
        return 0;
    }
    return CopyOut(ToWin32Path(strDirectory), nBufferLength, lpBuffer);
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName)
{
    if (!CheckPathArgument(lpPathName, ERROR_INVALID_NAME))
        return FALSE;
    const std::string strPath = ToPosixPath(lpPathName);
    if (chdir(strPath.c_str()) != 0)
    {
        struct stat st;
        if (errno == ENOTDIR && stat(strPath.c_str(), &st) == 0)
            SetLastError(kErrorDirectory);
        else
            SetLastErrorFromErrno(errno, strPath);
        return FALSE;
    }
    return TRUE;
}
