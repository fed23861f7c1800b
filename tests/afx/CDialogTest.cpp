// CDialog::DoModal over a registered test template: the owner disabled during the dialog, one
// OnInitDialog, centring over the owner, and the ways a dialog ends. Each dialog is driven from
// inside its own modal loop by messages it posts to itself. Uses our resource registry, so
// Linux only.
#ifndef _WIN32

#include "WindowTestSupport.h"

#include "platform/win32-posix/user32/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

const WORD kTestDialogId = 9100;
const QuarnDialogResource kTestTemplate = {
    kTestDialogId, 1036, 0x80C800C0, 0, 0, 0, 199, 141, "Dialogue d'essai", 8, "MS Sans Serif"};

const UINT WM_TEST_PROBE = WM_APP + 1;
const UINT_PTR kGuardTimer = 99;
const INT_PTR kTimedOut = -2;
const int kProbeResult = 42;

// Once initialised, the dialog posts itself a probe that records what the dialog looks like
// inside its modal loop, then either ends the dialog with kProbeResult or posts the message
// under test. A timer ends a dialog that nothing else ends, so a fault fails rather than hangs.
class CTestDialog : public CDialog
{
public:
    explicit CTestDialog(CWnd* pParentWnd = nullptr) : CDialog(kTestDialogId, pParentWnd) {}

    bool m_bMoveInInit = false;
    CPoint m_ptMoveTo;
    MSG m_msgEnd = {}; // message == 0: end through the probe

    int m_nInits = 0;
    int m_nOKs = 0;
    int m_nCancels = 0;
    HWND m_hWndSeen = nullptr;
    HWND m_hOwnerSeen = nullptr;
    bool m_bOwnerEnabledSeen = true;
    CRect m_rectSeen;

    BOOL OnInitDialog() override
    {
        ++m_nInits;
        CDialog::OnInitDialog();
        if (m_bMoveInInit)
            SetWindowPos(nullptr, m_ptMoveTo.x, m_ptMoveTo.y, -1, -1, SWP_NOSIZE | SWP_NOZORDER);
        ::SetTimer(m_hWnd, kGuardTimer, 5000, nullptr);
        PostMessage(WM_TEST_PROBE);
        return TRUE;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TEST_PROBE)
        {
            m_hWndSeen = m_hWnd;
            m_hOwnerSeen = ::GetWindow(m_hWnd, GW_OWNER);
            m_bOwnerEnabledSeen = m_hOwnerSeen != nullptr && ::IsWindowEnabled(m_hOwnerSeen);
            GetWindowRect(m_rectSeen);
            if (m_msgEnd.message == 0)
                EndDialog(kProbeResult);
            else
                PostMessage(m_msgEnd.message, m_msgEnd.wParam, m_msgEnd.lParam);
            return 0;
        }
        if (message == WM_TIMER && wParam == kGuardTimer)
        {
            EndDialog(static_cast<int>(kTimedOut));
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
    void OnOK() override
    {
        ++m_nOKs;
        CDialog::OnOK();
    }
    void OnCancel() override
    {
        ++m_nCancels;
        CDialog::OnCancel();
    }
};

class CDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuarnRegisterDialogResource(&kTestTemplate);
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_CAPTION | WS_SYSMENU, 100,
                                     100, 808, 630, nullptr, nullptr));
        m_owner.ShowWindow(SW_SHOW);
        m_app.m_pMainWnd = &m_owner;
        PumpPendingMessages();
    }
    void TearDown() override
    {
        // Not the main window any more, so that destroying it posts no WM_QUIT.
        m_app.m_pMainWnd = nullptr;
    }

    CWinApp m_app{"afx_tests"};
    CWnd m_owner;
};

TEST_F(CDialogTest, DoModalDisablesTheOwnerAndReturnsTheEndDialogResult)
{
    CTestDialog dlg;
    EXPECT_EQ(kProbeResult, dlg.DoModal());
    EXPECT_EQ(1, dlg.m_nInits);
    EXPECT_EQ(m_owner.m_hWnd, dlg.m_hOwnerSeen) << "without a parent the main window owns it";
    EXPECT_FALSE(dlg.m_bOwnerEnabledSeen);
    EXPECT_TRUE(m_owner.IsWindowEnabled()) << "enabled again afterwards";
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    ASSERT_NE(nullptr, dlg.m_hWndSeen);
    EXPECT_FALSE(::IsWindow(dlg.m_hWndSeen));
    EXPECT_EQ(nullptr, CWnd::FromHandle(dlg.m_hWndSeen));

    // The same object runs again.
    EXPECT_EQ(kProbeResult, dlg.DoModal());
    EXPECT_EQ(2, dlg.m_nInits);
}

TEST_F(CDialogTest, TheParentOwnsTheDialogWhenGiven)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_CAPTION, 300, 200, 300, 200,
                                nullptr, nullptr));
    CTestDialog dlg(&parent);
    EXPECT_EQ(kProbeResult, dlg.DoModal());
    EXPECT_EQ(parent.m_hWnd, dlg.m_hOwnerSeen);
    EXPECT_TRUE(m_owner.IsWindowEnabled());
    EXPECT_TRUE(parent.IsWindowEnabled());
}

TEST_F(CDialogTest, ADialogThatStaysPutIsCentredOverItsOwner)
{
    CTestDialog dlg;
    ASSERT_EQ(kProbeResult, dlg.DoModal());
    CRect rectOwner;
    m_owner.GetWindowRect(rectOwner);
    const CRect& rect = dlg.m_rectSeen;
    EXPECT_LE(std::abs((rect.left + rect.right) - (rectOwner.left + rectOwner.right)), 1)
        << rect.left << ".." << rect.right << " over " << rectOwner.left << ".." << rectOwner.right;
    EXPECT_LE(std::abs((rect.top + rect.bottom) - (rectOwner.top + rectOwner.bottom)), 1)
        << rect.top << ".." << rect.bottom << " over " << rectOwner.top << ".." << rectOwner.bottom;
}

TEST_F(CDialogTest, CentringKeepsTheDialogInsideTheWorkArea)
{
    CRect rectWork;
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETWORKAREA, 0, static_cast<LPRECT>(rectWork), 0));
    // The owner's middle is 20 pixels from the work area's bottom-right corner.
    ASSERT_TRUE(m_owner.SetWindowPos(nullptr, rectWork.right - 60, rectWork.bottom - 60, 80, 80,
                                     SWP_NOZORDER));
    CTestDialog dlg;
    ASSERT_EQ(kProbeResult, dlg.DoModal());
    EXPECT_EQ(rectWork.right, dlg.m_rectSeen.right);
    EXPECT_EQ(rectWork.bottom, dlg.m_rectSeen.bottom);
}

TEST_F(CDialogTest, ADialogMovedByOnInitDialogStaysWhereItWasPut)
{
    CTestDialog dlg;
    dlg.m_bMoveInInit = true;
    dlg.m_ptMoveTo = CPoint(30, 40);
    ASSERT_EQ(kProbeResult, dlg.DoModal());
    EXPECT_EQ(CPoint(30, 40), dlg.m_rectSeen.TopLeft());
}

TEST_F(CDialogTest, OKCancelEscapeAndTheCloseBoxEndTheDialog)
{
    struct Case
    {
        const char* pszName;
        MSG msg;
        INT_PTR nExpected;
        int nOKs;
        int nCancels;
    };
    // Alt+F4: the context code (bit 29) says Alt is down.
    const LPARAM lAltDown = 0x20000000;
    const Case cases[] = {
        {"IDOK", {nullptr, WM_COMMAND, IDOK, 0, 0, {}}, IDOK, 1, 0},
        {"IDCANCEL", {nullptr, WM_COMMAND, IDCANCEL, 0, 0, {}}, IDCANCEL, 0, 1},
        {"Escape", {nullptr, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}}, IDCANCEL, 0, 1},
        {"WM_CLOSE", {nullptr, WM_CLOSE, 0, 0, 0, {}}, IDCANCEL, 0, 1},
        {"SC_CLOSE", {nullptr, WM_SYSCOMMAND, SC_CLOSE, 0, 0, {}}, IDCANCEL, 0, 1},
        {"Alt+F4", {nullptr, WM_SYSKEYDOWN, VK_F4, lAltDown, 0, {}}, IDCANCEL, 0, 1},
    };
    for (const Case& c : cases)
    {
        CTestDialog dlg;
        dlg.m_msgEnd = c.msg;
        EXPECT_EQ(c.nExpected, dlg.DoModal()) << c.pszName;
        EXPECT_EQ(c.nOKs, dlg.m_nOKs) << c.pszName;
        EXPECT_EQ(c.nCancels, dlg.m_nCancels) << c.pszName;
        EXPECT_TRUE(m_owner.IsWindowEnabled()) << c.pszName;
    }
}

TEST_F(CDialogTest, AQuitMessageEndsTheDialogAndTheOwnerIsEnabledAgain)
{
    CTestDialog dlg;
    dlg.m_msgEnd = {nullptr, WM_QUIT, 5, 0, 0, {}};
    dlg.DoModal();
    EXPECT_FALSE(::IsWindow(dlg.m_hWndSeen));
    EXPECT_TRUE(m_owner.IsWindowEnabled());
    MSG msg;
    EXPECT_EQ(0, ::GetMessageA(&msg, nullptr, 0, 0)) << "the quit is kept for the outer loop";
    EXPECT_EQ(5u, msg.wParam);
}

} // namespace

#endif // _WIN32
