// WaitForSingleObject and GetExitCodeProcess on process handles.
#include "platform/win32-posix/include/Processes.h"

#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/kernel32/ProcessObject.h"

using namespace quarn::win32;

namespace
{

// Looks the handle up as a process object and sets ERROR_INVALID_HANDLE on a miss, so both callers
// can return failure without setting an error of their own.
std::shared_ptr<ProcessObject> FindProcess(HANDLE hProcess)
{
    std::shared_ptr<ProcessObject> pProcess = FindKernelObjectAs<ProcessObject>(hProcess);
    if (!pProcess)
        SetLastError(ERROR_INVALID_HANDLE);
    return pProcess;
}

} // namespace

DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    const std::shared_ptr<ProcessObject> pProcess = FindProcess(hHandle);
    // Only process handles can be waited on here: any other handle gives WAIT_FAILED, with the
    // last error already set by FindProcess.
    return pProcess ? pProcess->Wait(dwMilliseconds) : WAIT_FAILED;
}

BOOL WINAPI GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode)
{
    const std::shared_ptr<ProcessObject> pProcess = FindProcess(hProcess);
    // The handle is checked before the output pointer, so a bad handle together with a null
    // pointer reports ERROR_INVALID_HANDLE.
    if (!pProcess)
        return FALSE;
    if (!lpExitCode)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpExitCode = pProcess->GetExitCode();
    return TRUE;
}
