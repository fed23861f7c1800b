// The running module: its path from /proc/self/exe, one fixed instance handle, the system
// folder chosen at build time (QUARN_SYSTEM_DIR, or the variable of that name), and Sleep.
// Both paths are reported as Win32 strings (ToWin32Path).
#include "platform/win32-posix/include/Module.h"

#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/kernel32/PosixError.h"
#include "platform/win32-posix/kernel32/PosixPath.h"
#include "platform/win32-posix/testhooks/ModuleFileNameHook.h"
#include "platform/win32-posix/testhooks/SleepHook.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef QUARN_SYSTEM_DIR
#error "QUARN_SYSTEM_DIR must name the folder that stands for the Windows system folder"
#endif

using namespace quarn::win32;

namespace
{

HINSTANCE__ g_instance;

bool ReadExecutablePath(std::string& strPath)
{
    if (GetModuleFileNameOverride(strPath))
        return true;
    std::vector<char> buffer(256);
    for (;;)
    {
        ssize_t nLength = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (nLength < 0)
            return false;
        if (static_cast<size_t>(nLength) < buffer.size())
        {
            strPath.assign(buffer.data(), static_cast<size_t>(nLength));
            return true;
        }
        if (buffer.size() > (1u << 20))
            return false;
        buffer.resize(buffer.size() * 2);
    }
}

bool IsThisModule(HMODULE hModule)
{
    return hModule == nullptr || hModule == &g_instance;
}

} // namespace

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    if (!IsThisModule(hModule))
    {
        SetLastError(kErrorModNotFound);
        return 0;
    }
    std::string strExecutable;
    if (!ReadExecutablePath(strExecutable))
    {
        SetLastError(kErrorGenFailure);
        return 0;
    }
    // A backslash of a folder's name must not become a separator when the folder is cut and joined.
    const std::string strPath = ToWin32Path(strExecutable);
    if (nSize == 0 || !lpFilename)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (strPath.size() >= nSize)
    {
        // Cut to the buffer, still terminated, and the whole buffer's size returned.
        std::memcpy(lpFilename, strPath.data(), nSize - 1);
        lpFilename[nSize - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, strPath.c_str(), strPath.size() + 1);
    return static_cast<DWORD>(strPath.size());
}

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName)
{
    if (!lpModuleName)
        return &g_instance;
    // The executable itself is the one module known here, by its file name.
    std::string strPath;
    if (ReadExecutablePath(strPath))
    {
        const std::string strName = strPath.substr(strPath.rfind('/') + 1);
        if (strcasecmp(strName.c_str(), lpModuleName) == 0 ||
            strcasecmp((strName + ".exe").c_str(), lpModuleName) == 0)
            return &g_instance;
    }
    SetLastError(kErrorModNotFound);
    return nullptr;
}

UINT WINAPI GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize)
{
    // Like a Wine prefix, $QUARN_SYSTEM_DIR is the platform layer's own setting, not the
    // launcher's: tests and end-to-end runs point it at a system folder of their own.
    const char* pszOverride = std::getenv("QUARN_SYSTEM_DIR");
    const std::string strSystemDir =
        ToWin32Path(pszOverride && *pszOverride ? pszOverride : QUARN_SYSTEM_DIR);
    const UINT uLength = static_cast<UINT>(strSystemDir.size());
    if (!lpBuffer || uSize <= uLength)
        return uLength + 1;
    std::memcpy(lpBuffer, strSystemDir.c_str(), uLength + 1);
    return uLength;
}

void WINAPI Sleep(DWORD dwMilliseconds)
{
    ReportSleep(dwMilliseconds);
    if (dwMilliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}
