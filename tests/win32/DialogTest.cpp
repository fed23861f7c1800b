// Conformance of modal dialog boxes: the template's caption and size in dialog units, the
// initialisation messages, the disabled owner, the keys and the close box, EndDialog's value,
// nested loops, timers inside the loop, subclassing, and message boxes modal to their owner.
#include "RunningUnderWine.h"
#include "WindowTestSupport.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Dialog template 901 of ConformanceTests.rc.
constexpr WORD kTemplateId = 901;

// Horizontal dialog units in pixels, rounded, at MS Sans Serif 8's base width of 6 pixels;
// Wine's stand-in for that font is 7 pixels wide.
int DialogUnitsToPixelsX(int nUnits)
{
    // Rounds to the nearest pixel. For 199 units at base 6, (1194 + 2) / 4 = 299; at base 7, (1393
    // + 2) / 4 = 348.
    const int nBaseX = IsRunningUnderWine() ? 7 : 6;
    return (nUnits * nBaseX + 2) / 4;
}

// What a dialog procedure saw; one per test, reached through a global as DLGPROCs are plain.
struct DialogState
{
    // Set by the fixture, so dialog procedures can check from inside the loop whether the owner is
    // disabled.
    HWND hOwner = nullptr;
    HWND hDlg = nullptr;
    std::vector<UINT> messages;
    LPARAM lInitParam = 0;
    std::string strCaption;
    RECT rcClient = {};
    DWORD dwExStyle = 0;
    BOOL bOwnerEnabledInside = TRUE;
    BOOL bVisibleInside = FALSE;
    int nTicks = 0;
    // When non-zero, WM_INITDIALOG posts this message with wPostOnInit instead of starting the
    // timer, so the dialog ends through the key or close handling under test.
    UINT uPostOnInit = 0;
    WPARAM wPostOnInit = 0;
    // When false, WM_COMMAND is left unhandled and the dialog goes on.
    bool bHandleCommand = true;
    INT_PTR nInnerResult = 0;
    BOOL bOuterEnabledInside = TRUE;
    BOOL bOuterEnabledAfter = FALSE;
};

// Points at the running fixture's state between SetUp and TearDown; the procedures dereference it
// without a check.
DialogState* g_pState = nullptr;

HINSTANCE Instance()
{
    return GetModuleHandleA(nullptr);
}

// Logs every message. At WM_INITDIALOG it captures the caption, client size and extended style,
// then ends the dialog either through the posted message or through its timer.
INT_PTR CALLBACK RecordingDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    DialogState& state = *g_pState;
    state.messages.push_back(uMsg);
    switch (uMsg)
    {
        case WM_INITDIALOG:
        {
            state.hDlg = hDlg;
            state.lInitParam = lParam;
            char szCaption[128] = "";
            GetWindowTextA(hDlg, szCaption, sizeof szCaption);
            state.strCaption = szCaption;
            GetClientRect(hDlg, &state.rcClient);
            state.dwExStyle = static_cast<DWORD>(GetWindowLongA(hDlg, GWL_EXSTYLE));
            if (state.uPostOnInit)
                PostMessageA(hDlg, state.uPostOnInit, state.wPostOnInit, 0x203E0001);
            else
                SetTimer(hDlg, 1, 10, nullptr);
            return TRUE;
        }
        case WM_TIMER:
            // A dialog without WS_VISIBLE is shown once its loop first finds the queue empty, or
            // after its first timer message if it never does: by the second tick at the latest.
            state.bOwnerEnabledInside = IsWindowEnabled(state.hOwner);
            state.bVisibleInside = IsWindowVisible(hDlg);
            // Ends on the first tick that finds the dialog visible, or on the second tick
            // regardless, so bVisibleInside tells whether the loop had shown it by then.
            if (state.bVisibleInside || ++state.nTicks == 2)
            {
                KillTimer(hDlg, wParam);
                EndDialog(hDlg, 1234);
            }
            return TRUE;
        case WM_COMMAND:
            if (!state.bHandleCommand)
                return FALSE;
            // The command id becomes the result, so IDOK and IDCANCEL from keys or closing come
            // back from DialogBoxParamA.
            EndDialog(hDlg, LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_pState = &m_state;
        m_hOwner = CreateRecordedWindow(200, 150);
        ASSERT_NE(nullptr, m_hOwner);
        m_state.hOwner = m_hOwner;
        // Empties the queue of the owner's pending messages before a test starts its modal loop.
        PumpPendingMessages();
    }
    void TearDown() override
    {
        DestroyWindow(m_hOwner);
        // Cleared, so a late call into a dialog procedure finds null instead of a finished
        // fixture's state.
        g_pState = nullptr;
    }

    MessageRecorder m_recorder;
    DialogState m_state;
    HWND m_hOwner = nullptr;
};

TEST_F(DialogTest, DialogFromTemplateRunsModalOverItsOwner)
{
    // 0x5150 must arrive as WM_INITDIALOG's lParam.
    const INT_PTR nResult = DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kTemplateId), m_hOwner,
                                            RecordingDlgProc, 0x5150);
    EXPECT_EQ(1234, nResult);
    EXPECT_EQ(0x5150, m_state.lInitParam);
    EXPECT_EQ("A propos de QuarnInstall2003", m_state.strCaption);
    // 199 x 141 dialog units at 6 x 13 base units.
    EXPECT_EQ(DialogUnitsToPixelsX(199), m_state.rcClient.right);
    // 141 vertical units at base height 13 is 141 * 13 / 8 = 229.125, so 229 pixels. It is checked
    // directly because only the width depends on the Wine font.
    EXPECT_EQ(229, m_state.rcClient.bottom);
    EXPECT_TRUE(m_state.dwExStyle & WS_EX_DLGMODALFRAME);
    // The font comes before the initialisation.
    ASSERT_GE(m_state.messages.size(), 2u);
    EXPECT_EQ(static_cast<UINT>(WM_SETFONT), m_state.messages[0]);
    EXPECT_EQ(static_cast<UINT>(WM_INITDIALOG), m_state.messages[1]);
    EXPECT_FALSE(m_state.bOwnerEnabledInside);
    EXPECT_TRUE(m_state.bVisibleInside);
    // After the loop, the owner is enabled again, the dialog is destroyed and the owner is active
    // once more.
    EXPECT_TRUE(IsWindowEnabled(m_hOwner));
    EXPECT_FALSE(IsWindow(m_state.hDlg));
    EXPECT_EQ(m_hOwner, GetActiveWindow());
}

struct EndCase
{
    const char* pszName;
    UINT uMsg;
    WPARAM wParam;
    INT_PTR nExpected;
};

// Each message is posted to the dialog at WM_INITDIALOG. The expected value is the command id the
// dialog turns it into, which RecordingDlgProc passes to EndDialog.
const EndCase g_endCases[] = {
    {"Escape", WM_KEYDOWN, VK_ESCAPE, IDCANCEL}, {"Return", WM_KEYDOWN, VK_RETURN, IDOK},
    {"WM_CLOSE", WM_CLOSE, 0, IDCANCEL},         {"close box", WM_SYSCOMMAND, SC_CLOSE, IDCANCEL},
    {"Alt+F4", WM_SYSKEYDOWN, VK_F4, IDCANCEL},
};

TEST_F(DialogTest, KeysAndClosingBecomeCommands)
{
    for (const EndCase& test : g_endCases)
    {
        // Fresh state for each case; the owner is set again because the reset clears it.
        m_state = DialogState();
        m_state.hOwner = m_hOwner;
        m_state.uPostOnInit = test.uMsg;
        m_state.wPostOnInit = test.wParam;
        EXPECT_EQ(test.nExpected, DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kTemplateId),
                                                  m_hOwner, RecordingDlgProc, 0))
            << test.pszName;
        EXPECT_TRUE(IsWindowEnabled(m_hOwner)) << test.pszName;
    }
}

// Records WM_COMMAND ids but never handles them, so the posted WM_CLOSE yields IDCANCEL yet
// nothing ends the dialog. The timer then ends it with 99 while it is still a window.
INT_PTR CALLBACK IgnoringDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM)
{
    if (uMsg == WM_INITDIALOG)
    {
        PostMessageA(hDlg, WM_CLOSE, 0, 0);
        SetTimer(hDlg, 1, 10, nullptr);
        return TRUE;
    }
    if (uMsg == WM_COMMAND)
        g_pState->messages.push_back(static_cast<UINT>(LOWORD(wParam)));
    if (uMsg == WM_TIMER)
    {
        // Still open: nobody handled IDCANCEL.
        EndDialog(hDlg, IsWindow(hDlg) ? 99 : 0);
        return TRUE;
    }
    return FALSE;
}

TEST_F(DialogTest, CloseWithoutCancelHandlerKeepsTheDialog)
{
    EXPECT_EQ(99, DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kTemplateId), m_hOwner,
                                  IgnoringDlgProc, 0));
    // Exactly one command arrives: IDCANCEL, from the WM_CLOSE.
    ASSERT_EQ(1u, m_state.messages.size());
    EXPECT_EQ(static_cast<UINT>(IDCANCEL), m_state.messages[0]);
}

// Runs with the outer dialog as owner. It records whether that owner was disabled, then ends with
// 77 on the command produced by the posted Escape.
INT_PTR CALLBACK InnerDlgProc(HWND hDlg, UINT uMsg, WPARAM, LPARAM)
{
    if (uMsg == WM_INITDIALOG)
    {
        g_pState->bOuterEnabledInside = IsWindowEnabled(GetWindow(hDlg, GW_OWNER));
        PostMessageA(hDlg, WM_KEYDOWN, VK_ESCAPE, 0);
        return TRUE;
    }
    if (uMsg == WM_COMMAND)
    {
        EndDialog(hDlg, 77);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK OuterDlgProc(HWND hDlg, UINT uMsg, WPARAM, LPARAM)
{
    DialogState& state = *g_pState;
    if (uMsg == WM_INITDIALOG)
    {
        // Starting the inner dialog from a posted message, not from WM_INITDIALOG, runs it inside
        // the outer dialog's loop.
        PostMessageA(hDlg, WM_APP, 0, 0);
        return TRUE;
    }
    if (uMsg == WM_APP)
    {
        state.nInnerResult =
            DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kTemplateId), hDlg, InnerDlgProc, 0);
        state.bOuterEnabledAfter = IsWindowEnabled(hDlg);
        // Read after the inner loop has returned but before the outer one ends.
        state.bOwnerEnabledInside = IsWindowEnabled(state.hOwner);
        EndDialog(hDlg, 7);
        return TRUE;
    }
    return FALSE;
}

TEST_F(DialogTest, ModalLoopsNest)
{
    EXPECT_EQ(
        7, DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kTemplateId), m_hOwner, OuterDlgProc, 0));
    EXPECT_EQ(77, m_state.nInnerResult);
    EXPECT_FALSE(m_state.bOuterEnabledInside);
    EXPECT_TRUE(m_state.bOuterEnabledAfter);
    EXPECT_FALSE(m_state.bOwnerEnabledInside); // the outer dialog still runs
    EXPECT_TRUE(IsWindowEnabled(m_hOwner));
}

// Gives the timer procedure, which receives no dialog handle, the dialog to end.
HWND g_hTimedDialog = nullptr;

void CALLBACK EndFromTimer(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    // Killed first, so the timer cannot fire again once the dialog is gone.
    KillTimer(nullptr, idEvent);
    EndDialog(g_hTimedDialog, 5);
}

INT_PTR CALLBACK TimerDlgProc(HWND hDlg, UINT uMsg, WPARAM, LPARAM)
{
    if (uMsg == WM_INITDIALOG)
    {
        g_hTimedDialog = hDlg;
        // A windowless thread timer: its callback runs only when the dialog's loop dispatches the
        // WM_TIMER.
        SetTimer(nullptr, 0, 10, EndFromTimer);
        return TRUE;
    }
    return FALSE;
}

TEST_F(DialogTest, TimerProcedureRunsInsideTheModalLoop)
{
    EXPECT_EQ(
        5, DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kTemplateId), m_hOwner, TimerDlgProc, 0));
}

// The procedure replaced by the subclass; every message the subclass does not handle is chained to
// it.
WNDPROC g_pfnDialogSuper = nullptr;

LRESULT CALLBACK DialogSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // A private message handled by the subclass alone, ending the dialog with 42 without reaching
    // the dialog procedure.
    if (uMsg == WM_APP + 5)
    {
        EndDialog(hWnd, 42);
        return 0;
    }
    return CallWindowProcA(g_pfnDialogSuper, hWnd, uMsg, wParam, lParam);
}

INT_PTR CALLBACK SubclassingDlgProc(HWND hDlg, UINT uMsg, WPARAM, LPARAM)
{
    if (uMsg == WM_INITDIALOG)
    {
        // The framework attaches its own procedure to dialogs exactly this way.
        g_pfnDialogSuper = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(hDlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DialogSubclassProc)));
        // Return turns into WM_COMMAND, which must pass through the subclass and the replaced
        // procedure to reach the handler below.
        PostMessageA(hDlg, WM_KEYDOWN, VK_RETURN, 0);
        return TRUE;
    }
    if (uMsg == WM_COMMAND)
    {
        // Reached through the subclass and the original dialog procedure.
        PostMessageA(hDlg, WM_APP + 5, 0, 0);
        return TRUE;
    }
    return FALSE;
}

TEST_F(DialogTest, SubclassedDialogChainsToTheDialogProcedure)
{
    EXPECT_EQ(42, DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kTemplateId), m_hOwner,
                                  SubclassingDlgProc, 0));
    // The replaced procedure is non-null, so the chaining had a procedure to call.
    EXPECT_NE(nullptr, g_pfnDialogSuper);
}

INT_PTR CALLBACK QuittingDlgProc(HWND hDlg, UINT uMsg, WPARAM, LPARAM)
{
    if (uMsg == WM_INITDIALOG)
    {
        g_pState->hDlg = hDlg;
        // Posted during initialisation, so the quit is the first thing the modal loop finds.
        PostQuitMessage(3);
        return TRUE;
    }
    return FALSE;
}

// Only EndDialog enables the owner again, so the owner's state after a quit is left to the
// caller (the framework enables it itself); that the loop ends and the quit stays is what counts.
TEST_F(DialogTest, QuitMessageEndsTheLoopAndStaysForTheOuterOne)
{
    DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kTemplateId), m_hOwner, QuittingDlgProc, 0);
    EXPECT_FALSE(IsWindow(m_state.hDlg));
    MSG msg;
    // GetMessageA returns 0 for WM_QUIT, so the quit with its code 3 must still be queued after
    // the dialog's loop ended.
    EXPECT_EQ(0, GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(3u, msg.wParam);
}

TEST_F(DialogTest, UnknownTemplateFails)
{
    // A missing template gives -1 and leaves the owner enabled.
    EXPECT_EQ(-1, DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kTemplateId + 1), m_hOwner,
                                  RecordingDlgProc, 0));
    EXPECT_TRUE(IsWindowEnabled(m_hOwner));
}

RECT g_rcMapped = {};

INT_PTR CALLBACK MappingDlgProc(HWND hDlg, UINT uMsg, WPARAM, LPARAM)
{
    if (uMsg == WM_INITDIALOG)
    {
        // Left 4, top 8, right 199, bottom 141 in dialog units. Mapped, the top is 8 * 13 / 8 = 13
        // pixels and the bottom 141 * 13 / 8 = 229.
        g_rcMapped = {4, 8, 199, 141};
        MapDialogRect(hDlg, &g_rcMapped);
        // Ending from WM_INITDIALOG makes DialogBoxParamA return 1 once mapping is done.
        EndDialog(hDlg, 1);
        return TRUE;
    }
    return FALSE;
}

TEST_F(DialogTest, MapDialogRectUsesTheTemplateFont)
{
    EXPECT_EQ(
        1, DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kTemplateId), m_hOwner, MappingDlgProc, 0));
    EXPECT_EQ(DialogUnitsToPixelsX(4), g_rcMapped.left);
    EXPECT_EQ(13, g_rcMapped.top);
    EXPECT_EQ(DialogUnitsToPixelsX(199), g_rcMapped.right);
    EXPECT_EQ(229, g_rcMapped.bottom);
}

} // namespace
