// The main window: class and style, creation and sizing, painting, and the click dispatch.
#include "launcher/CLauncherWnd.h"

#include "image/FilePath.h"
#include "image/LoadDIBFromFile.h"
#include "launcher/CAboutDialog.h"
#include "launcher/HotspotLayout.h"
#include "launcher/MakerContact.h"
#include "launcher/PaintPicture.h"
#include "launcher/ProgramPaths.h"
#include "launcher/RunSetup.h"
#include "resources/resource.h"

BEGIN_MESSAGE_MAP(CLauncherWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CLauncherWnd::CLauncherWnd() : m_pBackground(nullptr)
{
}

CLauncherWnd::~CLauncherWnd()
{
    delete m_pBackground;
}

BOOL CLauncherWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    // A captioned popup with a close box only: no sizing border, no minimise or maximise box.
    cs.style = static_cast<LONG>(WS_POPUP | WS_CAPTION | WS_SYSMENU);
    // Class style 0: a double click arrives as two button-down messages.
    cs.lpszClass = AfxRegisterWndClass(
        0, ::LoadCursorA(nullptr, IDC_ARROW), static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)),
        AfxGetApp() != nullptr ? AfxGetApp()->LoadIcon(IDI_LAUNCHER) : nullptr);
    return TRUE;
}

int CLauncherWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;

    LoadScreen();

    CRect rect(0, 0, kLauncherScreen.m_nWidth, kLauncherScreen.m_nHeight);
    CalcWindowRect(rect, CWnd::adjustBorder);
    SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOMOVE);
    return 0;
}

void CLauncherWnd::LoadScreen()
{
    m_pBackground = LoadDIBFromFile(GetProgramFilePath(kLauncherScreen.m_lpszBackground));

    CImageHotspot* const hotspots[] = {&m_hotInstall, &m_hotAbout, &m_hotCatalogue, &m_hotSoftware};
    static_assert(sizeof(hotspots) / sizeof(hotspots[0]) ==
                  sizeof(kLauncherHotspots) / sizeof(kLauncherHotspots[0]));
    LayOutHotspots(hotspots, kLauncherScreen);
}

void CLauncherWnd::OnPaint()
{
    CPaintDC dc(this);
    DrawScreen(&dc);
}

void CLauncherWnd::DrawScreen(CDC* pDC)
{
    CRect rectClient;
    GetClientRect(rectClient);
    PaintPicture(pDC, m_pBackground, rectClient);
    m_hotInstall.Draw(pDC);
    m_hotAbout.Draw(pDC);
    m_hotCatalogue.Draw(pDC);
    m_hotSoftware.Draw(pDC);
}

BOOL CLauncherWnd::OnEraseBkgnd(CDC* /*pDC*/)
{
    // Everything is painted in OnPaint; erasing with the class brush would only flicker.
    return TRUE;
}

void CLauncherWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);

    if (m_hotInstall.HitTest(point))
    {
        m_hotInstall.Flash(this);
        RunSetup();
    }
    else if (m_hotCatalogue.HitTest(point))
    {
        m_hotCatalogue.Flash(this);
        OpenCatalogue();
    }
    else if (m_hotAbout.HitTest(point))
    {
        m_hotAbout.Flash(this);
        CAboutDialog dlg;
        dlg.DoModal();
    }
}

void CLauncherWnd::OpenCatalogue()
{
    char szSystemDir[520];
    const UINT nLength = ::GetSystemDirectoryA(szSystemDir, sizeof(szSystemDir));
    // A system folder that cannot be read in full holds no component we could find; an empty
    // one would make the bare name, looked for in the current folder.
    const BOOL bSystemDirRead = nLength != 0 && nLength < sizeof(szSystemDir);
    if (!bSystemDirRead || !FileExists(JoinPath(szSystemDir, "hhctrl.ocx")))
    {
        ::MessageBoxA(m_hWnd,
                      "Vous n'avez pas le composant d'installé pour lire le catalogue.\n"
                      "Il faut installer hhupd.exe téléchargable sur :\n" QUARN_HELP_DOWNLOAD_PAGE,
                      "Problème d'installation", MB_ICONERROR);
        return;
    }
    ::HtmlHelpA(m_hWnd, GetProgramFilePath(QUARN_CATALOGUE), HH_DISPLAY_TOPIC, 0);
}
