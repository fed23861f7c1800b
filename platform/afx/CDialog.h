// Modal dialogs from dialog templates: DoModal runs the template with DialogBoxParamA, the
// dialog's messages go through its message map, and OK and Cancel end it.
#pragma once

#include "CWnd.h"

class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)
public:
    // Without a parent window the application's main window owns the dialog.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Disables the owner while the dialog runs; the result is what EndDialog was given, or -1
    // when the dialog cannot be made. The object is detached again when it returns.
    virtual INT_PTR DoModal();
    // Once the window exists, before it is shown. TRUE lets the system set the focus. A dialog
    // that does not move here is then centred over its owner.
    virtual BOOL OnInitDialog();
    void EndDialog(int nResult);

protected:
    virtual void OnOK();
    virtual void OnCancel();

    UINT m_nIDHelp;
    LPCTSTR m_lpszTemplateName;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    BOOL InitDialog(HWND hWnd);
};
