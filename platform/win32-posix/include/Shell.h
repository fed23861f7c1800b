// The shell's "open this": programs are started from an argument vector, never through a shell
// interpreter; documents, folders, links and web host names go to the desktop's opener,
// xdg-open found in PATH (tests put a recording one first in PATH). Show commands reach a
// started program as QUARN_STARTUP_SHOW in its environment. Verbs other than the default
// "open" are not supported; a bare name is not searched for in PATH.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

QUARN_DECLARE_HANDLE(HKEY);

#define SEE_MASK_DEFAULT 0x00000000
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_FLAG_NO_UI 0x00000400

// ShellExecute's error results (at most 32); greater values mean success.
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
#define SE_ERR_DLLNOTFOUND 32

// Last-error codes of the shell's failures.
#define ERROR_BAD_FORMAT 11L
#define ERROR_NO_ASSOCIATION 1155L

typedef struct _SHELLEXECUTEINFOA
{
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCSTR lpVerb;
    LPCSTR lpFile;
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    union
    {
        HANDLE hIcon;
        HANDLE hMonitor;
    };
    HANDLE hProcess;
} SHELLEXECUTEINFOA, *LPSHELLEXECUTEINFOA;
typedef SHELLEXECUTEINFOA SHELLEXECUTEINFO;
typedef LPSHELLEXECUTEINFOA LPSHELLEXECUTEINFO;

// 60 bytes with 32-bit pointers as on 32-bit Windows; 112 with 64-bit ones, as on 64-bit Windows.
static_assert(sizeof(SHELLEXECUTEINFOA) == (sizeof(void*) == 4 ? 60 : 112),
              "SHELLEXECUTEINFOA has Windows' layout");

// cbSize must be sizeof(SHELLEXECUTEINFOA). Unless SEE_MASK_FLAG_NO_UI is set, a failure is
// first shown in a French message box owned by hwnd. With SEE_MASK_NOCLOSEPROCESS, hProcess is
// the started program's process, or NULL when the opener took the request.
BOOL WINAPI ShellExecuteExA(SHELLEXECUTEINFOA* pExecInfo);

// As ShellExecuteExA without a message box; the result is above 32 on success, else an
// SE_ERR_* code or ERROR_BAD_FORMAT.
HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                               LPCSTR lpDirectory, INT nShowCmd);

#define ShellExecuteEx ShellExecuteExA
#define ShellExecute ShellExecuteA
