// The DLL search of the Windows program, narrowed at start.
#include "platform/windows/DllSearch.h"

#include "platform/win32api.h"

void RestrictDllSearch()
{
    // An empty folder here removes the current folder from the search on every Windows.
    ::SetDllDirectoryA("");

    // Looked up, not imported: Windows 7 without its loader update lacks it, and the program
    // must still start there.
    using SetDefaultDllDirectoriesProc = BOOL(WINAPI*)(DWORD);
    HMODULE hKernel = ::GetModuleHandleA("kernel32.dll");
    if (hKernel == nullptr)
        return;
    FARPROC pfnEntry = ::GetProcAddress(hKernel, "SetDefaultDllDirectories");
    if (pfnEntry == nullptr)
        return;
    // Through a plain function pointer: GetProcAddress's type names no parameters.
    auto pfnSetDefault =
        reinterpret_cast<SetDefaultDllDirectoriesProc>(reinterpret_cast<void (*)()>(pfnEntry));
    pfnSetDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
}
