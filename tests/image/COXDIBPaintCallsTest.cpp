// The GDI calls painting makes, seen through the subset's call hook: which transfer, with which
// source rows, and whether a palette is selected at all.

#include "image/COXDIB.h"
#include "platform/win32-posix/testhooks/TestHooks.h"
#include "tests/image/BitmapFixtures.h"
#include "tests/support/MemorySurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Name and integer arguments of one call, as a line that failures show.
std::vector<std::string> g_calls;

// Writes the name, then the integer arguments joined by commas, such as "SelectPalette 1,0", the
// form the expected lists use.
void RecordCall(const QuarnGdiCall& call)
{
    std::string line = call.m_pszName;
    for (int i = 0; i < call.m_nArgs; ++i)
        line += (i == 0 ? " " : ",") + std::to_string(call.m_args[i]);
    g_calls.push_back(line);
}

// Installs RecordCall and clears earlier records; on destruction it puts back whatever hook was
// there before, so only calls made while it lives are recorded.
class CallRecorder
{
public:
    CallRecorder() : m_previous(QuarnSetGdiCallHook(RecordCall)) { g_calls.clear(); }
    ~CallRecorder() { QuarnSetGdiCallHook(m_previous); }

private:
    QuarnGdiCallHook m_previous;
};

// Fills the bits with 0x11; 8 bits get a 256-colour table, so the object has a palette. Width *
// bitCount / 8 is rounded up to 4 bytes, and 800 * 3 = 2400 needs no padding.
Bytes Picture(int bitCount, LONG width, LONG height)
{
    BmpFixture f;
    f.width = width;
    f.height = height;
    f.bitCount = WORD(bitCount);
    if (bitCount == 8)
        f.colors = MakeColors(256);
    f.bits.assign(size_t((width * bitCount / 8 + 3) / 4 * 4) * size_t(height), 0x11);
    return BuildBmp(f);
}

} // namespace

TEST(COXDIBPaintCalls, TransferAndPaletteCalls)
{
    // SetStretchBltMode 3 is COLORONCOLOR; DIB_RGB_COLORS is 0; SRCCOPY is 13369376.
    struct Case
    {
        const char* name;
        int bitCount;
        LONG width, height;
        CRect dest, source;
        int mapMode;
        std::vector<std::string> calls;
    };
    // The unscaled transfer counts its source y from the bottom, 200 - 70 = 130, and is given all
    // 200 lines from scan 0; the stretched one gets the top-based 20 as it is.
    const Case cases[] = {
        {"800 x 600 unscaled",
         24,
         800,
         600,
         CRect(0, 0, 800, 600),
         CRect(0, 0, 800, 600),
         MM_TEXT,
         {"SetStretchBltMode 3", "SetDIBitsToDevice 0,0,800,600,0,0,0,600,0"}},
        {"800 x 600 into a wider rectangle",
         24,
         800,
         600,
         CRect(0, 0, 810, 600),
         CRect(0, 0, 800, 600),
         MM_TEXT,
         {"SetStretchBltMode 3", "StretchDIBits 0,0,810,600,0,0,800,600,0,13369376"}},
        {"800 x 600 in another mapping mode",
         24,
         800,
         600,
         CRect(0, 0, 800, 600),
         CRect(0, 0, 800, 600),
         MM_ISOTROPIC,
         {"SetStretchBltMode 3", "StretchDIBits 0,0,800,600,0,0,800,600,0,13369376"}},
        {"source rectangle unscaled",
         24,
         300,
         200,
         CRect(5, 6, 105, 56),
         CRect(10, 20, 110, 70),
         MM_TEXT,
         {"SetStretchBltMode 3", "SetDIBitsToDevice 5,6,100,50,10,130,0,200,0"}},
        {"source rectangle scaled",
         24,
         300,
         200,
         CRect(5, 6, 205, 106),
         CRect(10, 20, 110, 70),
         MM_TEXT,
         {"SetStretchBltMode 3", "StretchDIBits 5,6,200,100,10,20,100,50,0,13369376"}},
        {"8 bits: its palette in the foreground, the old one back in the background",
         8,
         4,
         4,
         CRect(0, 0, 4, 4),
         CRect(0, 0, 4, 4),
         MM_TEXT,
         {"SelectPalette 1,0", "RealizePalette", "SetStretchBltMode 3",
          "SetDIBitsToDevice 0,0,4,4,0,0,0,4,0", "SelectPalette 1,1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        COXDIB dib;
        ASSERT_TRUE(ReadBytes(dib, Picture(c.bitCount, c.width, c.height)));
        // The surface reaches just to the destination's right and bottom edges.
        MemorySurface surface(c.dest.right, c.dest.bottom);
        CDC dc;
        dc.Attach(surface.hdc());
        dc.SetMapMode(c.mapMode);
        CRect dest = c.dest;
        CRect source = c.source;
        {
            // The recorder lives only around Paint, so attaching, SetMapMode and detaching stay
            // out of the list.
            CallRecorder recorder;
            EXPECT_NE(dib.Paint(&dc, dest, source), 0);
            EXPECT_EQ(g_calls, c.calls);
        }
        dc.Detach();
    }
}

TEST(COXDIBPaintCalls, EmptyObjectMakesNoCall)
{
    COXDIB dib;
    MemorySurface surface(4, 4);
    CDC dc;
    dc.Attach(surface.hdc());
    CRect rect(0, 0, 4, 4);
    CallRecorder recorder;
    // With nothing loaded, Paint returns 0 before making any GDI call, not even to set the stretch
    // mode.
    EXPECT_EQ(dib.Paint(&dc, rect, rect), 0);
    EXPECT_TRUE(g_calls.empty());
    dc.Detach();
}
