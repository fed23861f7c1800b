// Conformance of windows: the frame arithmetic, creation and destruction order, sizes, the
// close chain, subclassing, the quit message and dropped input for disabled windows.
#include "RunningUnderWine.h"
#include "WindowTestSupport.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// One AdjustWindowRectEx expectation: the style, extended style and menu flag applied to a 100 by
// 50 client rectangle, named for failure messages.
struct AdjustCase
{
    const char* pszName;
    DWORD dwStyle;
    DWORD dwExStyle;
    BOOL bMenu;
    RECT rcExpected; // for the client rectangle (0, 0, 100, 50)
};

// Windows 2000 / XP with the classic look at 96 dpi.
const AdjustCase g_adjustCases[] = {
    {"launcher window", 0x80C80000, 0, FALSE, {-3, -22, 103, 53}},
    {"launcher window with its creation style", WS_POPUPWINDOW, 0, FALSE, {-1, -1, 101, 51}},
    {"about dialog", 0x80C800C0, WS_EX_DLGMODALFRAME, FALSE, {-3, -22, 103, 53}},
    {"overlapped window", WS_OVERLAPPEDWINDOW, 0, FALSE, {-4, -23, 104, 54}},
    {"overlapped window with menu", WS_OVERLAPPEDWINDOW, 0, TRUE, {-4, -42, 104, 54}},
    {"client edge", WS_POPUP | WS_CAPTION, WS_EX_CLIENTEDGE, FALSE, {-5, -24, 105, 55}},
    {"plain popup", WS_POPUP, 0, FALSE, {0, 0, 100, 50}},
    {"bordered child", WS_CHILD | WS_BORDER, 0, FALSE, {-1, -1, 101, 51}},
};

// Each result grows the rectangle by the frame on every side and by the caption on top. The
// overlapped window has a 4-pixel sizing frame and a 19-pixel caption, giving -4, -23, 104, 54,
// and a menu adds 19 more rows on top. WS_CAPTION brings a 3-pixel dialog frame, so with a 2-pixel
// client edge the result is -5 and -(5 + 19) = -24.
TEST(WindowTest, AdjustWindowRectExUsesTheClassicMetrics)
{
    for (const AdjustCase& test : g_adjustCases)
    {
        RECT rc = {0, 0, 100, 50};
        ASSERT_TRUE(AdjustWindowRectEx(&rc, test.dwStyle, test.bMenu, test.dwExStyle))
            << test.pszName;
        EXPECT_EQ(test.rcExpected.left, rc.left) << test.pszName;
        EXPECT_EQ(test.rcExpected.top, rc.top) << test.pszName;
        EXPECT_EQ(test.rcExpected.right, rc.right) << test.pszName;
        EXPECT_EQ(test.rcExpected.bottom, rc.bottom) << test.pszName;
    }
    // These are the metrics the rectangles above are built from.
    EXPECT_EQ(19, GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(3, GetSystemMetrics(SM_CXDLGFRAME));
    EXPECT_EQ(4, GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(1, GetSystemMetrics(SM_CXBORDER));
}

TEST(WindowTest, CreationSendsNcCreateThenCreateWithTheCallersValues)
{
    MessageRecorder recorder;
    int nCreateParam = 0;
    std::string strName;
    CREATESTRUCTA seen = {};
    // lParam points at the creation record only while WM_CREATE is being handled, so the record
    // and its name are copied out here. Returning false leaves the message to the recorder's usual
    // handling.
    recorder.m_hook = [&](HWND, UINT uMsg, WPARAM, LPARAM lParam, LRESULT*)
    {
        if (uMsg == WM_CREATE)
        {
            seen = *reinterpret_cast<LPCREATESTRUCTA>(lParam);
            strName = seen.lpszName;
        }
        return false;
    };
    // The address of a local goes in as the creation parameter and must come back unchanged in
    // lpCreateParams.
    HWND hWnd = CreateWindowExA(0, MessageRecorder::ClassName(), "Quarn Installeur 2003",
                                WS_POPUPWINDOW, 100, 100, 800, 600, nullptr, nullptr,
                                GetModuleHandleA(nullptr), &nCreateParam);
    ASSERT_NE(nullptr, hWnd);
    const int nNcCreate = recorder.IndexOf(WM_NCCREATE);
    const int nCreate = recorder.IndexOf(WM_CREATE);
    ASSERT_GE(nNcCreate, 0);
    EXPECT_LT(nNcCreate, nCreate);
    EXPECT_EQ(&nCreateParam, seen.lpCreateParams);
    EXPECT_EQ(static_cast<LONG>(WS_POPUPWINDOW), seen.style);
    EXPECT_EQ(100, seen.x);
    EXPECT_EQ(100, seen.y);
    EXPECT_EQ(800, seen.cx);
    EXPECT_EQ(600, seen.cy);
    EXPECT_EQ("Quarn Installeur 2003", strName);
    char szText[64];
    // "Quarn Installeur 2003" is 21 characters; the count leaves out the terminating null.
    EXPECT_EQ(21, GetWindowTextA(hWnd, szText, sizeof szText));
    EXPECT_STREQ("Quarn Installeur 2003", szText);
    // WS_POPUPWINDOW does not include WS_VISIBLE, so the window is created hidden.
    EXPECT_FALSE(IsWindowVisible(hWnd));
    DestroyWindow(hWnd);
}

// A refused creation destroys the window with WM_NCDESTROY alone: no WM_DESTROY, as the window
// never finished being created.
TEST(WindowTest, RefusedCreationDestroysTheWindowWithoutWmDestroy)
{
    struct Case
    {
        UINT uMsg;
        LRESULT lRefusal;
    };
    // WM_NCCREATE refuses by returning FALSE, and WM_CREATE by returning -1.
    for (const Case& test : {Case{WM_NCCREATE, FALSE}, Case{WM_CREATE, -1}})
    {
        SCOPED_TRACE(testing::Message() << "refused at message " << test.uMsg);
        MessageRecorder recorder;
        // The hook claims only the message under test and answers it with that case's refusal.
        recorder.m_hook = [&test](HWND, UINT uMsg, WPARAM, LPARAM, LRESULT* pResult)
        {
            *pResult = test.lRefusal;
            return uMsg == test.uMsg;
        };
        HWND hWnd = CreateWindowExA(0, MessageRecorder::ClassName(), "", WS_POPUP, 0, 0, 10, 10,
                                    nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        EXPECT_EQ(nullptr, hWnd);
        ASSERT_FALSE(recorder.m_messages.empty());
        // CreateWindowExA returns null, but the handle the messages went to is taken from the
        // first recorded message and must be dead afterwards.
        const HWND hCreated = recorder.m_messages.front().hWnd;
        EXPECT_EQ(-1, recorder.IndexOf(WM_DESTROY));
        EXPECT_EQ(static_cast<UINT>(WM_NCDESTROY), recorder.m_messages.back().uMsg);
        EXPECT_EQ(1u, recorder.Of(WM_NCDESTROY).size());
        EXPECT_FALSE(IsWindow(hCreated));
    }
}

TEST(WindowTest, UnknownClassAndChildWithoutParentAreRefused)
{
    EXPECT_EQ(nullptr, CreateWindowExA(0, "QuarnNoSuchClass", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                       nullptr, nullptr, nullptr));
    // ERROR_CANNOT_FIND_WND_CLASS; Wine says ERROR_CLASS_DOES_NOT_EXIST (1411) instead.
    EXPECT_EQ(IsRunningUnderWine() ? 1411u : 1407u, GetLastError());
    MessageRecorder recorder;
    // A WS_CHILD window needs a parent, so a null parent is refused.
    EXPECT_EQ(nullptr, CreateWindowExA(0, MessageRecorder::ClassName(), "", WS_CHILD, 0, 0, 10, 10,
                                       nullptr, nullptr, nullptr, nullptr));
}

TEST(WindowTest, ClientAreaHasExactlyTheSizeAskedFor)
{
    MessageRecorder recorder;
    HWND hWnd = CreateRecordedWindow(800, 600, 0x80C80000);
    ASSERT_NE(nullptr, hWnd);
    RECT rcClient;
    ASSERT_TRUE(GetClientRect(hWnd, &rcClient));
    EXPECT_EQ(0, rcClient.left);
    EXPECT_EQ(0, rcClient.top);
    EXPECT_EQ(800, rcClient.right);
    EXPECT_EQ(600, rcClient.bottom);
    RECT rcWindow;
    ASSERT_TRUE(GetWindowRect(hWnd, &rcWindow));
    EXPECT_EQ(40, rcWindow.left);
    EXPECT_EQ(50, rcWindow.top);
    // The frame is 3 pixels with a 22-pixel top, as in the launcher window row of the table. So
    // the window is 800 + 3 + 3 = 806 wide and 600 + 22 + 3 = 625 tall, with its corner at (40,
    // 50).
    EXPECT_EQ(40 + 806, rcWindow.right);
    EXPECT_EQ(50 + 625, rcWindow.bottom);
    POINT pt = {0, 0};
    ClientToScreen(hWnd, &pt);
    // The client origin lies inside the frame and below the caption: 40 + 3 = 43 and 50 + 22 = 72.
    // ScreenToClient then brings the point back to (0, 0).
    EXPECT_EQ(43, pt.x);
    EXPECT_EQ(72, pt.y);
    ScreenToClient(hWnd, &pt);
    EXPECT_EQ(0, pt.x);
    EXPECT_EQ(0, pt.y);
    DestroyWindow(hWnd);
}

TEST(WindowTest, SetWindowPosSizesAndMovesTheWindow)
{
    MessageRecorder recorder;
    const DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    HWND hWnd = CreateWindowExA(0, MessageRecorder::ClassName(), "", dwStyle, 100, 100, 800, 600,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hWnd);
    RECT rcClient;
    // The 800 by 600 size includes the frame: WS_CAPTION's 3-pixel frame and the 19-pixel caption
    // leave 800 - 6 = 794 by 600 - 3 - 19 - 3 = 575.
    GetClientRect(hWnd, &rcClient);
    EXPECT_EQ(794, rcClient.right); // the window was 800 by 600, frame included
    EXPECT_EQ(575, rcClient.bottom);

    // What the launcher does in OnCreate: make the client area 800 by 600 in place.
    RECT rc = {0, 0, 800, 600};
    // The style is read back from the window, so the computed frame matches the real one and gives
    // 806 by 625 here.
    AdjustWindowRectEx(&rc, GetWindowLongA(hWnd, GWL_STYLE), FALSE,
                       GetWindowLongA(hWnd, GWL_EXSTYLE));
    // Cleared so that only the resize's messages are checked.
    recorder.m_messages.clear();
    ASSERT_TRUE(SetWindowPos(hWnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                             SWP_NOZORDER | SWP_NOMOVE));
    GetClientRect(hWnd, &rcClient);
    EXPECT_EQ(800, rcClient.right);
    EXPECT_EQ(600, rcClient.bottom);
    RECT rcWindow;
    GetWindowRect(hWnd, &rcWindow);
    EXPECT_EQ(100, rcWindow.left);
    EXPECT_EQ(100, rcWindow.top);
    const std::vector<RecordedMessage> sizes = recorder.Of(WM_SIZE);
    // Exactly one WM_SIZE, with the new client size 800 by 600 packed into lParam.
    ASSERT_EQ(1u, sizes.size());
    EXPECT_EQ(MAKELPARAM(800, 600), sizes[0].lParam);

    // SWP_NOSIZE keeps the 806-pixel width while the corner moves to (10, 20), so the right edge
    // lands at 816.
    ASSERT_TRUE(SetWindowPos(hWnd, nullptr, 10, 20, 0, 0, SWP_NOZORDER | SWP_NOSIZE));
    GetWindowRect(hWnd, &rcWindow);
    EXPECT_EQ(10, rcWindow.left);
    EXPECT_EQ(20, rcWindow.top);
    EXPECT_EQ(10 + 806, rcWindow.right);
    DestroyWindow(hWnd);
}

TEST(WindowTest, DestroyWindowDestroysOwnedWindowsFirstAndInvalidatesTheHandle)
{
    MessageRecorder recorder;
    HWND hOwner = CreateRecordedWindow(100, 100);
    // hOwner is given as the parent of a WS_POPUP window, which makes it owned rather than a
    // child. GetParent still reports the owner for such a window.
    HWND hOwned = CreateRecordedWindow(50, 50, WS_POPUP | WS_CAPTION, 0, hOwner);
    ASSERT_NE(nullptr, hOwned);
    EXPECT_EQ(hOwner, GetWindow(hOwned, GW_OWNER));
    EXPECT_EQ(hOwner, GetParent(hOwned));
    // Cleared so that only the destruction messages are looked at.
    recorder.m_messages.clear();
    ASSERT_TRUE(DestroyWindow(hOwner));

    std::vector<RecordedMessage> order;
    for (const RecordedMessage& message : recorder.m_messages)
    {
        if (message.uMsg == WM_DESTROY || message.uMsg == WM_NCDESTROY)
            order.push_back(message);
    }
    // The owned window is destroyed completely, with WM_DESTROY then WM_NCDESTROY, before the
    // owner gets its own pair.
    ASSERT_EQ(4u, order.size());
    const RecordedMessage expected[] = {
        {hOwned, WM_DESTROY, 0, 0},
        {hOwned, WM_NCDESTROY, 0, 0},
        {hOwner, WM_DESTROY, 0, 0},
        {hOwner, WM_NCDESTROY, 0, 0},
    };
    for (size_t i = 0; i < order.size(); ++i)
    {
        EXPECT_EQ(expected[i].hWnd, order[i].hWnd) << "message " << i;
        EXPECT_EQ(expected[i].uMsg, order[i].uMsg) << "message " << i;
    }
    EXPECT_FALSE(IsWindow(hOwner));
    EXPECT_FALSE(IsWindow(hOwned));
    // Destroying the handle a second time fails, and so does ShowWindow on it.
    EXPECT_FALSE(DestroyWindow(hOwner));
    // ERROR_INVALID_WINDOW_HANDLE; Wine says ERROR_ACCESS_DENIED (5) for a handle once used.
    EXPECT_EQ(IsRunningUnderWine() ? 5u : 1400u, GetLastError());
    EXPECT_FALSE(ShowWindow(hOwner, SW_SHOW));
}

TEST(WindowTest, PostQuitMessageMakesGetMessageReturnZero)
{
    PostQuitMessage(7);
    MSG msg;
    // GetMessageA returns 0 for WM_QUIT and carries PostQuitMessage's code in wParam.
    EXPECT_EQ(0, GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(static_cast<UINT>(WM_QUIT), msg.message);
    EXPECT_EQ(7u, msg.wParam);
    // The quit message is handed out only once, so nothing is left to peek.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST(WindowTest, PostedMessagesComeBackInOrder)
{
    MessageRecorder recorder;
    HWND hWnd = CreateRecordedWindow(20, 20);
    // Drains the creation messages first, so the first message retrieved is the first post.
    PumpPendingMessages();
    ASSERT_TRUE(PostMessageA(hWnd, WM_APP, 1, 0));
    ASSERT_TRUE(PostMessageA(hWnd, WM_APP + 1, 2, 0));
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(static_cast<UINT>(WM_APP), msg.message);
    // PM_NOREMOVE shows the second message and leaves it queued, so GetMessageA filtered on this
    // window still gets it.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_APP + 1), msg.message);
    ASSERT_TRUE(GetMessageA(&msg, hWnd, 0, 0));
    EXPECT_EQ(static_cast<UINT>(WM_APP + 1), msg.message);
    EXPECT_EQ(2u, msg.wParam);
    DestroyWindow(hWnd);
}

// Each way of closing reaches WM_CLOSE and then destroys the window by default.
struct CloseCase
{
    const char* pszName;
    UINT uMsg;
    WPARAM wParam;
    LPARAM lParam;
};

const CloseCase g_closeCases[] = {
    {"WM_CLOSE", WM_CLOSE, 0, 0},
    {"SC_CLOSE", WM_SYSCOMMAND, SC_CLOSE, 0},
    {"Alt+F4", WM_SYSKEYDOWN, VK_F4, 0x203E0001}, // context code (Alt held) in bit 29
};

// Each way of closing gets a new recorder and window, because every case ends with its window
// destroyed.
TEST(WindowTest, DefaultProcessingClosesAndDestroys)
{
    for (const CloseCase& test : g_closeCases)
    {
        MessageRecorder recorder;
        HWND hWnd = CreateRecordedWindow(20, 20);
        ASSERT_NE(nullptr, hWnd) << test.pszName;
        // Alt+F4 arrives as a keystroke that default processing turns into the close chain. Every
        // way must reach WM_CLOSE before WM_DESTROY.
        PostMessageA(hWnd, test.uMsg, test.wParam, test.lParam);
        PumpPendingMessages();
        EXPECT_FALSE(IsWindow(hWnd)) << test.pszName;
        EXPECT_GE(recorder.IndexOf(WM_CLOSE), 0) << test.pszName;
        EXPECT_LT(recorder.IndexOf(WM_CLOSE), recorder.IndexOf(WM_DESTROY)) << test.pszName;
    }
}

TEST(WindowTest, WindowThatHandlesCloseStaysOpen)
{
    MessageRecorder recorder;
    // Claiming WM_CLOSE keeps it from default processing, which would destroy the window.
    recorder.m_hook = [](HWND, UINT uMsg, WPARAM, LPARAM, LRESULT*) { return uMsg == WM_CLOSE; };
    HWND hWnd = CreateRecordedWindow(20, 20);
    PostMessageA(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    PumpPendingMessages();
    EXPECT_TRUE(IsWindow(hWnd));
    EXPECT_EQ(1u, recorder.Of(WM_CLOSE).size());
    DestroyWindow(hWnd);
}

LRESULT CALLBACK SubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// The procedure in place before subclassing, kept so messages can be chained to it. It is global
// because a window procedure carries no context of its own.
WNDPROC g_pfnSuper = nullptr;
int g_nSubclassCalls = 0;

LRESULT CALLBACK SubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    ++g_nSubclassCalls;
    // WM_APP is answered here with 42 and never reaches the recorder.
    if (uMsg == WM_APP)
        return 42;
    return CallWindowProcA(g_pfnSuper, hWnd, uMsg, wParam, lParam);
}

TEST(WindowTest, SubclassingReturnsTheOldProcedureAndChainsToIt)
{
    MessageRecorder recorder;
    HWND hWnd = CreateRecordedWindow(20, 20);
    // SetWindowLongPtrA returns the procedure it replaces, here the recorder's own WndProc.
    g_pfnSuper = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
    EXPECT_EQ(&MessageRecorder::WndProc, g_pfnSuper);
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&SubclassProc), GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    recorder.m_messages.clear();
    EXPECT_EQ(42, SendMessageA(hWnd, WM_APP, 0, 0));
    EXPECT_TRUE(recorder.m_messages.empty());
    SendMessageA(hWnd, WM_APP + 1, 5, 6);
    ASSERT_EQ(1u, recorder.Of(WM_APP + 1).size());
    EXPECT_EQ(5u, recorder.Of(WM_APP + 1)[0].wParam);
    // One call for WM_APP and one for WM_APP + 1.
    EXPECT_EQ(2, g_nSubclassCalls);
    DestroyWindow(hWnd);
    // Reset only after DestroyWindow, whose messages also pass through the subclass procedure.
    g_nSubclassCalls = 0;
}

TEST(WindowTest, WindowDataAndText)
{
    MessageRecorder recorder;
    HWND hWnd = CreateRecordedWindow(20, 20);
    // The user data starts at 0, which SetWindowLongPtrA returns as the previous value.
    EXPECT_EQ(0, SetWindowLongPtrA(hWnd, GWLP_USERDATA, 1234));
    EXPECT_EQ(1234, GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    EXPECT_EQ(static_cast<LONG>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | WS_CLIPSIBLINGS),
              GetWindowLongA(hWnd, GWL_STYLE));
    EXPECT_EQ(static_cast<LONG>(WS_EX_WINDOWEDGE), GetWindowLongA(hWnd, GWL_EXSTYLE));
    EXPECT_TRUE(SetWindowTextA(hWnd, "A propos de QuarnInstall2003"));
    // "A propos de QuarnInstall2003" is 28 characters long.
    EXPECT_EQ(28, GetWindowTextLengthA(hWnd));
    char szShort[6];
    // A 6-byte buffer holds 5 characters plus the null, and the return value counts only the 5.
    EXPECT_EQ(5, GetWindowTextA(hWnd, szShort, sizeof szShort));
    EXPECT_STREQ("A pro", szShort);
    DestroyWindow(hWnd);
}

TEST(WindowTest, EnableWindowSendsEnableAndReportsThePreviousState)
{
    MessageRecorder recorder;
    HWND hWnd = CreateRecordedWindow(20, 20);
    recorder.m_messages.clear();
    // EnableWindow returns whether the window was disabled before; it returns FALSE here because
    // the window was enabled.
    EXPECT_FALSE(EnableWindow(hWnd, FALSE)); // was enabled
    EXPECT_FALSE(IsWindowEnabled(hWnd));
    EXPECT_TRUE(EnableWindow(hWnd, FALSE)); // was disabled; no second message
    EXPECT_TRUE(EnableWindow(hWnd, TRUE));
    EXPECT_TRUE(IsWindowEnabled(hWnd));
    // WM_ENABLE is sent only when the state changes, so the repeated disable adds none: two
    // messages, FALSE then TRUE.
    const std::vector<RecordedMessage> enables = recorder.Of(WM_ENABLE);
    ASSERT_EQ(2u, enables.size());
    EXPECT_EQ(static_cast<WPARAM>(FALSE), enables[0].wParam);
    EXPECT_EQ(static_cast<WPARAM>(TRUE), enables[1].wParam);
    DestroyWindow(hWnd);
}

} // namespace
