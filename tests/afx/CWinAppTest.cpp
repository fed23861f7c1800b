// The application object: its name, the wait cursor's counting, the message loop that the
// main window's destruction ends, and the application message box, recorded in place of the
// user and owned by the main window.
#include "AfxTestSupport.h"
#include "WindowTestSupport.h"
#ifndef _WIN32
#include "tests/support/MessageBoxRecorder.h"
#endif

#ifndef _WIN32
#include "platform/win32-posix/testhooks/TestHooks.h"
#endif

#include <string>
#include <vector>

namespace
{
// Concrete application type; with a null name, the base uses the program's name, as the tests
// below show through m_pszAppName.
class CTestApp : public CWinApp
{
public:
    explicit CTestApp(LPCSTR lpszName = nullptr) : CWinApp(lpszName) {}
};

// The test program is afx_tests; its name without folder and extension.
const char kProgramName[] = "afx_tests";
} // namespace

TEST(CWinApp, OneApplicationFoundByAfxGetApp)
{
    // The test depends on no application object being alive when it starts.
    EXPECT_EQ(nullptr, AfxGetApp());
    EXPECT_STREQ(kProgramName, AfxGetAppName()) << "without an application: the executable's name";
    {
        CTestApp app;
        EXPECT_EQ(&app, AfxGetApp());
        EXPECT_STREQ(kProgramName, app.m_pszAppName);
        EXPECT_EQ(::GetModuleHandleA(nullptr), app.m_hInstance);
        EXPECT_EQ(app.m_hInstance, AfxGetInstanceHandle());

        // The second object is built while the first is still alive, so AfxGetApp keeps pointing
        // to the first.
        CTestApp second("Autre");
        EXPECT_EQ(&app, AfxGetApp()) << "a second application object does not replace the first";
    }
    // Both objects have been destroyed by now, and destroying the first one cleared what AfxGetApp
    // returns.
    EXPECT_EQ(nullptr, AfxGetApp());

    // This object lives until the end of the test, so AfxGetAppName returns its own name.
    CTestApp named("Quarn");
    EXPECT_STREQ("Quarn", AfxGetAppName());
}

TEST(CWinApp, WaitCursorCountsLevelsAndRestoresTheCursor)
{
    CTestApp app;
    const HCURSOR hArrow = ::LoadCursorA(nullptr, IDC_ARROW);
    const HCURSOR hWait = ::LoadCursorA(nullptr, IDC_WAIT);
    ::SetCursor(hArrow);

    // Each step gives the code passed to DoWaitCursor and the count and cursor expected
    // afterwards: 1 raises the level and shows the wait cursor, -1 lowers it and brings the arrow
    // back only on reaching 0, and 0 shows the wait cursor again while the level is above 0.
    struct Step
    {
        int nCode;
        int nExpectedCount;
        HCURSOR hExpectedCursor;
    } steps[] = {
        {-1, 0, hArrow}, // never below 0
        {0, 0, hArrow},  // nothing to restore at level 0
        {1, 1, hWait},   {1, 2, hWait},   {-1, 1, hWait},
        {0, 1, hWait},   {-1, 0, hArrow}, {-1, 0, hArrow},
    };
    // nStep only labels failure messages.
    int nStep = 0;
    for (const Step& step : steps)
    {
        // Something else changed the cursor meanwhile; 0 must put the wait cursor back.
        if (step.nCode == 0 && app.GetWaitCursorCount() > 0)
            ::SetCursor(hArrow);
        app.DoWaitCursor(step.nCode);
        EXPECT_EQ(step.nExpectedCount, app.GetWaitCursorCount()) << "step " << nStep;
        EXPECT_EQ(step.hExpectedCursor, ::GetCursor()) << "step " << nStep;
        ++nStep;
    }
}

namespace
{
// Closes itself from a timer once the loop runs, and counts its WM_DESTROY.
class CSelfClosingWnd : public CWnd
{
public:
    int m_nDestroys = 0;

protected:
    // WindowProc sees WM_TIMER before any message-map lookup, so the window can close itself
    // without a mapped timer handler.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER)
        {
            ::KillTimer(m_hWnd, wParam);
            // WM_CLOSE has no entry in this window's map, so it gets the default treatment, which
            // destroys the window once Run's loop delivers the message.
            PostMessage(WM_CLOSE);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    afx_msg void OnDestroy()
    {
        ++m_nDestroys;
        // The base handler still runs so the framework's own WM_DESTROY handling is not skipped.
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfClosingWnd, CWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()
} // namespace

TEST(CWinApp, DestroyingTheMainWindowEndsRun)
{
    // Messages left over from earlier tests are drained first so this Run does not handle them.
    PumpPendingMessages();
    CTestApp app;
    CSelfClosingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "main", WS_POPUP | WS_CAPTION | WS_SYSMENU, 100, 100, 300,
                             200, nullptr, nullptr));
    wnd.ShowWindow(SW_SHOW);
    // Run's loop ends when this window is destroyed, so it must be the main window before Run
    // starts.
    app.m_pMainWnd = &wnd;
    EXPECT_EQ(&wnd, AfxGetMainWnd());
    ::SetTimer(wnd.m_hWnd, 1, 10, nullptr);

    // Run returns only after the timer has closed and destroyed the window; it returns 0.
    EXPECT_EQ(0, app.Run());
    EXPECT_EQ(1, wnd.m_nDestroys);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    // Destroying the main window also clears the application's pointer to it.
    EXPECT_EQ(nullptr, app.m_pMainWnd) << "a destroyed main window is forgotten";
    EXPECT_EQ(nullptr, AfxGetMainWnd());
}

TEST(CWinApp, RunWithoutAMainWindowReturnsAtOnce)
{
    PumpPendingMessages();
    CTestApp app;
    EXPECT_EQ(0, app.Run());

    // This window is never created, so its handle stays null and Run treats it as missing.
    CWnd wndNeverCreated;
    app.m_pMainWnd = &wndNeverCreated;
    EXPECT_EQ(0, app.Run()) << "a main window whose creation failed";
    // Cleared because wndNeverCreated is destroyed before app when the test ends.
    app.m_pMainWnd = nullptr;
}

#ifndef _WIN32
namespace
{
// The recorder stores each box in place of showing it, and the tests read the boxes back.
class MessageBoxTest : public ::testing::Test
{
protected:
    MessageBoxRecorder m_boxes;
};
} // namespace

TEST_F(MessageBoxTest, AddsExclamationOnlyWhenNoIconIsAsked)
{
    struct Case
    {
        UINT nType;
        UINT uExpected;
    } cases[] = {
        {MB_OK, MB_OK | MB_ICONEXCLAMATION},
        {MB_YESNO, MB_YESNO | MB_ICONEXCLAMATION},
        {MB_OK | MB_ICONHAND, MB_OK | MB_ICONHAND},
        {MB_OKCANCEL | MB_ICONINFORMATION, MB_OKCANCEL | MB_ICONINFORMATION},
    };
    for (const Case& c : cases)
    {
        m_boxes.boxes.clear();
        // Every box is answered with IDOK, even the yes/no one.
        EXPECT_EQ(IDOK, AfxMessageBox("Mauvais param dans quarnsetup.lst", c.nType));
        ASSERT_EQ(1u, m_boxes.boxes.size()) << "type " << c.nType;
        EXPECT_EQ(c.uExpected, m_boxes.boxes[0].style) << "type " << c.nType;
        // No application object exists here, so the caption is the program's name.
        EXPECT_EQ(kProgramName, m_boxes.boxes[0].caption);
        EXPECT_EQ("Mauvais param dans quarnsetup.lst", m_boxes.boxes[0].text);
        // Without an application there is no main window, so the box has no owner.
        EXPECT_EQ(nullptr, m_boxes.boxes[0].owner);
    }

    CTestApp app("Lanceur");
    m_boxes.boxes.clear();
    AfxMessageBox("x");
    ASSERT_EQ(1u, m_boxes.boxes.size());
    EXPECT_EQ("Lanceur", m_boxes.boxes[0].caption) << "the application's own name when it has one";
}

TEST_F(MessageBoxTest, TheMainWindowOwnsTheBox)
{
    CTestApp app;
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    app.m_pMainWnd = &wnd;
    AfxMessageBox("avec fenêtre");
    // Cleared because wnd is destroyed before app when the test ends.
    app.m_pMainWnd = nullptr;
    ASSERT_EQ(1u, m_boxes.boxes.size());
    EXPECT_EQ(wnd.m_hWnd, m_boxes.boxes[0].owner);
}

TEST_F(MessageBoxTest, ReportErrorShowsTheExceptionText)
{
    // A badPath error without a file name, reported with the default type, which gains the
    // exclamation icon.
    CFileException e(CFileException::badPath);
    e.ReportError();
    CException silent;
    // An explicit type that already has an icon is recorded unchanged.
    silent.ReportError(MB_OK | MB_ICONHAND);
    ASSERT_EQ(2u, m_boxes.boxes.size());
    EXPECT_EQ("un fichier non nommé contient un chemin non valide.", m_boxes.boxes[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), m_boxes.boxes[0].style);
    EXPECT_FALSE(m_boxes.boxes[1].text.empty()) << "an exception without text still says something";
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONHAND), m_boxes.boxes[1].style);
}
#endif
