// The application object: starts the framework and creates the one main window.
#pragma once

#include "platform/afx/afx.h"

class CLauncherWnd;

class CLauncherApp : public CWinApp
{
public:
    CLauncherApp();

    BOOL InitInstance() override;
    // Deletes the main window's object once the message loop has ended with its window.
    int ExitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The framework forgets its main window when the window goes; the object is still ours.
    CLauncherWnd* m_pLauncherWnd;
};
