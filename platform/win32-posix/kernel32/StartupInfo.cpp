// The startup show command, which the shell hands over in QUARN_STARTUP_SHOW.
#include "platform/win32-posix/kernel32/StartupInfo.h"

#include "platform/win32-posix/include/StartupInfo.h"

#include <cstdlib>
#include <cstring>

namespace quarn::win32
{

int GetStartupShowCommand()
{
    // Read once and taken out of the environment: like STARTUPINFO, it is the starting
    // program's word to this process only, and the programs started from here must not inherit
    // it.
    static const int s_nShow = []
    {
        int nShow = -1;
        if (const char* pszShow = std::getenv("QUARN_STARTUP_SHOW"))
        {
            char* pEnd = nullptr;
            const long nValue = std::strtol(pszShow, &pEnd, 10);
            if (pEnd != pszShow && *pEnd == '\0' && nValue >= 0 && nValue <= 11)
                nShow = static_cast<int>(nValue);
            unsetenv("QUARN_STARTUP_SHOW");
        }
        return nShow;
    }();
    return s_nShow;
}

} // namespace quarn::win32

void WINAPI GetStartupInfoA(LPSTARTUPINFOA lpStartupInfo)
{
    std::memset(lpStartupInfo, 0, sizeof(*lpStartupInfo));
    lpStartupInfo->cb = sizeof(*lpStartupInfo);
    const int nShow = quarn::win32::GetStartupShowCommand();
    if (nShow >= 0)
    {
        lpStartupInfo->dwFlags = STARTF_USESHOWWINDOW;
        lpStartupInfo->wShowWindow = static_cast<WORD>(nShow);
    }
}
