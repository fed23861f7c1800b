// The main window on the offscreen driver: its frame, the screen it paints, where clicks land,
// and the flash that comes before each action.

#include "tests/launcher/LauncherTestSupport.h"

namespace
{

const RECT kClient = {0, 0, 800, 600};
const RECT kInstall = {376, 427, 661, 492};
const RECT kAbout = {62, 122, 221, 183};
const RECT kCatalogue = {62, 193, 221, 254};
const RECT kSoftware = {376, 100, 661, 385};

// What the launcher will paint from each picture of the main screen.
struct ScreenPictures
{
    Picture background;
    Picture install;
    Picture installPressed;
    Picture about;
    Picture aboutPressed;
    Picture catalogue;
    Picture cataloguePressed;
    Picture software;
};

// A background smaller than the window with distinct quadrants (stretched twenty times), and
// buttons both of their rectangle's size and of others.
ScreenPictures WriteScreenPictures(const LauncherFolder& folder)
{
    const uint32_t quadrants[4] = {0xC03020, 0x20A040, 0x3050C0, 0xE0D040};
    ScreenPictures pictures;
    pictures.background = folder.WritePicture("fond_p01.jpg", QuadrantPicture(40, 30, quadrants));
    pictures.install = folder.WritePicture("btn_install.jpg", RampPicture(285, 65, 0x40));
    pictures.installPressed = folder.WritePicture("btn_install2.jpg", RampPicture(57, 13, 0xC0));
    pictures.about = folder.WritePicture("btn_apropos.jpg", SolidPicture(7, 5, 0x8040C0));
    pictures.aboutPressed = folder.WritePicture("btn_apropos2.jpg", RampPicture(159, 61, 0x10));
    pictures.catalogue = folder.WritePicture("btn_cata.jpg", RampPicture(159, 61, 0x90));
    pictures.cataloguePressed = folder.WritePicture("btn_cata2.jpg", SolidPicture(3, 3, 0x20E0E0));
    pictures.software = folder.WritePicture("logiciel.jpg", RampPicture(285, 285, 0x70));
    return pictures;
}

Picture ExpectedScreen(const ScreenPictures& pictures)
{
    Picture screen = SolidPicture(800, 600, 0);
    StretchInto(screen, kClient, pictures.background);
    StretchInto(screen, kInstall, pictures.install);
    StretchInto(screen, kAbout, pictures.about);
    StretchInto(screen, kCatalogue, pictures.catalogue);
    StretchInto(screen, kSoftware, pictures.software);
    return screen;
}

// A list file naming a program that appends a line to setup.log each time it runs.
void WriteRecordingSetup(const LauncherFolder& folder)
{
    folder.WriteFile("quarnsetup.lst", "[Param]\nNomSetup=setup.sh\n");
    folder.WriteScript("setup.sh", "echo ran >> '" + folder.Path("setup.log") + "'\n");
}

size_t CountLines(const std::string& text)
{
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST_F(LauncherTest, MainWindowIsACaptionedPopupWithAFixedClientArea)
{
    ASSERT_NE(OpenLauncher(), nullptr);
    const HWND hWnd = MainHwnd();
    ASSERT_NE(hWnd, nullptr);

    RECT client = {};
    ASSERT_TRUE(::GetClientRect(hWnd, &client));
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);

    RECT frame = kClient;
    ASSERT_TRUE(::AdjustWindowRectEx(&frame, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, 0));
    RECT window = {};
    ASSERT_TRUE(::GetWindowRect(hWnd, &window));
    EXPECT_EQ(window.left, 100);
    EXPECT_EQ(window.top, 100);
    EXPECT_EQ(window.right - window.left, frame.right - frame.left);
    EXPECT_EQ(window.bottom - window.top, frame.bottom - frame.top);
    POINT origin = {0, 0};
    ASSERT_TRUE(::ClientToScreen(hWnd, &origin));
    EXPECT_EQ(origin.x, 100 - frame.left);
    EXPECT_EQ(origin.y, 100 - frame.top);

    char szCaption[64] = "";
    ::GetWindowTextA(hWnd, szCaption, sizeof szCaption);
    EXPECT_STREQ(szCaption, "Quarn Installeur 2003");

    const DWORD dwStyle = DWORD(::GetWindowLongA(hWnd, GWL_STYLE));
    EXPECT_EQ(dwStyle & (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE),
              DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE));
    EXPECT_EQ(dwStyle & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    EXPECT_EQ(DWORD(::GetWindowLongA(hWnd, GWL_EXSTYLE)) & WS_EX_CLIENTEDGE, 0u);
    EXPECT_EQ(AfxGetMainWnd(), m_pWnd);
}

// The class has no CS_DBLCLKS: the second click of a double click runs the action again.
TEST_F(LauncherTest, DoubleClickIsTwoClicks)
{
    WriteRecordingSetup(m_folder);
    ASSERT_NE(OpenLauncher(), nullptr);
    const LPARAM point = MAKELPARAM(400, 450);
    ::QuarnSimulateInput(MainHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, point);
    ::QuarnSimulateInput(MainHwnd(), WM_LBUTTONUP, 0, point);
    ::QuarnSimulateInput(MainHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    ::QuarnSimulateInput(MainHwnd(), WM_LBUTTONUP, 0, point);
    PumpPendingMessages();
    EXPECT_EQ(m_folder.ReadText("setup.log"), "ran\nran\n");
}

TEST_F(LauncherTest, ScreenIsTheStretchedBackgroundWithEachButtonInItsRectangle)
{
    const ScreenPictures pictures = WriteScreenPictures(m_folder);
    ASSERT_NE(OpenLauncher(), nullptr);
    EXPECT_TRUE(m_boxes.boxes.empty());
    EXPECT_TRUE(SamePicture(ReadWindowPixels(MainHwnd()), ExpectedScreen(pictures), "screen"));
}

// Nothing erases the window: without a picture, whatever the surface held stays. A picture
// that cannot be decoded is reported while the window is created and paints nothing.
TEST_F(LauncherTest, MissingAndBrokenPicturesLeaveTheirAreasUnpainted)
{
    const Picture install = m_folder.WritePicture("btn_install.jpg", RampPicture(285, 65, 0x40));
    const Picture software = m_folder.WritePicture("logiciel.jpg", SolidPicture(8, 8, 0x406080));
    m_folder.WritePicture("btn_cata2.jpg", SolidPicture(8, 8, 0xFFFFFF));
    m_folder.WriteFile("res/btn_apropos.jpg", "pas une image");
    ASSERT_NE(OpenLauncher(), nullptr);

    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].caption, AfxGetAppName());
    EXPECT_EQ(m_boxes.boxes[0].text.rfind("Exception : ", 0), 0u) << m_boxes.boxes[0].text;

    const uint32_t kMarker = 0x5A3C1E;
    FillWindowSurface(MainHwnd(), kMarker);
    m_pWnd->Invalidate(FALSE);
    m_pWnd->UpdateWindow();
    Picture expected = SolidPicture(800, 600, kMarker);
    StretchInto(expected, kInstall, install);
    StretchInto(expected, kSoftware, software);
    EXPECT_TRUE(SamePicture(ReadWindowPixels(MainHwnd()), expected, "unpainted"));
}

// Without any picture the buttons still flash and run their actions; the product picture and
// everything outside the buttons (right and bottom edges included) do nothing.
TEST_F(LauncherTest, ClicksHitTheButtonsEvenWithoutPictures)
{
    WriteRecordingSetup(m_folder);
    ASSERT_FALSE(m_folder.Exists("res"));
    ASSERT_NE(OpenLauncher(), nullptr);

    enum Effect
    {
        None,
        Setup,
        Catalogue,
        About
    };
    const struct
    {
        int x;
        int y;
        Effect effect;
    } cases[] = {
        {376, 427, Setup},     {660, 491, Setup}, {661, 460, None}, {500, 491, Setup},
        {500, 492, None},      {500, 200, None},  {376, 100, None}, {62, 193, Catalogue},
        {220, 253, Catalogue}, {221, 200, None},  {62, 122, About}, {220, 182, About},
        {100, 183, None},      {100, 188, None},  {0, 0, None},     {799, 599, None},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "click at (" << c.x << ", " << c.y << ")");
        m_boxes.boxes.clear();
        m_folder.Remove("setup.log");
        int nFlashes = 0;
        std::string strDialogCaption;
        ModalProbe probe;
        probe.Then(
            [&]
            {
                const HWND hDlg = ModalProbe::FindDialog(MainHwnd());
                if (hDlg == nullptr)
                    return;
                char szCaption[64] = "";
                ::GetWindowTextA(hDlg, szCaption, sizeof szCaption);
                strDialogCaption = szCaption;
                ::PostMessageA(hDlg, WM_CLOSE, 0, 0);
            });
        SleepHookScope flashes(
            [&](DWORD dwMilliseconds)
            {
                if (dwMilliseconds == 100 && nFlashes++ == 0)
                    probe.Start();
            });

        Click(MainHwnd(), c.x, c.y);

        EXPECT_EQ(nFlashes, c.effect == None ? 0 : 1);
        EXPECT_EQ(CountLines(m_folder.ReadText("setup.log")), c.effect == Setup ? 1u : 0u);
        EXPECT_EQ(m_boxes.boxes.size(), c.effect == Catalogue ? 1u : 0u);
        if (c.effect == Catalogue && !m_boxes.boxes.empty())
        {
            EXPECT_EQ(m_boxes.boxes[0].caption, "Problème d'installation");
        }
        EXPECT_EQ(strDialogCaption, c.effect == About ? "A propos de QuarnInstall2003" : "");
        EXPECT_TRUE(::IsWindowEnabled(MainHwnd()));
    }
}

// Rectangles moved onto each other: Install is tested first, then Catalogue, then About; the
// product picture never, even when it covers the click.
TEST_F(LauncherTest, OverlappingButtonsAreTestedInstallCatalogueAbout)
{
    WriteRecordingSetup(m_folder);
    ASSERT_NE(OpenLauncher(), nullptr);
    const CRect shared(300, 300, 400, 400);
    m_pWnd->m_hotInstall.m_rect = shared;
    m_pWnd->m_hotCatalogue.m_rect = shared;
    m_pWnd->m_hotAbout.m_rect = shared;
    m_pWnd->m_hotSoftware.m_rect = CRect(0, 0, 800, 600);

    const struct
    {
        CImageHotspot* pRemovedBefore;
        size_t nSetupRuns;
        size_t nBoxes;
        bool bDialog;
    } stages[] = {
        {nullptr, 1, 0, false},
        {&m_pWnd->m_hotInstall, 0, 1, false},
        {&m_pWnd->m_hotCatalogue, 0, 0, true},
        {&m_pWnd->m_hotAbout, 0, 0, false},
    };
    int nStage = 0;
    for (const auto& stage : stages)
    {
        SCOPED_TRACE(testing::Message() << "stage " << nStage++);
        if (stage.pRemovedBefore != nullptr)
            stage.pRemovedBefore->m_rect.SetRectEmpty();
        m_boxes.boxes.clear();
        m_folder.Remove("setup.log");
        bool bDialog = false;
        ModalProbe probe;
        probe.Then(
            [&]
            {
                const HWND hDlg = ModalProbe::FindDialog(MainHwnd());
                bDialog = hDlg != nullptr;
                if (bDialog)
                    ::PostMessageA(hDlg, WM_CLOSE, 0, 0);
            });
        SleepHookScope flash([&](DWORD) { probe.Start(); });

        Click(MainHwnd(), 350, 350);

        EXPECT_EQ(CountLines(m_folder.ReadText("setup.log")), stage.nSetupRuns);
        EXPECT_EQ(m_boxes.boxes.size(), stage.nBoxes);
        EXPECT_EQ(bDialog, stage.bDialog);
    }
}

// During the flash's sleep the pressed picture is on the window and the action has not begun;
// afterwards the normal picture is back.
TEST_F(LauncherTest, FlashShowsThePressedPictureBeforeTheAction)
{
    const ScreenPictures pictures = WriteScreenPictures(m_folder);
    WriteRecordingSetup(m_folder);
    ASSERT_NE(OpenLauncher(), nullptr);
    const Picture screen = ExpectedScreen(pictures);

    const struct
    {
        const char* name;
        RECT rect;
        const Picture* pPressed;
        size_t nBoxes; // the catalogue's message about the missing help component
    } cases[] = {
        {"install", kInstall, &pictures.installPressed, 0},
        {"catalogue", kCatalogue, &pictures.cataloguePressed, 1},
        {"about", kAbout, &pictures.aboutPressed, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_boxes.boxes.clear();
        m_folder.Remove("setup.log");
        Picture duringFlash;
        bool bActionStarted = true;
        int nSleeps = 0;
        ModalProbe probe;
        probe.Then(
            [&]
            {
                if (const HWND hDlg = ModalProbe::FindDialog(MainHwnd()))
                    ::PostMessageA(hDlg, WM_CLOSE, 0, 0);
            });
        SleepHookScope flash(
            [&](DWORD dwMilliseconds)
            {
                if (nSleeps++ != 0)
                    return;
                EXPECT_EQ(dwMilliseconds, 100u);
                duringFlash = ReadWindowPixels(MainHwnd());
                bActionStarted = !m_boxes.boxes.empty() || m_folder.Exists("setup.log") ||
                                 ModalProbe::FindDialog(MainHwnd()) != nullptr;
                probe.Start();
            });

        Click(MainHwnd(), c.rect.left + 1, c.rect.top + 1);

        Picture pressed = screen;
        StretchInto(pressed, c.rect, *c.pPressed);
        EXPECT_TRUE(SamePicture(duringFlash, pressed, std::string("flash-") + c.name));
        EXPECT_FALSE(bActionStarted);
        EXPECT_TRUE(SamePicture(ReadWindowPixels(MainHwnd()), screen,
                                std::string("after-flash-") + c.name));
        EXPECT_TRUE(probe.Done());
        EXPECT_EQ(m_boxes.boxes.size(), c.nBoxes);
    }
}

// Without a normal picture nothing paints over the pressed one until the window is repainted.
TEST_F(LauncherTest, PressedPictureWithoutNormalOneStaysAfterTheFlash)
{
    const Picture pressed = m_folder.WritePicture("btn_cata2.jpg", SolidPicture(8, 8, 0x20E0E0));
    ASSERT_NE(OpenLauncher(), nullptr);
    const uint32_t kMarker = 0x102030;
    FillWindowSurface(MainHwnd(), kMarker);

    Click(MainHwnd(), 100, 200);
    ASSERT_EQ(m_boxes.boxes.size(), 1u);

    Picture expected = SolidPicture(800, 600, kMarker);
    StretchInto(expected, kCatalogue, pressed);
    EXPECT_TRUE(SamePicture(ReadWindowPixels(MainHwnd()), expected, "pressed-stays"));
}

// Whatever the structure asked for, the window is a captioned popup without a client edge; the
// other extended styles stay.
TEST(LauncherWndClass, PreCreateWindowMakesACaptionedPopupWithoutClientEdge)
{
    CLauncherWnd wnd;
    CREATESTRUCT cs = {};
    cs.style = LONG(WS_POPUPWINDOW | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    cs.dwExStyle = WS_EX_CLIENTEDGE | WS_EX_TOPMOST;
    ASSERT_TRUE(wnd.PreCreateWindow(cs));
    EXPECT_EQ(DWORD(cs.style), DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ(cs.dwExStyle, DWORD(WS_EX_TOPMOST));
    ASSERT_NE(cs.lpszClass, nullptr);
    WNDCLASSA wc = {};
    ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), cs.lpszClass, &wc));
    EXPECT_EQ(wc.style, 0u);
}

// The program folder is the executable's folder as the system names it: a backslash or a
// double colon in its name is part of the name, only the launcher's own names have separators.
class ProgramFolderNameTest : public LauncherTest, public testing::WithParamInterface<const char*>
{
protected:
    ProgramFolderNameTest() : LauncherTest(GetParam()) {}
};

TEST_P(ProgramFolderNameTest, PicturesAndListFileAreReadFromIt)
{
    const ScreenPictures pictures = WriteScreenPictures(m_folder);
    WriteRecordingSetup(m_folder);
    ASSERT_NE(OpenLauncher(), nullptr);
    EXPECT_TRUE(m_boxes.boxes.empty());
    EXPECT_TRUE(SamePicture(ReadWindowPixels(MainHwnd()), ExpectedScreen(pictures), "screen"));

    Click(MainHwnd(), 400, 450);
    EXPECT_TRUE(m_boxes.boxes.empty());
    EXPECT_EQ(m_folder.ReadText("setup.log"), "ran\n");
}

INSTANTIATE_TEST_SUITE_P(OddNames, ProgramFolderNameTest,
                         testing::Values("_dossier\\lanceur", "_dossier\\", "_C::lanceur",
                                         "_echappe\x1b"
                                         "b"));
