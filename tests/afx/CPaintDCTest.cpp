// CPaintDC and CClientDC on a window: painting from OnPaint validates the window, drawing on a
// client device context shows on the window at once.
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace
{

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);

// Window that counts its WM_PAINT and WM_ERASEBKGND calls and keeps what its paint device context
// looked like, so the tests can read these back after UpdateWindow.
class CPaintingWnd : public CWnd
{
public:
    int m_nPaints = 0;
    int m_nErases = 0;
    bool m_bPaintDCValid = false;
    RECT m_rcPaint = {};

protected:
    afx_msg void OnPaint()
    {
        ++m_nPaints;
        CPaintDC dc(this);
        // The CPaintDC's handle must be the one stored in m_ps, so it is checked here while dc is
        // still alive.
        m_bPaintDCValid = dc.GetSafeHdc() != nullptr && dc.m_ps.hdc == dc.GetSafeHdc();
        // rcPaint is copied because m_ps goes away with dc at the end of this handler.
        m_rcPaint = dc.m_ps.rcPaint;
        ::SetPixel(dc, 5, 6, kRed);
    }
    afx_msg BOOL OnEraseBkgnd(CDC* pDC)
    {
        ++m_nErases;
        EXPECT_NE(nullptr, pDC->GetSafeHdc());
        // Returning TRUE reports the background as erased.
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintingWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class WindowDCTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, "paint", WS_POPUP | WS_CAPTION | WS_SYSMENU, 20, 20,
                                   120, 80, nullptr, nullptr));
        m_wnd.ShowWindow(SW_SHOW);
        m_wnd.UpdateWindow();
        PumpPendingMessages();
    }
    CPaintingWnd m_wnd;
};

TEST_F(WindowDCTest, PaintingThroughCPaintDCValidatesTheWindow)
{
    // Both counters are reset because showing and updating the window in SetUp already painted it
    // once.
    m_wnd.m_nPaints = 0;
    m_wnd.m_nErases = 0;
    m_wnd.Invalidate();
    // UpdateWindow sends WM_PAINT at once when part of the window is invalid, so the counts can be
    // checked without pumping messages.
    m_wnd.UpdateWindow();
    EXPECT_EQ(1, m_wnd.m_nPaints);
    EXPECT_EQ(1, m_wnd.m_nErases) << "Invalidate(TRUE) asks for the background to be erased";
    EXPECT_TRUE(m_wnd.m_bPaintDCValid);
    CRect rectClient;
    m_wnd.GetClientRect(rectClient);
    EXPECT_EQ(rectClient, CRect(m_wnd.m_rcPaint)) << "the whole client area was invalid";
    EXPECT_EQ(kRed, GetClientPixel(m_wnd, 5, 6));

    // Nothing is invalid any more, so neither this UpdateWindow nor the pump should produce a
    // second paint.
    m_wnd.UpdateWindow();
    PumpPendingMessages();
    EXPECT_EQ(1, m_wnd.m_nPaints) << "EndPaint validated the window";

    // Invalidate(FALSE) marks the area invalid without asking for an erase, so only the paint
    // count rises.
    m_wnd.Invalidate(FALSE);
    m_wnd.UpdateWindow();
    EXPECT_EQ(2, m_wnd.m_nPaints);
    EXPECT_EQ(1, m_wnd.m_nErases) << "no erase asked for";
}

TEST_F(WindowDCTest, ClientDCDrawingShowsWithoutPainting)
{
    m_wnd.m_nPaints = 0;
    {
        // The scope makes the CClientDC give up its device context before the pixel is read back.
        CClientDC dc(&m_wnd);
        ASSERT_NE(nullptr, dc.GetSafeHdc());
        ::SetPixel(dc, 10, 11, kGreen);
    }
    EXPECT_EQ(kGreen, GetClientPixel(m_wnd, 10, 11));
    // Pumping lets any queued WM_PAINT arrive, so a zero paint count shows that none was queued.
    PumpPendingMessages();
    EXPECT_EQ(0, m_wnd.m_nPaints) << "drawing on a client DC invalidates nothing";
}

} // namespace
