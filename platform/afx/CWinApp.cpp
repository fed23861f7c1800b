// The one application object, its name and the wait cursor. Not thread-safe: the launcher
// has one thread.
#include "platform/afx/CWinApp.h"

#include <string>
#include <vector>

namespace
{
CWinApp* g_pApp = nullptr;

// The running executable's file name without folder or extension.
CString GetModuleBaseName()
{
    std::vector<char> path(MAX_PATH);
    for (;;)
    {
        const DWORD n = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return CString();
        if (n < path.size() - 1 || path.size() >= 32768)
            break;
        path.resize(path.size() * 2);
    }
    path.back() = '\0';
    char szDrive[_MAX_DRIVE];
    char szDir[_MAX_DIR];
    char szName[_MAX_FNAME];
    char szExt[_MAX_EXT];
    ::_splitpath(path.data(), szDrive, szDir, szName, szExt);
    return CString(szName);
}
} // namespace

CWinApp::CWinApp(LPCSTR lpszAppName)
{
    m_strAppName = (lpszAppName != nullptr) ? CString(lpszAppName) : GetModuleBaseName();
    m_pszAppName = m_strAppName;
    m_hInstance = ::GetModuleHandleA(nullptr);
    // A second application object is not registered; the first stays the application.
    if (g_pApp == nullptr)
        g_pApp = this;
}

CWinApp::~CWinApp()
{
    if (g_pApp == this)
        g_pApp = nullptr;
}

void CWinApp::DoWaitCursor(int nCode)
{
    if (nCode > 0)
    {
        if (m_nWaitCursorCount++ == 0)
            m_hcurWaitCursorRestore = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    }
    else if (nCode < 0)
    {
        if (m_nWaitCursorCount > 0 && --m_nWaitCursorCount == 0)
        {
            ::SetCursor(m_hcurWaitCursorRestore);
            m_hcurWaitCursorRestore = nullptr;
        }
    }
    else if (m_nWaitCursorCount > 0)
    {
        ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    }
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}

LPCSTR AfxGetAppName()
{
    if (g_pApp != nullptr)
        return g_pApp->m_pszAppName;
    static const CString s_strModuleName = GetModuleBaseName();
    return s_strModuleName;
}

HINSTANCE AfxGetInstanceHandle()
{
    return g_pApp != nullptr ? g_pApp->m_hInstance : ::GetModuleHandleA(nullptr);
}
