// The hook that makes any folder the program folder of a test or of the preview.
#include "platform/win32-posix/testhooks/ModuleFileNameHook.h"

namespace
{
std::string g_strModulePathOverride;
} // namespace

void QuarnSetModuleFileName(LPCSTR lpszPath)
{
    g_strModulePathOverride = lpszPath != nullptr ? lpszPath : "";
}

namespace quarn::win32
{

bool GetModuleFileNameOverride(std::string& strPath)
{
    if (g_strModulePathOverride.empty())
        return false;
    strPath = g_strModulePathOverride;
    return true;
}

} // namespace quarn::win32
