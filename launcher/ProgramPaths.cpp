// The program folder from the running module's path, split and joined as any other path.

#include "launcher/ProgramPaths.h"

#include "image/FilePath.h"

CString GetProgramFilePath(LPCTSTR lpszName)
{
    const DWORD nBufferSize = 300;
    char szModule[nBufferSize];
    DWORD nLength = ::GetModuleFileNameA(AfxGetInstanceHandle(), szModule, nBufferSize);
    // A full buffer means the path was cut short: its folder would be wrong.
    if (nLength == 0 || nLength >= nBufferSize)
        return CString();
    CString strFolder = GetFileFolder(szModule);
    if (strFolder.IsEmpty())
        return CString();
    return JoinPath(strFolder, lpszName);
}
