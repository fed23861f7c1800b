// CWnd: message-map dispatch through a class and its base, the creation order (PreCreateWindow,
// then the attached object's OnCreate), framework window classes and the client size the
// launcher asks for.
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

const DWORD kLauncherStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU; // 0x80C80000

// Records each handler call as a word; the base maps WM_CLOSE, WM_PAINT and command 101.
class CBaseMapWnd : public CWnd
{
public:
    // Each handler appends its word here; a test clears the list before each message and compares
    // it afterwards.
    std::vector<std::string> m_calls;
    CPoint m_point;
    // Set by the derived button handler, together with m_point.
    UINT m_nFlags = 0;

protected:
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnBaseCommand();
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseMapWnd, CWnd)
    ON_WM_CLOSE()
    ON_WM_PAINT()
    ON_COMMAND(101, OnBaseCommand)
END_MESSAGE_MAP()

void CBaseMapWnd::OnClose()
{
    m_calls.push_back("base close");
}

void CBaseMapWnd::OnPaint()
{
    m_calls.push_back("base paint");
    // The CPaintDC is created even though nothing is drawn, so the invalid area is validated;
    // otherwise WM_PAINT would keep coming.
    CPaintDC dc(this);
}

void CBaseMapWnd::OnBaseCommand()
{
    m_calls.push_back("base 101");
}

// Maps WM_CLOSE again (its handler must win), command 102 and the button-down message.
class CDerivedMapWnd : public CBaseMapWnd
{
protected:
    afx_msg void OnClose();
    afx_msg void OnDerivedCommand();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

// The derived map names CBaseMapWnd as its base, so messages not found here (command 101,
// WM_PAINT) are looked up there next.
BEGIN_MESSAGE_MAP(CDerivedMapWnd, CBaseMapWnd)
    ON_WM_CLOSE()
    ON_COMMAND(102, OnDerivedCommand)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CDerivedMapWnd::OnClose()
{
    m_calls.push_back("derived close");
}

void CDerivedMapWnd::OnDerivedCommand()
{
    m_calls.push_back("derived 102");
}

void CDerivedMapWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_calls.push_back("derived button");
    m_nFlags = nFlags;
    m_point = point;
    // Passes the click on to the inherited handler after recording it.
    CBaseMapWnd::OnLButtonDown(nFlags, point);
}

TEST(CWndMessageMap, DispatchesThroughTheClassThenItsBase)
{
    CDerivedMapWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, "map", kLauncherStyle, 10, 10, 200, 100, nullptr, nullptr));
    // Pending messages from creation, such as the first WM_PAINT, are handled here, before the
    // cases start clearing m_calls.
    PumpPendingMessages();

    struct Case
    {
        UINT nMessage;
        WPARAM wParam;
        LPARAM lParam;
        const char* pszExpected; // nullptr: no handler runs
    };
    // A control's notification (lParam set) is a command only with code 0 (a click).
    const LPARAM lControl = reinterpret_cast<LPARAM>(wnd.m_hWnd);
    // WM_CLOSE is mapped by both classes and the derived one wins; 101 is only in the base; a high
    // word of 1 still counts as a command; a control notification with code 5 is not a command, so
    // nothing runs; 103 has no entry anywhere.
    const Case cases[] = {
        {WM_CLOSE, 0, 0, "derived close"},
        {WM_COMMAND, 101, 0, "base 101"},
        {WM_COMMAND, 102, 0, "derived 102"},
        {WM_COMMAND, MAKEWPARAM(102, 1), 0, "derived 102"}, // accelerator
        {WM_COMMAND, MAKEWPARAM(101, 0), lControl, "base 101"},
        {WM_COMMAND, MAKEWPARAM(101, 5), lControl, nullptr},
        {WM_COMMAND, 103, 0, nullptr},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40), "derived button"},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        const Case& c = cases[i];
        wnd.m_calls.clear();
        // SendMessage dispatches before it returns, so m_calls is complete when it is compared.
        wnd.SendMessage(c.nMessage, c.wParam, c.lParam);
        const std::vector<std::string> expected = c.pszExpected != nullptr
                                                      ? std::vector<std::string>{c.pszExpected}
                                                      : std::vector<std::string>{};
        EXPECT_EQ(expected, wnd.m_calls) << "case " << i;
    }
    EXPECT_NE(nullptr, wnd.m_hWnd) << "the mapped WM_CLOSE did not go on to destroy the window";
}

TEST(CWndMessageMap, ButtonPointsAreSignedClientCoordinates)
{
    CDerivedMapWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, "points", kLauncherStyle, 10, 10, 200, 100, nullptr, nullptr));
    // MAKELPARAM packs -5 and -7 into 16-bit words, and the handler must read them back signed to
    // get negative coordinates.
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-5, -7));
    EXPECT_EQ(CPoint(-5, -7), wnd.m_point);
    EXPECT_EQ(static_cast<UINT>(MK_LBUTTON | MK_SHIFT), wnd.m_nFlags);
    // Large positive coordinates that still fit in 16 bits come back unchanged.
    wnd.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(799, 599));
    EXPECT_EQ(CPoint(799, 599), wnd.m_point);
}

TEST(CWndMessageMap, UnmappedMessagesGetTheDefaultTreatment)
{
    CDerivedMapWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, "before", kLauncherStyle, 10, 10, 200, 100, nullptr, nullptr));
    // WM_SETTEXT has no entry: DefWindowProc stores the text.
    wnd.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("after"));
    CString strText;
    wnd.GetWindowText(strText);
    EXPECT_STREQ("after", strText);
    // No handler recorded anything for the unmapped message.
    EXPECT_TRUE(wnd.m_calls.empty());
}

// Its OnClose hands WM_CLOSE on to Default(), which destroys the window.
class CDefaultCloseWnd : public CWnd
{
public:
    int m_nCloses = 0;
    // Counts PostNcDestroy calls so the test can check that it ran exactly once.
    int m_nPostNcDestroy = 0;

protected:
    afx_msg void OnClose()
    {
        ++m_nCloses;
        CWnd::OnClose();
    }
    void PostNcDestroy() override
    {
        ++m_nPostNcDestroy;
        // By the time PostNcDestroy runs, the object has already been separated from its handle.
        EXPECT_EQ(nullptr, m_hWnd) << "detached before PostNcDestroy";
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDefaultCloseWnd, CWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

TEST(CWndMessageMap, DefaultGoesOnWithTheCurrentMessage)
{
    CDefaultCloseWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, "close", kLauncherStyle, 10, 10, 200, 100, nullptr, nullptr));
    const HWND hWnd = wnd.m_hWnd;
    // While the window exists, FromHandle finds the attached object.
    EXPECT_EQ(&wnd, CWnd::FromHandle(hWnd));
    wnd.SendMessage(WM_CLOSE);
    EXPECT_EQ(1, wnd.m_nCloses);
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    // Once the window is destroyed, its handle no longer leads back to the object.
    EXPECT_EQ(nullptr, CWnd::FromHandle(hWnd));
    EXPECT_EQ(1, wnd.m_nPostNcDestroy);
}

// Records the creation order and what it sees of itself on the way.
class CCreationWnd : public CWnd
{
public:
    // The order of PreCreateWindow, WM_NCCREATE and OnCreate, as each one runs.
    std::vector<std::string> m_events;
    BOOL m_bAllowCreate = TRUE;
    // Returned by OnCreate; -1 makes creation fail.
    int m_nCreateResult = 0;
    std::string m_strClassSeen;
    LONG m_nStyleSeen = 0;
    LPCTSTR m_lpszRegisteredClass = nullptr;
    bool m_bAttachedInCreate = false;

    // Strips the client edge, forces the launcher style and picks a framework class; the return
    // value decides whether creation goes on.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        m_events.push_back("PreCreateWindow");
        // The handle is still null because no window exists yet.
        EXPECT_EQ(nullptr, m_hWnd);
        cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
        cs.style = static_cast<LONG>(kLauncherStyle);
        // Registered on each call; asking again with the same cursor and brush gives the same
        // name, as the last test shows.
        m_lpszRegisteredClass =
            AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW),
                                static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)), nullptr);
        cs.lpszClass = m_lpszRegisteredClass;
        return m_bAllowCreate;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // WM_NCCREATE is recorded to show that it comes after PreCreateWindow and before OnCreate.
        if (message == WM_NCCREATE)
            m_events.push_back("WM_NCCREATE");
        return CWnd::WindowProc(message, wParam, lParam);
    }
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        m_events.push_back("OnCreate");
        // True only if the object is already attached to its handle while OnCreate runs.
        m_bAttachedInCreate = m_hWnd != nullptr && CWnd::FromHandle(m_hWnd) == this;
        m_strClassSeen = lpCreateStruct->lpszClass != nullptr ? lpCreateStruct->lpszClass : "";
        m_nStyleSeen = lpCreateStruct->style;
        // A refusal by the base OnCreate is passed on before this test's own result.
        if (CWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        return m_nCreateResult;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCreationWnd, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(CWndCreateEx, PreCreateWindowValuesAreUsedThenTheAttachedObjectSeesCreation)
{
    CCreationWnd wnd;
    // The client edge and WS_POPUPWINDOW requested here are both replaced by PreCreateWindow.
    ASSERT_TRUE(wnd.CreateEx(WS_EX_CLIENTEDGE, nullptr, "Quarn", WS_POPUPWINDOW, 100, 100, 800, 600,
                             nullptr, nullptr));
    const std::vector<std::string> expected = {"PreCreateWindow", "WM_NCCREATE", "OnCreate"};
    EXPECT_EQ(expected, wnd.m_events);
    EXPECT_TRUE(wnd.m_bAttachedInCreate);
    ASSERT_NE(nullptr, wnd.m_lpszRegisteredClass);
    // The class OnCreate saw is the one PreCreateWindow registered, compared by content.
    EXPECT_EQ(wnd.m_lpszRegisteredClass, wnd.m_strClassSeen);
    EXPECT_EQ(static_cast<LONG>(kLauncherStyle), wnd.m_nStyleSeen);
    // The system adds WS_CLIPSIBLINGS to every top-level window.
    EXPECT_EQ(kLauncherStyle, wnd.GetStyle() & ~static_cast<DWORD>(WS_VISIBLE | WS_CLIPSIBLINGS))
        << "WS_POPUPWINDOW was replaced";
    // The client edge removed in PreCreateWindow is not on the window.
    EXPECT_EQ(0u, wnd.GetExStyle() & WS_EX_CLIENTEDGE);
    CString strText;
    wnd.GetWindowText(strText);
    EXPECT_STREQ("Quarn", strText);
}

TEST(CWndCreateEx, RefusedCreationLeavesNoWindow)
{
    struct Case
    {
        BOOL bAllowCreate;
        int nCreateResult;
        const char* pszLastEvent;
    };
    // A refusal in PreCreateWindow stops before WM_NCCREATE; a result of -1 from OnCreate stops
    // after it.
    const Case cases[] = {{FALSE, 0, "PreCreateWindow"}, {TRUE, -1, "OnCreate"}};
    for (const Case& c : cases)
    {
        CCreationWnd wnd;
        wnd.m_bAllowCreate = c.bAllowCreate;
        wnd.m_nCreateResult = c.nCreateResult;
        EXPECT_FALSE(wnd.CreateEx(0, nullptr, "refused", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr))
            << c.pszLastEvent;
        EXPECT_EQ(nullptr, wnd.m_hWnd) << c.pszLastEvent;
        ASSERT_FALSE(wnd.m_events.empty());
        // The last recorded event shows which step refused creation.
        EXPECT_EQ(c.pszLastEvent, wnd.m_events.back());
        // The object can be used again.
        wnd.m_bAllowCreate = TRUE;
        wnd.m_nCreateResult = 0;
        // After a failed creation, the same object can create a window.
        EXPECT_TRUE(wnd.CreateEx(0, nullptr, "again", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr))
            << c.pszLastEvent;
    }
}

TEST(CWndCreateEx, ClientAreaOf800By600ForTheLauncherStyle)
{
    CCreationWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, "size", WS_POPUPWINDOW, 100, 100, 800, 600, nullptr, nullptr));
    CRect rect(0, 0, 800, 600);
    // CalcWindowRect with adjustBorder grows the wanted client rectangle by the caption and frame
    // of this window's style.
    wnd.CalcWindowRect(rect, CWnd::adjustBorder);
    EXPECT_GT(rect.Width(), 800) << "the caption and frame are added";
    EXPECT_GT(rect.Height(), 600);
    ASSERT_TRUE(
        wnd.SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOMOVE));
    CRect rectClient;
    wnd.GetClientRect(rectClient);
    EXPECT_EQ(CRect(0, 0, 800, 600), rectClient);
    CRect rectWindow;
    wnd.GetWindowRect(rectWindow);
    EXPECT_EQ(CPoint(100, 100), rectWindow.TopLeft());
    // The window's size is the grown rectangle, so its client area is exactly 800 by 600.
    EXPECT_EQ(rect.Size(), rectWindow.Size());
}

TEST(CWndCreateEx, WithoutAClassNameTheDefaultFrameworkClassIsUsed)
{
    CDerivedMapWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "default", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    WNDCLASSA wc = {};
    // Without a class name, the window gets the default framework class "AfxWnd", whose procedure
    // is AfxWndProc.
    ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), "AfxWnd", &wc));
    EXPECT_EQ(&AfxWndProc, wc.lpfnWndProc);
    wnd.SendMessage(WM_CLOSE);
    // A window of the default class still dispatches through its message map.
    EXPECT_EQ(std::vector<std::string>{"derived close"}, wnd.m_calls);
}

// A class with its own procedure, which counts what reaches it.
int g_nForeignMessages = 0;
// Counts every message that reaches it and hands it to DefWindowProcA.
LRESULT CALLBACK ForeignWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++g_nForeignMessages;
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

TEST(CWndCreateEx, AWindowOfAForeignClassIsSubclassed)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ForeignWndProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = "QuarnForeignTestClass";
    // The class must be registered before CreateEx can name it.
    ASSERT_TRUE(AfxRegisterClass(&wc));

    CDerivedMapWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "QuarnForeignTestClass", "foreign", WS_POPUP, 0, 0, 50, 50, nullptr,
                             nullptr));
    // The object is attached, and the window's procedure has been replaced by AfxWndProc.
    EXPECT_EQ(&wnd, CWnd::FromHandle(wnd.m_hWnd));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&AfxWndProc),
              ::GetWindowLongPtrA(wnd.m_hWnd, GWLP_WNDPROC));

    g_nForeignMessages = 0;
    // Command 102 with lParam left at 0 is handled by the derived map.
    wnd.SendMessage(WM_COMMAND, 102);
    EXPECT_EQ(std::vector<std::string>{"derived 102"}, wnd.m_calls);
    EXPECT_EQ(0, g_nForeignMessages) << "a mapped message stops at the map";
    wnd.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("chained"));
    // The foreign procedure's DefWindowProcA call is what stores the text read back below.
    EXPECT_EQ(1, g_nForeignMessages) << "an unmapped one goes on to the class's procedure";
    CString strText;
    wnd.GetWindowText(strText);
    EXPECT_STREQ("chained", strText);
}

TEST(AfxRegisterWndClass, OneClassPerCombinationWithTheFrameworkProcedure)
{
    const HCURSOR hArrow = ::LoadCursorA(nullptr, IDC_ARROW);
    const HBRUSH hBlack = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    const HBRUSH hWhite = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));

    // Plain style with the arrow cursor and black brush; later calls vary one value at a time.
    LPCTSTR lpszBlack = AfxRegisterWndClass(0, hArrow, hBlack);
    ASSERT_NE(nullptr, lpszBlack);
    const std::string strBlack = lpszBlack;
    // The same combination gives the same name instead of a new class.
    EXPECT_STREQ(lpszBlack, AfxRegisterWndClass(0, hArrow, hBlack)) << "asked again";
    const std::string strWhite = AfxRegisterWndClass(0, hArrow, hWhite);
    // Only the style differs from the first combination, yet it gets a separate class.
    const std::string strDouble = AfxRegisterWndClass(CS_DBLCLKS, hArrow, hBlack);
    EXPECT_NE(strBlack, strWhite);
    EXPECT_NE(strBlack, strDouble);
    // Registering more classes does not change the first name.
    EXPECT_EQ(strBlack, lpszBlack) << "the first name is still valid";

    WNDCLASSA wc = {};
    ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), lpszBlack, &wc));
    EXPECT_EQ(&AfxWndProc, wc.lpfnWndProc);
    EXPECT_EQ(0u, wc.style);
    EXPECT_EQ(hArrow, wc.hCursor);
    EXPECT_EQ(hBlack, wc.hbrBackground);
    // wc is reused; GetClassInfoA overwrites it with the second class's values.
    ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), strDouble.c_str(), &wc));
    EXPECT_EQ(static_cast<UINT>(CS_DBLCLKS), wc.style);
}

} // namespace
