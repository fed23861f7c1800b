// The application object: starts the framework and creates the one main window.
#pragma once

#include "platform/afx/afx.h"

class CLauncherApp : public CWinApp
{
public:
    CLauncherApp();

    BOOL InitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()
};
