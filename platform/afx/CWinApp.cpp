// The one application object: its name, the message loop, resources and the wait cursor.
// Not thread-safe: the launcher has one thread.
#include "platform/afx/CWinApp.h"

#include "platform/afx/CWnd.h"

#include <string>
#include <vector>

namespace
{
// Set by the first CWinApp constructed and cleared when that object is destroyed; every Afx getter
// below reads it.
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
        // A count of size - 1 or more may mean the name was cut, so the buffer doubles from
        // MAX_PATH until the name fits with room to spare or the buffer reaches 32768 bytes.
        if (n < path.size() - 1 || path.size() >= 32768)
            break;
        path.resize(path.size() * 2);
    }
    // Guarantees a terminator even when the name filled the last buffer.
    path.back() = '\0';
    char szDrive[_MAX_DRIVE];
    char szDir[_MAX_DIR];
    char szName[_MAX_FNAME];
    char szExt[_MAX_EXT];
    ::_splitpath(path.data(), szDrive, szDir, szName, szExt);
    // A path such as C:\Tools\demo.exe gives "demo".
    return CString(szName);
}
} // namespace

CWinApp::CWinApp(LPCSTR lpszAppName)
{
    m_strAppName = (lpszAppName != nullptr) ? CString(lpszAppName) : GetModuleBaseName();
    // Points into m_strAppName, so it stays valid only while this object lives and the string is
    // not reassigned.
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

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    // Nothing would ever post the WM_QUIT that ends the loop.
    if (m_pMainWnd == nullptr || m_pMainWnd->GetSafeHwnd() == nullptr)
        ::PostQuitMessage(0);
    MSG msg = {};
    for (;;)
    {
        // GetMessage gives 0 for WM_QUIT, whose wParam carries the code passed to PostQuitMessage,
        // and -1 on failure, which ends the loop with the exit code unchanged.
        const BOOL bResult = ::GetMessageA(&msg, nullptr, 0, 0);
        if (bResult == 0)
        {
            m_nExitCode = static_cast<int>(msg.wParam);
            break;
        }
        if (bResult == -1)
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    return m_nExitCode;
}

void CWinApp::Enable3dControlsStatic()
{
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey;
    m_pszRegistryKey = m_strRegistryKey;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
}

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const
{
    return ::LoadCursorA(nullptr, lpszCursorName);
}

void CWinApp::DoWaitCursor(int nCode)
{
    if (nCode > 0)
    {
        // Only the first level changes the cursor and saves the previous one; nested calls only
        // count.
        if (m_nWaitCursorCount++ == 0)
            m_hcurWaitCursorRestore = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    }
    else if (nCode < 0)
    {
        // An unmatched -1 at count zero does nothing; the saved cursor returns only when the last
        // level ends.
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
    // Without an application object the module name is computed once and kept for the process, so
    // the returned pointer stays valid.
    static const CString s_strModuleName = GetModuleBaseName();
    return s_strModuleName;
}

HINSTANCE AfxGetInstanceHandle()
{
    return g_pApp != nullptr ? g_pApp->m_hInstance : ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle()
{
    return AfxGetInstanceHandle();
}

CWnd* AfxGetMainWnd()
{
    return g_pApp != nullptr ? g_pApp->m_pMainWnd : nullptr;
}
