// Conformance of painting: paint messages from invalid regions, BeginPaint's erase and
// validation, the class background, and drawing through GetDC landing on the window.
#include "WindowTestSupport.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{

// Answers WM_PAINT with BeginPaint/EndPaint and records what each paint saw.
struct PaintLog
{
    // Filled in step with m_erases: one entry per WM_PAINT, holding the rcPaint that BeginPaint
    // reported.
    std::vector<RECT> m_paints;
    std::vector<BOOL> m_erases;
};

// nEraseAnswer: what WM_ERASEBKGND returns, or -1 for the default processing.
MessageHook MakePainter(PaintLog& log, int nEraseAnswer)
{
    // Returning true means the hook handled the message and set *pResult; returning false leaves
    // the message to default processing.
    return [&log, nEraseAnswer](HWND hWnd, UINT uMsg, WPARAM, LPARAM, LRESULT* pResult)
    {
        // A non-negative answer claims WM_ERASEBKGND without drawing anything, while -1 lets the
        // default erase fill the area with the class brush.
        if (uMsg == WM_ERASEBKGND && nEraseAnswer >= 0)
        {
            *pResult = nEraseAnswer;
            return true;
        }
        if (uMsg != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hWnd, &ps);
        EXPECT_NE(nullptr, hdc);
        log.m_paints.push_back(ps.rcPaint);
        log.m_erases.push_back(ps.fErase);
        RECT rcUpdate;
        EXPECT_FALSE(GetUpdateRect(hWnd, &rcUpdate, FALSE)); // validated by BeginPaint
        EndPaint(hWnd, &ps);
        *pResult = 0;
        return true;
    };
}

TEST(PaintTest, ShowingPaintsTheWholeClientArea)
{
    MessageRecorder recorder;
    PaintLog log;
    recorder.m_hook = MakePainter(log, -1);
    HWND hWnd = CreateRecordedWindow(64, 32);
    PumpPendingMessages();
    ASSERT_FALSE(log.m_paints.empty());
    EXPECT_EQ(0, log.m_paints[0].left);
    EXPECT_EQ(0, log.m_paints[0].top);
    EXPECT_EQ(64, log.m_paints[0].right);
    EXPECT_EQ(32, log.m_paints[0].bottom);
    // A second pump must produce no further paint, because BeginPaint already validated the whole
    // area.
    const size_t nPaints = log.m_paints.size();
    PumpPendingMessages();
    EXPECT_EQ(nPaints, log.m_paints.size()); // nothing invalid, no more paint
    DestroyWindow(hWnd);
}

TEST(PaintTest, InvalidateRectCausesOnePaintOfTheUnion)
{
    MessageRecorder recorder;
    PaintLog log;
    recorder.m_hook = MakePainter(log, 1);
    HWND hWnd = CreateRecordedWindow(100, 100);
    PumpPendingMessages();
    log.m_paints.clear();
    log.m_erases.clear();
    // The paint covers the bounding union: left min(10,30)=10, top min(10,5)=5, right
    // max(20,40)=40, bottom max(20,15)=20.
    const RECT rcA = {10, 10, 20, 20};
    const RECT rcB = {30, 5, 40, 15};
    InvalidateRect(hWnd, &rcA, FALSE);
    InvalidateRect(hWnd, &rcB, FALSE);
    RECT rcUpdate;
    // The update region is still pending here, so InvalidateRect only marks it and does not paint
    // at once.
    ASSERT_TRUE(GetUpdateRect(hWnd, &rcUpdate, FALSE));
    PumpPendingMessages();
    ASSERT_EQ(1u, log.m_paints.size());
    EXPECT_EQ(10, log.m_paints[0].left);
    EXPECT_EQ(5, log.m_paints[0].top);
    EXPECT_EQ(40, log.m_paints[0].right);
    EXPECT_EQ(20, log.m_paints[0].bottom);
    // Both invalidations passed FALSE for erase, so no erase is pending and fErase stays FALSE.
    EXPECT_FALSE(log.m_erases[0]);

    // Validated regions produce no paint.
    InvalidateRect(hWnd, nullptr, TRUE);
    // Validating the whole window also drops the erase requested just before, so pumping sends no
    // WM_PAINT.
    ValidateRect(hWnd, nullptr);
    PumpPendingMessages();
    EXPECT_EQ(1u, log.m_paints.size());
    DestroyWindow(hWnd);
}

struct EraseCase
{
    int nEraseAnswer;
    BOOL bExpectedErase; // PAINTSTRUCT.fErase: the background still needs erasing
};

// An answer of 0 means the background was not erased, so fErase is TRUE; 1 reports it erased; -1
// gets it erased by default processing.
const EraseCase g_eraseCases[] = {
    {0, TRUE}, {1, FALSE}, {-1, FALSE}, // the class's black brush erased it
};

TEST(PaintTest, EraseFlagTellsWhetherTheBackgroundWasErased)
{
    for (const EraseCase& test : g_eraseCases)
    {
        MessageRecorder recorder;
        PaintLog log;
        recorder.m_hook = MakePainter(log, test.nEraseAnswer);
        HWND hWnd = CreateRecordedWindow(10, 10);
        PumpPendingMessages();
        // Clearing the logs removes the paint caused by creation, so the counts below cover only
        // the InvalidateRect.
        log.m_erases.clear();
        recorder.m_messages.clear();
        InvalidateRect(hWnd, nullptr, TRUE);
        PumpPendingMessages();
        ASSERT_EQ(1u, log.m_erases.size()) << test.nEraseAnswer;
        EXPECT_EQ(1u, recorder.Of(WM_ERASEBKGND).size()) << test.nEraseAnswer;
        EXPECT_EQ(test.bExpectedErase, log.m_erases[0]) << test.nEraseAnswer;
        DestroyWindow(hWnd);
    }
}

// Takes a new DC for each read and releases it, so no DC stays held between reads.
COLORREF ReadPixel(HWND hWnd, int x, int y)
{
    HDC hdc = GetDC(hWnd);
    const COLORREF color = GetPixel(hdc, x, y);
    ReleaseDC(hWnd, hdc);
    return color;
}

TEST(PaintTest, ClassBrushErasesAndHandledEraseKeepsThePixels)
{
    MessageRecorder recorder;
    PaintLog log;
    recorder.m_hook = MakePainter(log, -1);
    HWND hWnd = CreateRecordedWindow(16, 16);
    PumpPendingMessages();
    EXPECT_EQ(RGB(0, 0, 0), ReadPixel(hWnd, 3, 3)); // the black class brush

    HDC hdc = GetDC(hWnd);
    ASSERT_NE(nullptr, hdc);
    SetPixel(hdc, 3, 3, RGB(200, 100, 50));
    // ReleaseDC returns 1 when it actually frees a DC obtained from GetDC.
    EXPECT_EQ(1, ReleaseDC(hWnd, hdc));
    EXPECT_EQ(RGB(200, 100, 50), ReadPixel(hWnd, 3, 3));

    // A window whose erase says "done" without drawing keeps what it had.
    recorder.m_hook = MakePainter(log, 1);
    InvalidateRect(hWnd, nullptr, TRUE);
    PumpPendingMessages();
    // Erase answered 1 without drawing, and the hook's paint draws nothing, so the pixel set
    // through GetDC survives the repaint.
    EXPECT_EQ(RGB(200, 100, 50), ReadPixel(hWnd, 3, 3));

    // The default erase paints the class brush again.
    recorder.m_hook = MakePainter(log, -1);
    InvalidateRect(hWnd, nullptr, TRUE);
    PumpPendingMessages();
    EXPECT_EQ(RGB(0, 0, 0), ReadPixel(hWnd, 3, 3));
    DestroyWindow(hWnd);
}

TEST(PaintTest, ReleaseDCReleasesADeviceContextOnce)
{
    MessageRecorder recorder;
    HWND hA = CreateRecordedWindow(8, 8);
    HWND hB = CreateRecordedWindow(8, 8);
    HDC hdc = GetDC(hA);
    // Only the first release succeeds: a second release of the same DC returns 0, and so does a
    // release naming another window.
    EXPECT_EQ(1, ReleaseDC(hA, hdc));
    EXPECT_EQ(0, ReleaseDC(hA, hdc));
    EXPECT_EQ(0, ReleaseDC(hB, hdc));
    DestroyWindow(hA);
    DestroyWindow(hB);
}

} // namespace
