// CDialog over the system's modal dialogs. The dialog's own window procedure stays underneath
// (it does the keyboard and close-box handling); the framework's procedure goes on top of it
// at WM_INITDIALOG, before the object's OnInitDialog runs.
#include "platform/afx/CDialog.h"

#include "platform/afx/CWinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)),
      m_pParentWnd(pParentWnd)
{
}

INT_PTR CDialog::DoModal()
{
    CWnd* pOwner = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    const HWND hOwner = pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr;
    const BOOL bOwnerEnabled = hOwner != nullptr && ::IsWindowEnabled(hOwner);
    const INT_PTR nResult = ::DialogBoxParamA(AfxGetResourceHandle(), m_lpszTemplateName, hOwner,
                                              DialogProc, reinterpret_cast<LPARAM>(this));
    // Only EndDialog enables the owner again: a loop left by WM_QUIT leaves it disabled.
    if (bOwnerEnabled && ::IsWindow(hOwner))
        ::EnableWindow(hOwner, TRUE);
    // WM_NCDESTROY detached us; this covers a dialog that failed before WM_INITDIALOG.
    Detach();
    return nResult;
}

BOOL CDialog::OnInitDialog()
{
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    ::EndDialog(m_hWnd, nResult);
}

void CDialog::OnOK()
{
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// Only WM_INITDIALOG is ours here: once subclassed, every other message reaches the message map
// through AfxWndProc first and comes back here through DefWindowProc, unhandled.
INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT nMsg, WPARAM, LPARAM lParam)
{
    if (nMsg != WM_INITDIALOG)
        return FALSE;
    CDialog* pDialog = reinterpret_cast<CDialog*>(lParam);
    return pDialog->InitDialog(hWnd);
}

BOOL CDialog::InitDialog(HWND hWnd)
{
    SubclassWindow(hWnd);
    CRect rectBefore;
    GetWindowRect(rectBefore);
    const BOOL bResult = OnInitDialog();
    // A dialog placed by its OnInitDialog, or one that the system centres itself, stays put.
    CRect rectAfter;
    GetWindowRect(rectAfter);
    if (rectAfter.TopLeft() == rectBefore.TopLeft() && (GetStyle() & (WS_CHILD | DS_CENTER)) == 0)
        CenterWindow();
    return bResult;
}
