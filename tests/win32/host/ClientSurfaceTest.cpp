// A top-level window's client pixels over the recording host: drawn straight into pixels the
// host lends, or into the window's own and copied, and kept where they were across resizes
// whichever way they are held.
#include "RecordingHost.h"

#include "tests/win32/WindowTestSupport.h"

#include <gtest/gtest.h>

using namespace quarn::win32;

namespace
{

const COLORREF kRed = RGB(255, 0, 0);

void SetClientSize(HWND hWnd, int nWidth, int nHeight)
{
    RECT rc = {0, 0, nWidth, nHeight};
    AdjustWindowRectEx(&rc, static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(hWnd, GWL_EXSTYLE)));
    SetWindowPos(hWnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FillRed(HWND hWnd, int nRight, int nBottom)
{
    HDC hdc = GetDC(hWnd);
    for (int y = 0; y < nBottom; ++y)
        for (int x = 0; x < nRight; ++x)
            SetPixel(hdc, x, y, kRed);
    ReleaseDC(hWnd, hdc);
}

// Red in the corner drawn, black elsewhere: nothing of what the host lends shows through.
void ExpectRedCornerOnBlack(HWND hWnd, int nRedRight, int nRedBottom)
{
    RECT rcClient;
    GetClientRect(hWnd, &rcClient);
    HDC hdc = GetDC(hWnd);
    for (int y = 0; y < rcClient.bottom; ++y)
        for (int x = 0; x < rcClient.right; ++x)
        {
            const COLORREF expected = x < nRedRight && y < nRedBottom ? kRed : RGB(0, 0, 0);
            ASSERT_EQ(expected, GetPixel(hdc, x, y)) << "at " << x << ", " << y;
        }
    ReleaseDC(hWnd, hdc);
}

TEST(ClientSurfaceTest, DrawsIntoLentPixelsAndKeepsWhatWasDrawnAcrossResizes)
{
    RecordingHost& host = RecordingHost::Get();
    host.m_bLendPixels = true;
    MessageRecorder recorder;
    HWND hWnd = CreateRecordedWindow(40, 30);
    ASSERT_NE(nullptr, hWnd);
    RecordedHostWindow& record = *host.m_windows.back();

    FillRed(hWnd, 10, 10);
    ASSERT_EQ(static_cast<size_t>(40 * 30), record.m_lent.size());
    EXPECT_EQ(0x00FF0000u, record.m_lent[5 * 40 + 5]) << "drawn where the host shows it";
    EXPECT_EQ(0u, record.m_nCopiedPresents);
    ExpectRedCornerOnBlack(hWnd, 10, 10);

    // Lent anew at each size; the drawn corner moves over, the rest is black.
    SetClientSize(hWnd, 60, 8);
    ASSERT_EQ(static_cast<size_t>(60 * 8), record.m_lent.size());
    ExpectRedCornerOnBlack(hWnd, 10, 8);
    SetClientSize(hWnd, 50, 40);
    ExpectRedCornerOnBlack(hWnd, 10, 8);
    FillRed(hWnd, 20, 20);
    EXPECT_EQ(0u, record.m_nCopiedPresents);

    // A host that will not lend: the window's own pixels, copied to it, the drawing kept.
    host.m_bLendPixels = false;
    SetClientSize(hWnd, 30, 30);
    EXPECT_TRUE(record.m_lent.empty());
    ExpectRedCornerOnBlack(hWnd, 20, 20);
    FillRed(hWnd, 25, 25);
    EXPECT_LT(0, record.m_nCopiedPresents);
    ExpectRedCornerOnBlack(hWnd, 25, 25);

    // And back to lent pixels, from the window's own.
    host.m_bLendPixels = true;
    SetClientSize(hWnd, 35, 35);
    ASSERT_EQ(static_cast<size_t>(35 * 35), record.m_lent.size());
    ExpectRedCornerOnBlack(hWnd, 25, 25);
    DestroyWindow(hWnd);
    host.m_bLendPixels = false;
}

} // namespace
