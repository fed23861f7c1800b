// The application object: its name (the executable's file name without extension by default)
// and the wait cursor. There is at most one; AfxGetApp finds it.
#pragma once

#include "CObject.h"
#include "CString.h"

class CWnd;

class CWinApp : public CObject
{
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // nCode 1 begins (or keeps) the wait cursor, -1 ends one level of it, 0 restores it.
    virtual void DoWaitCursor(int nCode);
    int GetWaitCursorCount() const { return m_nWaitCursorCount; }

    LPCSTR m_pszAppName;
    HINSTANCE m_hInstance;
    CWnd* m_pMainWnd = nullptr;

private:
    CString m_strAppName;
    int m_nWaitCursorCount = 0;
    HCURSOR m_hcurWaitCursorRestore = nullptr;
};

CWinApp* AfxGetApp();
LPCSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
