// ShellExecuteExA: what the target is (a program to start, or something for the opener), then
// starting it. A file runs as a program when it is executable and an ELF binary or a #! script;
// other files, folders, URLs with a scheme and "www." host names go to the opener.
#include "platform/win32-posix/include/Shell.h"

#include "platform/win32-posix/kernel32/CommandLine.h"
#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/include/MessageBox.h"
#include "platform/win32-posix/kernel32/PosixError.h"
#include "platform/win32-posix/kernel32/PosixPath.h"
#include "platform/win32-posix/kernel32/ProcessObject.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quarn::win32;

namespace
{

// Any result above 32 tells success; Windows returns this one.
constexpr UINT_PTR kShellSucceeded = 42;

struct ShellTarget
{
    bool m_bProgram = false;
    // The program's full path, or what the opener is given.
    std::string m_strTarget;
};

bool IsDefaultVerb(LPCSTR lpVerb)
{
    return !lpVerb || !*lpVerb || strcasecmp(lpVerb, "open") == 0;
}

// "mailto:", "http:" and the like. A single letter before ':' is a drive, not a scheme.
bool HasUrlScheme(const std::string& strFile)
{
    const std::string::size_type nColon = strFile.find(':');
    if (nColon == std::string::npos || nColon < 2 || !std::isalpha(static_cast<UCHAR>(strFile[0])))
        return false;
    for (std::string::size_type i = 1; i < nColon; ++i)
    {
        const char ch = strFile[i];
        if (!std::isalnum(static_cast<UCHAR>(ch)) && ch != '+' && ch != '-' && ch != '.')
            return false;
    }
    return true;
}

// "www.example.fr", perhaps with a port, path or query: what Windows takes as a web address.
// A dotted name without "www." stays a file name, as on Windows ("setup.exe" is one).
bool IsWebHostName(const std::string& strFile)
{
    if (strncasecmp(strFile.c_str(), "www.", 4) != 0)
        return false;
    const std::string strHost = strFile.substr(0, strFile.find_first_of(":/?#"));
    if (strHost.size() <= 4 || strHost.back() == '.')
        return false;
    for (char ch : strHost)
    {
        if (!std::isalnum(static_cast<UCHAR>(ch)) && ch != '-' && ch != '.')
            return false;
    }
    return true;
}

DWORD GetErrorFromErrno(int nErrno, const std::string& strPath)
{
    SetLastErrorFromErrno(nErrno, strPath);
    return GetLastError();
}

bool StartsAsProgram(int nFd)
{
    char magic[4] = {};
    const ssize_t nRead = read(nFd, magic, sizeof(magic));
    return (nRead >= 4 && magic[0] == '\x7f' && magic[1] == 'E' && magic[2] == 'L' &&
            magic[3] == 'F') ||
           (nRead >= 2 && magic[0] == '#' && magic[1] == '!');
}

// A relative name is taken in the working directory of the request.
DWORD ResolveTarget(const std::string& strFile, const std::string& strDirectory,
                    ShellTarget& target)
{
    if (strFile.empty())
        return ERROR_FILE_NOT_FOUND;
    if (HasUrlScheme(strFile))
    {
        target.m_strTarget = strFile;
        return ERROR_SUCCESS;
    }

    // Joined as Win32 strings: a POSIX path would be converted a second time.
    std::string strPath = strFile;
    if (ToPosixPath(strFile.c_str())[0] != '/' && !strDirectory.empty())
        strPath = ToWin32Path(strDirectory) + "/" + strFile;
    strPath = GetFullPosixPath(strPath.c_str());
    if (strPath.empty())
        return GetLastError();

    struct stat st;
    if (stat(strPath.c_str(), &st) != 0)
    {
        const int nErrno = errno;
        if ((nErrno == ENOENT || nErrno == ENOTDIR) && IsWebHostName(strFile))
        {
            target.m_strTarget = "http://" + strFile;
            return ERROR_SUCCESS;
        }
        return GetErrorFromErrno(nErrno, strPath);
    }
    target.m_strTarget = strPath;
    if (S_ISDIR(st.st_mode))
        return ERROR_SUCCESS;
    if (!S_ISREG(st.st_mode))
        return ERROR_ACCESS_DENIED;

    const int nFd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (nFd < 0)
        return GetErrorFromErrno(errno, strPath);
    target.m_bProgram = StartsAsProgram(nFd);
    close(nFd);
    if (target.m_bProgram && access(strPath.c_str(), X_OK) != 0)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

DWORD GetStartError(int nErrno, bool bProgram)
{
    if (!bProgram)
        return nErrno == ENOENT || nErrno == EACCES ? ERROR_NO_ASSOCIATION
                                                    : MapErrnoToWin32(nErrno);
    // The file was there a moment ago: ENOENT now means a missing #! interpreter.
    if (nErrno == ENOENT || nErrno == ENOEXEC || nErrno == ELIBBAD)
        return ERROR_BAD_FORMAT;
    return MapErrnoToWin32(nErrno);
}

DWORD RunShellRequest(const SHELLEXECUTEINFOA& info, std::shared_ptr<ProcessObject>& pProcess)
{
    if (!IsDefaultVerb(info.lpVerb))
        return ERROR_NO_ASSOCIATION;

    std::string strDirectory;
    if (info.lpDirectory && *info.lpDirectory)
    {
        struct stat st;
        strDirectory = GetFullPosixPath(info.lpDirectory);
        if (strDirectory.empty() || stat(strDirectory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return kErrorDirectory;
    }

    ShellTarget target;
    const DWORD dwError = ResolveTarget(info.lpFile ? info.lpFile : "", strDirectory, target);
    if (dwError != ERROR_SUCCESS)
        return dwError;

    ProcessStart start;
    start.m_strDirectory = strDirectory;
    start.m_environment.push_back("QUARN_STARTUP_SHOW=" + std::to_string(info.nShow));
    if (target.m_bProgram)
    {
        start.m_arguments.push_back(target.m_strTarget);
        if (info.lpParameters)
        {
            for (std::string& strArgument : SplitCommandLine(info.lpParameters))
                start.m_arguments.push_back(std::move(strArgument));
        }
    }
    else
    {
        // Parameters mean nothing to the opener and are dropped.
        start.m_arguments = {"xdg-open", target.m_strTarget};
        start.m_bSearchPath = true;
    }

    int nErrno = 0;
    std::shared_ptr<ProcessObject> pStarted = StartProcess(start, nErrno);
    if (!pStarted)
        return GetStartError(nErrno, target.m_bProgram);
    // The opener's own process is not the document's: Windows gives no handle then either.
    if (target.m_bProgram)
        pProcess = std::move(pStarted);
    return ERROR_SUCCESS;
}

UINT_PTR GetShellResult(DWORD dwError)
{
    switch (dwError)
    {
        case ERROR_FILE_NOT_FOUND:
            return SE_ERR_FNF;
        case ERROR_PATH_NOT_FOUND:
        case kErrorDirectory:
            return SE_ERR_PNF;
        case ERROR_NOT_ENOUGH_MEMORY:
            return SE_ERR_OOM;
        case ERROR_SHARING_VIOLATION:
            return SE_ERR_SHARE;
        case ERROR_BAD_FORMAT:
            return ERROR_BAD_FORMAT;
        case ERROR_NO_ASSOCIATION:
            return SE_ERR_NOASSOC;
        default:
            return SE_ERR_ACCESSDENIED;
    }
}

std::string MakeErrorText(DWORD dwError, const std::string& strFile)
{
    // Non-breaking spaces inside the guillemets and before the colon, as French typesets them.
    const std::string strQuoted = "«\u00A0" + strFile + "\u00A0»";
    switch (dwError)
    {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return "Impossible de trouver " + strQuoted +
                   ". Vérifiez que le nom est correct et réessayez.";
        case ERROR_NO_ASSOCIATION:
            return "Aucun programme n'est disponible pour ouvrir " + strQuoted + ".";
        default:
            return "Impossible de lancer " + strQuoted +
                   "\u00A0: ce fichier n'est pas un programme exécutable, ou son exécution "
                   "n'est pas autorisée.";
    }
}

} // namespace

BOOL WINAPI ShellExecuteExA(SHELLEXECUTEINFOA* pExecInfo)
{
    if (!pExecInfo || pExecInfo->cbSize != sizeof(SHELLEXECUTEINFOA))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    pExecInfo->hProcess = nullptr;

    std::shared_ptr<ProcessObject> pProcess;
    const DWORD dwError = RunShellRequest(*pExecInfo, pProcess);
    if (dwError != ERROR_SUCCESS)
    {
        if (!(pExecInfo->fMask & SEE_MASK_FLAG_NO_UI))
        {
            const std::string strFile = pExecInfo->lpFile ? pExecInfo->lpFile : "";
            MessageBoxA(pExecInfo->hwnd, MakeErrorText(dwError, strFile).c_str(),
                        strFile.empty() ? nullptr : strFile.c_str(), MB_OK | MB_ICONERROR);
        }
        pExecInfo->hInstApp = reinterpret_cast<HINSTANCE>(GetShellResult(dwError));
        SetLastError(dwError);
        return FALSE;
    }
    pExecInfo->hInstApp = reinterpret_cast<HINSTANCE>(kShellSucceeded);
    if (pProcess && (pExecInfo->fMask & SEE_MASK_NOCLOSEPROCESS))
        pExecInfo->hProcess = RegisterKernelObject(std::move(pProcess));
    return TRUE;
}

HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                               LPCSTR lpDirectory, INT nShowCmd)
{
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = hwnd;
    info.lpVerb = lpOperation;
    info.lpFile = lpFile;
    info.lpParameters = lpParameters;
    info.lpDirectory = lpDirectory;
    info.nShow = nShowCmd;
    ShellExecuteExA(&info);
    return info.hInstApp;
}
