// COXDIB painting, pixel for pixel on a memory surface, and the DC state it leaves.

#include "image/COXDIB.h"
#include "tests/image/BitmapFixtures.h"
#include "tests/support/MemorySurface.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

const COLORREF kBackground = RGB(0x12, 0x34, 0x56);

// Picture pixel (x, y), y from the top: a colour no two pixels share.
COLORREF PictureColor(int x, int y)
{
    return RGB(40 * x + 10, 30 * y + 5, 200 - 10 * x - 7 * y);
}

// A 24-bit bottom-up picture of PictureColor.
Bytes Picture24(int width, int height)
{
    BmpFixture f;
    f.width = width;
    f.height = height;
    f.bitCount = 24;
    int rowBytes = (width * 3 + 3) / 4 * 4;
    f.bits.assign(size_t(rowBytes * height), 0);
    for (int y = 0; y < height; ++y)
    {
        BYTE* row = &f.bits[size_t(rowBytes * (height - 1 - y))];
        for (int x = 0; x < width; ++x)
        {
            COLORREF c = PictureColor(x, y);
            row[3 * x] = GetBValue(c);
            row[3 * x + 1] = GetGValue(c);
            row[3 * x + 2] = GetRValue(c);
        }
    }
    return BuildBmp(f);
}

// An 8-bit picture of the same colours through a colour table: pixel (x, y) is index y*w+x.
Bytes Picture8(int width, int height)
{
    BmpFixture f;
    f.width = width;
    f.height = height;
    f.bitCount = 8;
    int rowBytes = (width + 3) / 4 * 4;
    f.bits.assign(size_t(rowBytes * height), 0);
    f.colors.assign(256, RGBQUAD{0, 0, 0, 0});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            int index = y * width + x;
            COLORREF c = PictureColor(x, y);
            f.colors[size_t(index)] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
            f.bits[size_t(rowBytes * (height - 1 - y) + x)] = BYTE(index);
        }
    return BuildBmp(f);
}

// Compares the whole surface with what each pixel should be; names the first few misses.
void ExpectSurface(const MemorySurface& surface, const std::function<COLORREF(int, int)>& expected)
{
    int misses = 0;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
        {
            COLORREF want = expected(x, y);
            COLORREF got = surface.At(x, y);
            if (got != want && ++misses <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): expected " << std::hex << want
                              << ", got " << got;
        }
    EXPECT_EQ(misses, 0);
}

// Gives the test access to the palette slot, to plant one without a handle.
class CTestDIB : public COXDIB
{
public:
    void ReplacePalette(CPalette* pPalette)
    {
        delete m_pPalette;
        m_pPalette = pPalette;
    }
    // Bytes past the stored image size, where no transfer may look.
    void AppendToBlock(const Bytes& tail)
    {
        SIZE_T nSize = GlobalSize(m_hDIB);
        HGLOBAL hGrown = GlobalReAlloc(m_hDIB, nSize + tail.size(), GMEM_MOVEABLE);
        ASSERT_NE(hGrown, nullptr);
        m_hDIB = hGrown;
        BYTE* p = static_cast<BYTE*>(GlobalLock(m_hDIB));
        std::copy(tail.begin(), tail.end(), p + nSize);
        GlobalUnlock(m_hDIB);
    }
};

HPALETTE MakeTestPalette()
{
    LOGPALETTE pal;
    pal.palVersion = 0x300;
    pal.palNumEntries = 1;
    pal.palPalEntry[0] = PALETTEENTRY{1, 2, 3, 0};
    return CreatePalette(&pal);
}

struct AttachedDC
{
    explicit AttachedDC(HDC hdc) { dc.Attach(hdc); }
    ~AttachedDC() { dc.Detach(); }
    CDC dc;
};

} // namespace

TEST(COXDIBPaint, CopiesAndStretchesPixelForPixel)
{
    struct Case
    {
        const char* name;
        int picW, picH;
        CRect dest, source;
        int surfaceW, surfaceH;
        // Picture pixel shown at surface (x, y), or (-1, -1) for background.
        std::function<POINT(int, int)> map;
    };
    auto inside = [](const CRect& r, int x, int y) { return r.PtInRect(CPoint(x, y)); };
    const Case cases[] = {
        {"whole picture unscaled", 4, 3, CRect(0, 0, 4, 3), CRect(0, 0, 4, 3), 6, 5,
         [&](int x, int y) {
             return inside(CRect(0, 0, 4, 3), x, y) ? POINT{x, y} : POINT{-1, -1};
         }},
        {"unscaled at an offset", 4, 3, CRect(2, 1, 6, 4), CRect(0, 0, 4, 3), 7, 5,
         [&](int x, int y) {
             return inside(CRect(2, 1, 6, 4), x, y) ? POINT{x - 2, y - 1} : POINT{-1, -1};
         }},
        // Rows counted from the top of the picture although the DIB stores them bottom-up.
        {"unscaled source rectangle", 6, 5, CRect(0, 0, 3, 2), CRect(1, 2, 4, 4), 4, 3,
         [&](int x, int y) {
             return inside(CRect(0, 0, 3, 2), x, y) ? POINT{x + 1, y + 2} : POINT{-1, -1};
         }},
        {"unscaled, source at the top", 5, 6, CRect(1, 1, 4, 3), CRect(2, 0, 5, 2), 5, 4,
         [&](int x, int y) {
             return inside(CRect(1, 1, 4, 3), x, y) ? POINT{x + 1, y - 1} : POINT{-1, -1};
         }},
        {"stretched twice", 2, 2, CRect(0, 0, 4, 4), CRect(0, 0, 2, 2), 5, 5,
         [&](int x, int y) {
             return inside(CRect(0, 0, 4, 4), x, y) ? POINT{x / 2, y / 2} : POINT{-1, -1};
         }},
        // Vertically centred, so the row origin of a stretched source cannot matter.
        {"stretched source rectangle", 5, 4, CRect(0, 0, 4, 4), CRect(1, 1, 3, 3), 4, 4,
         [&](int x, int y) {
             return POINT{1 + x / 2, 1 + y / 2};
         }},
        // The stretched transfer gets the top-based source y as it is, which a bottom-up DIB
        // counts from its bottom row; whole pictures, all the launcher paints, are unaffected.
        {"stretched source rectangle off centre", 6, 5, CRect(0, 0, 4, 4), CRect(1, 0, 3, 2), 4, 4,
         [&](int x, int y) {
             return POINT{1 + x / 2, 3 + y / 2};
         }},
        {"clipped to the surface", 4, 3, CRect(-1, -1, 3, 2), CRect(0, 0, 4, 3), 4, 4,
         [&](int x, int y) {
             return inside(CRect(-1, -1, 3, 2), x, y) ? POINT{x + 1, y + 1} : POINT{-1, -1};
         }},
    };
    for (const Case& c : cases)
    {
        for (int bits : {24, 8})
        {
            SCOPED_TRACE(testing::Message() << c.name << ", " << bits << " bits");
            COXDIB dib;
            ASSERT_TRUE(
                ReadBytes(dib, bits == 24 ? Picture24(c.picW, c.picH) : Picture8(c.picW, c.picH)));
            MemorySurface surface(c.surfaceW, c.surfaceH, kBackground);
            AttachedDC attached(surface.hdc());
            CRect dest = c.dest;
            CRect source = c.source;
            EXPECT_NE(dib.Paint(&attached.dc, dest, source), 0);
            ExpectSurface(surface,
                          [&](int x, int y)
                          {
                              POINT p = c.map(x, y);
                              return p.x < 0 ? kBackground : PictureColor(p.x, p.y);
                          });
        }
    }
}

// Any mapping mode but MM_TEXT takes the stretched transfer even at the same size, which
// passes the source rectangle's top unchanged: a bottom-up DIB counts it from its bottom row.
TEST(COXDIBPaint, OtherMappingModeStretchesAtTheSameSize)
{
    for (int mode : {MM_TEXT, MM_ANISOTROPIC})
    {
        SCOPED_TRACE(mode);
        COXDIB dib;
        ASSERT_TRUE(ReadBytes(dib, Picture24(3, 4)));
        MemorySurface surface(3, 2, kBackground);
        AttachedDC attached(surface.hdc());
        attached.dc.SetMapMode(mode);
        CRect rect(0, 0, 3, 2);
        EXPECT_NE(dib.Paint(&attached.dc, rect, rect), 0);
        int firstRow = mode == MM_TEXT ? 0 : 2;
        ExpectSurface(surface, [&](int x, int y) { return PictureColor(x, firstRow + y); });
    }
}

TEST(COXDIBPaint, EmptyObjectDrawsNothingAndLeavesDCAlone)
{
    MemorySurface surface(3, 3, kBackground);
    HPALETTE hPalette = MakeTestPalette();
    HPALETTE hDefault = SelectPalette(surface.hdc(), hPalette, TRUE);
    SetStretchBltMode(surface.hdc(), HALFTONE);
    {
        AttachedDC attached(surface.hdc());
        COXDIB dib;
        CRect rect(0, 0, 3, 3);
        EXPECT_EQ(dib.Paint(&attached.dc, rect, rect), 0);
    }
    EXPECT_EQ(GetStretchBltMode(surface.hdc()), HALFTONE);
    EXPECT_EQ(GetCurrentObject(surface.hdc(), OBJ_PAL), HGDIOBJ(hPalette));
    ExpectSurface(surface, [](int, int) { return kBackground; });
    SelectPalette(surface.hdc(), hDefault, TRUE);
    DeleteObject(hPalette);
}

// Whatever the bitmap's palette, the DC ends with the one it had, and COLORONCOLOR set.
TEST(COXDIBPaint, RestoresPaletteAndSetsStretchMode)
{
    struct Case
    {
        const char* name;
        bool eightBit;
        bool plantEmptyPalette;
        bool stretched;
    };
    const Case cases[] = {
        {"8 bits, unscaled", true, false, false},
        {"8 bits, stretched", true, false, true},
        {"24 bits without palette", false, false, false},
        {"palette object without handle", true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestDIB dib;
        ASSERT_TRUE(ReadBytes(dib, c.eightBit ? Picture8(2, 2) : Picture24(2, 2)));
        EXPECT_EQ(dib.GetPalette() != nullptr, c.eightBit);
        if (c.plantEmptyPalette)
            dib.ReplacePalette(new CPalette);

        MemorySurface surface(4, 4, kBackground);
        HPALETTE hPalette = MakeTestPalette();
        HPALETTE hDefault = SelectPalette(surface.hdc(), hPalette, FALSE);
        SetStretchBltMode(surface.hdc(), HALFTONE);
        {
            AttachedDC attached(surface.hdc());
            CRect dest(0, 0, c.stretched ? 4 : 2, c.stretched ? 4 : 2);
            CRect source(0, 0, 2, 2);
            EXPECT_NE(dib.Paint(&attached.dc, dest, source), 0);
        }
        EXPECT_EQ(GetCurrentObject(surface.hdc(), OBJ_PAL), HGDIOBJ(hPalette));
        EXPECT_EQ(GetStretchBltMode(surface.hdc()), COLORONCOLOR);
        int scale = c.stretched ? 2 : 1;
        EXPECT_EQ(surface.At(1 * scale, 1 * scale), PictureColor(1, 1));
        SelectPalette(surface.hdc(), hDefault, TRUE);
        DeleteObject(hPalette);
    }
}

// The transfer reads run-length data from the block, bounded by the stored image size.
TEST(COXDIBPaint, RunLengthPictureDrawsFromItsData)
{
    BmpFixture f;
    f.width = 4;
    f.height = 2;
    f.bitCount = 8;
    f.compression = BI_RLE8;
    f.colors = MakeColors(256);
    // Bottom row: a run of four index 1; top row: indexes 2 to 5 as an absolute run.
    f.bits = {0x04, 0x01, 0x00, 0x00, 0x00, 0x04, 2, 3, 4, 5, 0x00, 0x01};
    f.sizeImage = DWORD(f.bits.size());
    auto color = [](int index) { return RGB(index, 255 - index, index * 7); };
    for (int scale : {1, 2})
    {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        COXDIB dib;
        ASSERT_TRUE(ReadBytes(dib, BuildBmp(f)));
        MemorySurface surface(4 * scale, 2 * scale, kBackground);
        AttachedDC attached(surface.hdc());
        CRect dest(0, 0, 4 * scale, 2 * scale);
        CRect source(0, 0, 4, 2);
        EXPECT_NE(dib.Paint(&attached.dc, dest, source), 0);
        ExpectSurface(surface,
                      [&](int x, int y) { return color(y / scale == 0 ? 2 + x / scale : 1); });
    }

    // Data that stops inside the top row's run, in a block that goes on with the rest of the
    // run: the transfer stops where the image size does.
    f.bits.resize(8);
    f.sizeImage = 8;
    for (int scale : {1, 2})
    {
        SCOPED_TRACE(testing::Message() << "cut, scale " << scale);
        CTestDIB cut;
        ASSERT_TRUE(ReadBytes(cut, BuildBmp(f)));
        cut.AppendToBlock({4, 5, 0x00, 0x01});
        MemorySurface surface(4 * scale, 2 * scale, kBackground);
        AttachedDC attached(surface.hdc());
        CRect dest(0, 0, 4 * scale, 2 * scale);
        CRect source(0, 0, 4, 2);
        cut.Paint(&attached.dc, dest, source);
        for (int y = 0; y < 2 * scale; ++y)
            for (int x = 0; x < 4 * scale; ++x)
            {
                SCOPED_TRACE(testing::Message() << "pixel (" << x << ", " << y << ")");
                COLORREF got = surface.At(x, y);
                if (y / scale == 1)
                {
                    EXPECT_EQ(got, color(1));
                }
                else if (x / scale >= 2)
                {
                    EXPECT_TRUE(got != color(4) && got != color(5));
                }
            }
    }
}

// All scan lines go to the unscaled transfer, not a count cut to 16 bits.
TEST(COXDIBPaint, PictureTallerThan65535RowsDrawsItsTop)
{
    COXDIB dib;
    ASSERT_TRUE(ReadBytes(dib, Picture24(1, 65537)));
    MemorySurface surface(1, 2, kBackground);
    AttachedDC attached(surface.hdc());
    CRect rect(0, 0, 1, 2);
    EXPECT_NE(dib.Paint(&attached.dc, rect, rect), 0);
    ExpectSurface(surface, PictureColor);
}
