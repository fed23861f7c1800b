// The application object and its start-up. Without a name of its own the application is named
// after the executable, which captions the framework's message boxes.
#include "launcher/CLauncherApp.h"

#include "launcher/CLauncherWnd.h"

BEGIN_MESSAGE_MAP(CLauncherApp, CWinApp)
END_MESSAGE_MAP()

CLauncherApp::CLauncherApp() : m_pLauncherWnd(nullptr)
{
}

BOOL CLauncherApp::InitInstance()
{
    Enable3dControlsStatic();
    SetRegistryKey("QuarnInstalleur2003");

    CLauncherWnd* pWnd = new CLauncherWnd;
    // The launcher has no message for a window that cannot be created: it shows what it got.
    pWnd->CreateEx(0, nullptr, "Quarn Installeur 2003", WS_POPUPWINDOW, 100, 100, 800, 600, nullptr,
                   nullptr, nullptr);
    pWnd->ShowWindow(SW_SHOW);
    m_pMainWnd = pWnd;
    m_pLauncherWnd = pWnd;
    return TRUE;
}

int CLauncherApp::ExitInstance()
{
    delete m_pLauncherWnd;
    m_pLauncherWnd = nullptr;
    return CWinApp::ExitInstance();
}
