// The framework's message box: application name as caption, exclamation icon by default.
#include "platform/afx/AfxMessageBox.h"

#include "platform/afx/CWinApp.h"

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT /*nIDHelp*/)
{
    if ((nType & MB_ICONMASK) == 0)
        nType |= MB_ICONEXCLAMATION;
    // No owner yet: the main window will own the box once windows exist in the framework.
    return ::MessageBoxA(nullptr, lpszText != nullptr ? lpszText : "", AfxGetAppName(), nType);
}
