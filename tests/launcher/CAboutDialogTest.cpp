// The About dialog, looked at from inside its modal loop: frame, place, pictures, clicks, the
// keys and messages that end it, and pictures read anew at each opening.

#include "launcher/CAboutDialog.h"
#include "launcher/MakerContact.h"
#include "tests/launcher/LauncherTestSupport.h"

namespace
{

const RECT kDialogClient = {0, 0, 400, 307};
const RECT kWebSite = {213, 166, 371, 223};
const RECT kEmail = {14, 166, 172, 223};
const RECT kClose = {68, 225, 353, 282};

struct AboutPictures
{
    Picture background;
    Picture webSite;
    Picture webSitePressed;
    Picture email;
    Picture emailPressed;
    Picture close;
    Picture closePressed;
};

AboutPictures WriteAboutPictures(const LauncherFolder& folder, uint32_t backgroundBlue)
{
    const uint32_t quadrants[4] = {0x602010, 0x106020, 0x201060, 0x505050 | backgroundBlue};
    AboutPictures pictures;
    pictures.background =
        folder.WritePicture("about_fond.jpg", QuadrantPicture(200, 307, quadrants));
    pictures.webSite = folder.WritePicture("Site web_01.jpg", SolidPicture(4, 4, 0xF0A000));
    pictures.webSitePressed = folder.WritePicture("Site web_02.jpg", SolidPicture(4, 4, 0x00A0F0));
    pictures.email = folder.WritePicture("email_01.jpg", RampPicture(158, 57, 0x30));
    pictures.emailPressed = folder.WritePicture("email_02.jpg", SolidPicture(6, 3, 0xE02080));
    pictures.close = folder.WritePicture("fermer_01.jpg", RampPicture(285, 57, 0xB0));
    pictures.closePressed = folder.WritePicture("fermer_02.jpg", RampPicture(57, 19, 0x00));
    return pictures;
}

Picture ExpectedDialog(const AboutPictures& pictures)
{
    Picture dialog = SolidPicture(400, 307, 0);
    StretchInto(dialog, kDialogClient, pictures.background);
    StretchInto(dialog, kWebSite, pictures.webSite);
    StretchInto(dialog, kEmail, pictures.email);
    StretchInto(dialog, kClose, pictures.close);
    return dialog;
}

// What the dialog showed of itself while it was up.
struct DialogState
{
    HWND hDlg = nullptr;
    std::string caption;
    RECT client = {};
    RECT window = {};
    BOOL bOwnerEnabled = TRUE;
    Picture pixels;
};

DialogState LookAtDialog(HWND hOwner)
{
    DialogState state;
    state.hDlg = ModalProbe::FindDialog(hOwner);
    if (state.hDlg == nullptr)
        return state;
    char szCaption[64] = "";
    ::GetWindowTextA(state.hDlg, szCaption, sizeof szCaption);
    state.caption = szCaption;
    ::GetClientRect(state.hDlg, &state.client);
    ::GetWindowRect(state.hDlg, &state.window);
    state.bOwnerEnabled = ::IsWindowEnabled(hOwner);
    ::UpdateWindow(state.hDlg);
    state.pixels = ReadWindowPixels(state.hDlg);
    return state;
}

// The desktop's opener, found first in PATH for the returned object's life: it appends what it
// is given to opened.log.
ScopedEnvironment WriteRecordingOpener(const LauncherFolder& folder)
{
    folder.WriteScript("bin/xdg-open",
                       "printf '%s\\n' \"$*\" >> '" + folder.Path("opened.log") + "'\n");
    return ScopedEnvironment("PATH", folder.Path("bin") + ":" + std::getenv("PATH"));
}

class AboutDialogTest : public LauncherTest
{
protected:
    void SetUp() override
    {
        m_pictures = WriteAboutPictures(m_folder, 0);
        ASSERT_NE(OpenLauncher(), nullptr);
    }

    // Clicks About on the main window and looks at the dialog from inside its loop (the probe
    // is posted by the flash, just before the loop starts), then closes it.
    DialogState OpenFromTheMainWindow()
    {
        DialogState state;
        ModalProbe probe;
        probe.Then(
            [&]
            {
                state = LookAtDialog(MainHwnd());
                if (state.hDlg != nullptr)
                    ::PostMessageA(state.hDlg, WM_CLOSE, 0, 0);
            });
        SleepHookScope flash(
            [&](DWORD)
            {
                if (probe.Done())
                    return;
                probe.Start();
            });
        Click(MainHwnd(), 100, 150);
        return state;
    }

    AboutPictures m_pictures;
};

} // namespace

TEST_F(AboutDialogTest, OpensModallyCentredOverTheMainWindowWithItsPictures)
{
    const DialogState state = OpenFromTheMainWindow();
    ASSERT_NE(state.hDlg, nullptr) << "no dialog was up after the click on About";
    EXPECT_EQ(state.caption, "A propos de QuarnInstall2003");
    EXPECT_EQ(state.client.right - state.client.left, 400);
    EXPECT_EQ(state.client.bottom - state.client.top, 307);
    EXPECT_FALSE(state.bOwnerEnabled);

    RECT main = {};
    ::GetWindowRect(MainHwnd(), &main);
    const int dx = (state.window.left + state.window.right) - (main.left + main.right);
    const int dy = (state.window.top + state.window.bottom) - (main.top + main.bottom);
    EXPECT_LE(std::abs(dx), 2) << "horizontal centres differ";
    EXPECT_LE(std::abs(dy), 2) << "vertical centres differ";

    EXPECT_TRUE(SamePicture(state.pixels, ExpectedDialog(m_pictures), "about"));
    EXPECT_TRUE(::IsWindowEnabled(MainHwnd()));
    EXPECT_FALSE(::IsWindow(state.hDlg));
    EXPECT_TRUE(m_boxes.boxes.empty());
}

TEST_F(AboutDialogTest, PicturesAreReadAnewAtEachOpening)
{
    const DialogState first = OpenFromTheMainWindow();
    EXPECT_TRUE(SamePicture(first.pixels, ExpectedDialog(m_pictures), "about-first"));

    const AboutPictures replaced = WriteAboutPictures(m_folder, 0x8F);
    const DialogState second = OpenFromTheMainWindow();
    EXPECT_TRUE(SamePicture(second.pixels, ExpectedDialog(replaced), "about-second"));
    EXPECT_NE(first.pixels.pixels, second.pixels.pixels);
}

// Clicks reach the dialog through its modal loop; a dialog still up afterwards is closed,
// which ends it with IDCANCEL where the close button gives IDOK.
TEST_F(AboutDialogTest, ClicksOpenTheMakersLinksOrCloseTheDialog)
{
    const ScopedEnvironment path = WriteRecordingOpener(m_folder);

    const struct
    {
        int x;
        int y;
        INT_PTR result;
        const char* opened; // what the desktop's opener was given, or nullptr
    } cases[] = {
        {68, 225, IDOK, nullptr},
        {352, 281, IDOK, nullptr},
        {353, 250, IDCANCEL, nullptr},
        {172, 200, IDCANCEL, nullptr},
        {200, 100, IDCANCEL, nullptr},
        {14, 166, IDCANCEL, "mailto:" QUARN_MAKER_EMAIL "?Subject=Information"},
        {171, 222, IDCANCEL, "mailto:" QUARN_MAKER_EMAIL "?Subject=Information"},
        {213, 166, IDCANCEL, "http://" QUARN_MAKER_WEB_HOST},
        {370, 222, IDCANCEL, "http://" QUARN_MAKER_WEB_HOST},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "click at (" << c.x << ", " << c.y << ")");
        m_folder.Remove("opened.log");
        HWND hDlg = nullptr;
        ModalProbe probe;
        probe.Then(
            [&]
            {
                hDlg = ModalProbe::FindDialog(MainHwnd());
                ::PostMessageA(hDlg, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
                ::PostMessageA(hDlg, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
            });
        probe.Then(
            [&]
            {
                if (::IsWindow(hDlg))
                    ::PostMessageA(hDlg, WM_CLOSE, 0, 0);
            });
        int nFlashes = 0;
        SleepHookScope flash(
            [&](DWORD dwMilliseconds)
            {
                if (dwMilliseconds == 100)
                    ++nFlashes;
            });
        probe.Start();

        CAboutDialog dlg;
        EXPECT_EQ(dlg.DoModal(), c.result);
        PumpPendingMessages();

        ASSERT_NE(hDlg, nullptr);
        EXPECT_TRUE(probe.Done());
        EXPECT_EQ(nFlashes, c.opened != nullptr || c.result == IDOK ? 1 : 0);
        if (c.opened != nullptr)
        {
            EXPECT_EQ(WaitForFileText(m_folder.Path("opened.log")), std::string(c.opened) + "\n");
        }
        else
        {
            // Starts are asynchronous: one of our own, made after the click, is waited for, and
            // anything the click started would be there before it.
            ::ShellExecuteA(nullptr, "open", "mailto:temoin", nullptr, nullptr, SW_SHOW);
            EXPECT_EQ(WaitForFileText(m_folder.Path("opened.log")), "mailto:temoin\n");
        }
        EXPECT_TRUE(::IsWindowEnabled(MainHwnd()));
    }
    EXPECT_TRUE(m_boxes.boxes.empty());
}

TEST_F(AboutDialogTest, EscapeAndTheCloseMessageEndIt)
{
    const struct
    {
        const char* name;
        UINT message;
        WPARAM wParam;
    } cases[] = {
        {"Escape", WM_KEYDOWN, VK_ESCAPE},
        {"WM_CLOSE", WM_CLOSE, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        bool bEndedInTime = true;
        ModalProbe probe;
        probe.Then([&]
                   { ::PostMessageA(ModalProbe::FindDialog(MainHwnd()), c.message, c.wParam, 0); });
        // One round more: closing posts its cancel command behind this probe's next step.
        probe.Then([] {});
        // Only reached with the dialog up when the message above did not end it.
        probe.Then(
            [&]
            {
                if (const HWND hDlg = ModalProbe::FindDialog(MainHwnd()))
                {
                    bEndedInTime = false;
                    ::EndDialog(hDlg, IDABORT);
                }
            });
        probe.Start();

        CAboutDialog dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        PumpPendingMessages();
        EXPECT_TRUE(bEndedInTime);
        EXPECT_TRUE(::IsWindowEnabled(MainHwnd()));
    }
}

// During the flash's sleep the pressed picture is on the dialog and its action has not begun:
// the dialog still holds its owner disabled and nothing is opened; afterwards the normal
// picture is back on a dialog that stays, and the close button's dialog is gone.
TEST_F(AboutDialogTest, FlashShowsThePressedPictureBeforeTheAction)
{
    const ScopedEnvironment path = WriteRecordingOpener(m_folder);
    const Picture dialog = ExpectedDialog(m_pictures);

    const struct
    {
        const char* name;
        RECT rect;
        const Picture* pPressed;
        const char* opened;
        INT_PTR result;
    } cases[] = {
        {"web site", kWebSite, &m_pictures.webSitePressed, "http://" QUARN_MAKER_WEB_HOST,
         IDCANCEL},
        {"email", kEmail, &m_pictures.emailPressed,
         "mailto:" QUARN_MAKER_EMAIL "?Subject=Information", IDCANCEL},
        {"close", kClose, &m_pictures.closePressed, nullptr, IDOK},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_folder.Remove("opened.log");
        HWND hDlg = nullptr;
        Picture duringFlash;
        Picture afterFlash;
        bool bActionStarted = true;
        int nSleeps = 0;
        ModalProbe probe;
        probe.Then(
            [&]
            {
                hDlg = ModalProbe::FindDialog(MainHwnd());
                ::UpdateWindow(hDlg);
                ::PostMessageA(hDlg, WM_LBUTTONDOWN, MK_LBUTTON,
                               MAKELPARAM(c.rect.left + 1, c.rect.top + 1));
            });
        probe.Then(
            [&]
            {
                if (!::IsWindow(hDlg))
                    return;
                afterFlash = ReadWindowPixels(hDlg);
                ::PostMessageA(hDlg, WM_CLOSE, 0, 0);
            });
        SleepHookScope flash(
            [&](DWORD dwMilliseconds)
            {
                if (nSleeps++ != 0)
                    return;
                EXPECT_EQ(dwMilliseconds, 100u);
                duringFlash = ReadWindowPixels(hDlg);
                bActionStarted = m_folder.Exists("opened.log") || ::IsWindowEnabled(MainHwnd());
            });
        probe.Start();

        CAboutDialog dlg;
        EXPECT_EQ(dlg.DoModal(), c.result);
        PumpPendingMessages();

        EXPECT_EQ(nSleeps, 1);
        Picture pressed = dialog;
        StretchInto(pressed, c.rect, *c.pPressed);
        EXPECT_TRUE(SamePicture(duringFlash, pressed, std::string("about-flash-") + c.name));
        EXPECT_FALSE(bActionStarted);
        if (c.opened != nullptr)
        {
            EXPECT_TRUE(SamePicture(afterFlash, dialog, std::string("about-after-") + c.name));
            EXPECT_EQ(WaitForFileText(m_folder.Path("opened.log")), std::string(c.opened) + "\n");
        }
    }
    EXPECT_TRUE(m_boxes.boxes.empty());
}
