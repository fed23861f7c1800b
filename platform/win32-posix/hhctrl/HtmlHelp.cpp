// HtmlHelpA: starts the system folder's component on the help file and does not wait for it.
#include "platform/win32-posix/include/HtmlHelp.h"

#include "platform/win32-posix/include/Module.h"
#include "platform/win32-posix/kernel32/PosixPath.h"
#include "platform/win32-posix/kernel32/ProcessObject.h"

#include <string>
#include <strings.h>

using namespace quarn::win32;

namespace
{

// What HtmlHelpA hands back for a topic shown by the component: never a window of ours.
HWND__ g_helpWindow;

std::string GetComponentPath()
{
    std::string strSystemDir(GetSystemDirectoryA(nullptr, 0), '\0');
    strSystemDir.resize(
        GetSystemDirectoryA(&strSystemDir[0], static_cast<UINT>(strSystemDir.size())));
    return ToPosixPath(strSystemDir.c_str()) + "/hhctrl.ocx";
}

// The "::" that follows the help file's name ("a::b/file.chm::/page.htm"): a folder's name
// may hold "::" too.
std::string::size_type FindTopicSeparator(const std::string& strFile)
{
    for (std::string::size_type nAt = strFile.find("::"); nAt != std::string::npos;
         nAt = strFile.find("::", nAt + 1))
    {
        if (nAt >= 4 && strncasecmp(strFile.c_str() + nAt - 4, ".chm", 4) == 0)
            return nAt;
    }
    return std::string::npos;
}

HWND DisplayTopic(LPCSTR pszFile, DWORD_PTR dwData)
{
    if (!pszFile || !*pszFile)
        return nullptr;
    std::string strFile = pszFile;
    std::string strTopic;
    const std::string::size_type nPage = FindTopicSeparator(strFile);
    if (nPage != std::string::npos)
    {
        strTopic = strFile.substr(nPage + 2);
        strFile.erase(nPage);
    }
    else if (dwData)
    {
        strTopic = reinterpret_cast<LPCSTR>(dwData);
    }

    ProcessStart start;
    start.m_arguments = {GetComponentPath(), GetFullPosixPath(strFile.c_str())};
    if (!strTopic.empty())
        start.m_arguments.push_back(strTopic);
    int nErrno = 0;
    return StartProcess(start, nErrno) ? &g_helpWindow : nullptr;
}

} // namespace

HWND WINAPI HtmlHelpA(HWND, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData)
{
    return uCommand == HH_DISPLAY_TOPIC ? DisplayTopic(pszFile, dwData) : nullptr;
}
