// HtmlHelpA for the Windows build, from the system's "hhctrl.ocx" loaded on first use, as the
// HTML Help SDK's own library does. mingw-w64's import library would make the component a
// load-time dependency, and the launcher must start without it to say that it is missing.
#include "platform/win32api.h"

#include <cstring>

namespace
{

using HtmlHelpAProc = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);

const char kComponentName[] = "hhctrl.ocx";

// The component by the full path of the system folder's copy, the one the catalogue action
// checked: a bare name would be searched in the program's folder first, where anyone can put a
// file of that name. A folder that does not fit gives no path, never the bare name.
bool GetComponentPath(char* pszPath, UINT nSize)
{
    const UINT nLength = ::GetSystemDirectoryA(pszPath, nSize);
    if (nLength == 0 || nLength + 1 + sizeof(kComponentName) > nSize)
        return false;
    pszPath[nLength] = '\\';
    std::memcpy(pszPath + nLength + 1, kComponentName, sizeof(kComponentName));
    return true;
}

HtmlHelpAProc LoadHtmlHelpA()
{
    char szPath[MAX_PATH];
    if (!GetComponentPath(szPath, sizeof(szPath)))
        return nullptr;
    HMODULE hComponent = ::LoadLibraryA(szPath);
    if (hComponent == nullptr)
        return nullptr;
    // Through a plain function pointer: GetProcAddress's type names no parameters.
    FARPROC pfnEntry = ::GetProcAddress(hComponent, "HtmlHelpA");
    return reinterpret_cast<HtmlHelpAProc>(reinterpret_cast<void (*)()>(pfnEntry));
}

} // namespace

HWND WINAPI HtmlHelpA(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData)
{
    // Found once and kept: the component stays loaded, as a load-time import would.
    static HtmlHelpAProc s_pfnHtmlHelpA = nullptr;
    if (s_pfnHtmlHelpA == nullptr)
        s_pfnHtmlHelpA = LoadHtmlHelpA();
    if (s_pfnHtmlHelpA == nullptr)
        return nullptr;
    return s_pfnHtmlHelpA(hwndCaller, pszFile, uCommand, dwData);
}
