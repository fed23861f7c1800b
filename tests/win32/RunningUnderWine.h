// Where Wine is known to answer otherwise than Windows, a conformance test accepts Wine's answer
// only when it runs there, and keeps Windows' answer as the one our subset must give.
#pragma once

#include "platform/win32api.h"

inline bool IsRunningUnderWine()
{
#ifdef _WIN32
    // Wine's ntdll exports its version; no Windows ntdll has that entry.
    const HMODULE hNtdll = ::GetModuleHandleA("ntdll.dll");
    return hNtdll != nullptr && ::GetProcAddress(hNtdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}
