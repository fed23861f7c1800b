// Starting the installation program through the shell and waiting for its process.
#include "launcher/ExecuteAndWait.h"

#include "launcher/ProgramPaths.h"

#include <cstring>

BOOL ExecuteAndWait(LPCTSTR lpszName)
{
    const CString strPath = GetProgramFilePath(lpszName);

    SHELLEXECUTEINFOA info;
    std::memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = nullptr;
    info.lpVerb = nullptr;
    info.lpFile = strPath;
    info.lpParameters = nullptr;
    info.lpDirectory = nullptr;
    info.nShow = SW_SHOWMAXIMIZED;
    if (!::ShellExecuteExA(&info))
        return FALSE;

    // A document handled by a running program gives no process to wait for.
    if (info.hProcess != nullptr)
    {
        ::WaitForSingleObject(info.hProcess, INFINITE);
        ::CloseHandle(info.hProcess);
    }
    return TRUE;
}
