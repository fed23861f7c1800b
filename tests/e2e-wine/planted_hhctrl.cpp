// A stranger's "hhctrl.ocx", for the tests that put it where the program should never take it
// from. Loaded, it leaves a mark beside itself (its own file name with ".loaded" added), so the
// test sees which copy ran; its HtmlHelpA opens nothing.
#include <windows.h>

#include <cstring>

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD nReason, LPVOID)
{
    if (nReason != DLL_PROCESS_ATTACH)
        return TRUE;
    char szMark[MAX_PATH + 8];
    const DWORD nLength = ::GetModuleFileNameA(hInstance, szMark, MAX_PATH);
    if (nLength == 0 || nLength >= MAX_PATH)
        return TRUE;
    std::memcpy(szMark + nLength, ".loaded", sizeof(".loaded"));
    HANDLE hFile = ::CreateFileA(szMark, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(hFile);
    return TRUE;
}

extern "C" __declspec(dllexport) HWND WINAPI HtmlHelpA(HWND, LPCSTR, UINT, DWORD_PTR)
{
    return nullptr;
}
