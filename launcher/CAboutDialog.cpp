// The About dialog: pictures and layout at initialisation, drawing in the erase step, clicks.
#include "launcher/CAboutDialog.h"

#include "image/LoadDIBFromFile.h"
#include "launcher/HotspotLayout.h"
#include "launcher/MakerContact.h"
#include "launcher/PaintPicture.h"
#include "launcher/ProgramPaths.h"
#include "resources/resource.h"

// Only background erasing and left clicks are handled here; all drawing happens in the erase step.
BEGIN_MESSAGE_MAP(CAboutDialog, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CAboutDialog::CAboutDialog() : CDialog(IDD_ABOUTBOX, nullptr), m_pBackground(nullptr)
{
}

// Deleting a null background is harmless, which covers a dialog closed before OnInitDialog or one
// whose picture did not load.
CAboutDialog::~CAboutDialog()
{
    delete m_pBackground;
}

BOOL CAboutDialog::OnInitDialog()
{
    CDialog::OnInitDialog();

    // Read from disk at every opening; PaintPicture paints nothing when this is null.
    m_pBackground = LoadDIBFromFile(GetProgramFilePath(kAboutScreen.m_lpszBackground));

    CRect rect(0, 0, kAboutScreen.m_nWidth, kAboutScreen.m_nHeight);
    // Turns the client size into a window size, border included.
    CalcWindowRect(rect, CWnd::adjustBorder);

    // The order must match kAboutHotspots entry for entry: the static_assert checks only the
    // count.
    CImageHotspot* const hotspots[] = {&m_hotWebSite, &m_hotEmail, &m_hotClose};
    static_assert(sizeof(hotspots) / sizeof(hotspots[0]) ==
                  sizeof(kAboutHotspots) / sizeof(kAboutHotspots[0]));
    LayOutHotspots(hotspots, kAboutScreen);

    // The client area becomes 400 by 307 whatever the template's size in dialog units.
    SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOMOVE);
    return TRUE;
}

// The background goes first and the hotspots over it; returning TRUE marks the background as
// erased.
BOOL CAboutDialog::OnEraseBkgnd(CDC* pDC)
{
    CRect rectClient;
    GetClientRect(rectClient);
    PaintPicture(pDC, m_pBackground, rectClient);
    m_hotWebSite.Draw(pDC);
    m_hotEmail.Draw(pDC);
    m_hotClose.Draw(pDC);
    return TRUE;
}

void CAboutDialog::OnLButtonDown(UINT nFlags, CPoint point)
{
    CDialog::OnLButtonDown(nFlags, point);

    // The first hit wins, in the order e-mail, web site, close, so overlapping rectangles go to
    // the e-mail button.
    if (m_hotEmail.HitTest(point))
    {
        // The flash comes before the shell call, so the press shows before a possibly slow launch.
        m_hotEmail.Flash(this);
        ::ShellExecuteA(m_hWnd, nullptr, "mailto:" QUARN_MAKER_EMAIL "?Subject=Information",
                        nullptr, nullptr, SW_SHOW);
    }
    else if (m_hotWebSite.HitTest(point))
    {
        m_hotWebSite.Flash(this);
        ::ShellExecuteA(nullptr, "open", QUARN_MAKER_WEB_HOST, nullptr, nullptr, SW_SHOW);
    }
    else if (m_hotClose.HitTest(point))
    {
        m_hotClose.Flash(this);
        // IDOK is returned from DoModal after the close button's flash.
        EndDialog(IDOK);
    }
}
