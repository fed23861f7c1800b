// The application object: its name (the executable's file name without extension by default),
// start-up and message loop, resources and the wait cursor. There is at most one; AfxGetApp
// finds it.
#pragma once

#include "CCmdTarget.h"
#include "CString.h"

class CWnd;

class CWinApp : public CCmdTarget
{
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // Start-up creates the main window here; FALSE ends the application at once.
    virtual BOOL InitInstance();
    // The message loop, until WM_QUIT (posted when the main window is destroyed); returns
    // ExitInstance(). Without a main window it returns at once.
    virtual int Run();
    // The application's exit code: the WM_QUIT code, 0 before the loop ends.
    virtual int ExitInstance();

    // Kept for the application's start-up code; on our targets dialogs and message boxes
    // already have the system's own look, so there is nothing to load.
    void Enable3dControlsStatic();
    // Only remembers the key's name: the framework keeps no settings, so no registry is
    // touched.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    HICON LoadIcon(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;

    // nCode 1 begins (or keeps) the wait cursor, -1 ends one level of it, 0 restores it.
    virtual void DoWaitCursor(int nCode);
    int GetWaitCursorCount() const { return m_nWaitCursorCount; }

    LPCSTR m_pszAppName;
    LPCSTR m_pszRegistryKey = nullptr;
    HINSTANCE m_hInstance;
    CWnd* m_pMainWnd = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    CString m_strAppName;
    CString m_strRegistryKey;
    int m_nExitCode = 0;
    int m_nWaitCursorCount = 0;
    HCURSOR m_hcurWaitCursorRestore = nullptr;
};

CWinApp* AfxGetApp();
LPCSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
// The module that holds the dialog templates and icons: the application's own.
HINSTANCE AfxGetResourceHandle();
CWnd* AfxGetMainWnd();
