// The framework's message box: application name as caption, exclamation icon by default.
#include "platform/afx/AfxMessageBox.h"

#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT /*nIDHelp*/)
{
    if ((nType & MB_ICONMASK) == 0)
        nType |= MB_ICONEXCLAMATION;
    // Owned by the main window, which is disabled while the box is up.
    CWnd* pMainWnd = AfxGetMainWnd();
    return ::MessageBoxA(pMainWnd != nullptr ? pMainWnd->GetSafeHwnd() : nullptr,
                         lpszText != nullptr ? lpszText : "", AfxGetAppName(), nType);
}
