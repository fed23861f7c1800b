// Tests of GDI objects and device-context state: DIB sections, selection and deletion rules,
// stock objects, single pixels, stretch and mapping modes, palettes.
#include "GdiTestPictures.h"
#include "RunningUnderWine.h"

using namespace gditest;

TEST(GdiObjects, DibSectionsLayOutRowsAsTheirHeaderSays)
{
    struct Case
    {
        int bitCount;
        bool topDown;
    };
    const Case cases[] = {{32, true}, {32, false}, {24, true}, {24, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.bitCount) +
                     (c.topDown ? " bits top-down" : " bits bottom-up"));
        const int width = 3;
        const int height = 4;
        // A negative height requests a top-down section.
        BITMAPINFO bmi = Header(width, c.topDown ? -height : height, c.bitCount);
        HDC hdc = CreateCompatibleDC(nullptr);
        ASSERT_NE(nullptr, hdc);
        void* bits = nullptr;
        HBITMAP hbm = CreateDIBSection(hdc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(nullptr, hbm);
        ASSERT_NE(nullptr, bits);
        const size_t stride = Stride(width, c.bitCount);
        auto* bytes = static_cast<uint8_t*>(bits);
        // Every byte of a new section must be zero.
        for (size_t i = 0; i < stride * height; ++i)
            ASSERT_EQ(0, bytes[i]) << "byte " << i << " of a new DIB section";

        HGDIOBJ old = SelectObject(hdc, hbm);
        EXPECT_NE(nullptr, old);
        EXPECT_EQ(hbm, GetCurrentObject(hdc, OBJ_BITMAP));
        EXPECT_EQ(RGB(0x10, 0x20, 0x30), SetPixel(hdc, 2, 0, RGB(0x10, 0x20, 0x30)));
        // GDI may batch drawing calls, so they are flushed before the section's memory is read
        // directly.
        GdiFlush();
        // The top row is the first in memory for a top-down DIB and the last for a bottom-up one.
        const uint8_t* pixel = bytes + stride * (c.topDown ? 0 : height - 1) + 2 * (c.bitCount / 8);
        EXPECT_EQ(0x30, pixel[0]);
        EXPECT_EQ(0x20, pixel[1]);
        EXPECT_EQ(0x10, pixel[2]);
        EXPECT_EQ(RGB(0x10, 0x20, 0x30), GetPixel(hdc, 2, 0));
        // Row 1 was never written, so it still reads black.
        EXPECT_EQ(RGB(0, 0, 0), GetPixel(hdc, 2, 1));

        // The bitmap is deselected before it is deleted, and the DC is deleted last.
        EXPECT_EQ(hbm, SelectObject(hdc, old));
        EXPECT_TRUE(DeleteObject(hbm));
        EXPECT_TRUE(DeleteDC(hdc));
    }
}

TEST(GdiObjects, DibSectionsRefuseImpossibleHeaders)
{
    struct Case
    {
        const char* name;
        BITMAPINFO bmi;
    };
    const Case cases[] = {
        {"zero width", Header(0, 4, 32)},
        {"negative width", Header(-3, 4, 32)},
        {"zero height", Header(3, 0, 32)},
        {"3 bits", Header(3, 4, 3)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // bits starts non-null, so the check below shows that a failing call writes null into it.
        void* bits = &bits;
        EXPECT_EQ(nullptr, CreateDIBSection(nullptr, &c.bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
        EXPECT_EQ(nullptr, bits);
    }
    void* bits = nullptr;
    // A null BITMAPINFO is refused as well.
    EXPECT_EQ(nullptr, CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0));
}

TEST(GdiObjects, SelectedObjectsAreDeletedOnceDeselectedAndStockObjectsSurvive)
{
    MemorySurface first(2, 2);
    BITMAPINFO bmi = Header(2, 2, 32);
    HBITMAP hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, nullptr, nullptr, 0);
    ASSERT_NE(nullptr, hbm);

    HDC second = CreateCompatibleDC(first.hdc());
    ASSERT_NE(nullptr, second);
    HGDIOBJ defaultBitmap = SelectObject(second, hbm);
    ASSERT_NE(nullptr, defaultBitmap) << "a fresh memory DC holds a default bitmap";
    // Win32 defers the deletion, and says it worked (its documentation says it fails).
    EXPECT_TRUE(DeleteObject(hbm)) << "selected bitmap";
    HDC third = CreateCompatibleDC(nullptr);
    EXPECT_EQ(nullptr, SelectObject(third, hbm)) << "a bitmap lives in one DC at a time";
    DeleteDC(third);

    // Still usable until deselected.
    EXPECT_EQ(RGB(1, 2, 3), SetPixel(second, 1, 1, RGB(1, 2, 3)));
    EXPECT_EQ(RGB(1, 2, 3), GetPixel(second, 1, 1));

    // Selecting the default bitmap back returns hbm and completes its deferred deletion, so the
    // next select and DeleteObject both fail.
    EXPECT_EQ(hbm, SelectObject(second, defaultBitmap));
    EXPECT_EQ(nullptr, SelectObject(second, hbm)) << "deleted once deselected";
    EXPECT_FALSE(DeleteObject(hbm)) << "already deleted";

    // An unselected bitmap goes at once.
    HBITMAP loose = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, nullptr, nullptr, 0);
    ASSERT_NE(nullptr, loose);
    EXPECT_TRUE(DeleteObject(loose));
    EXPECT_EQ(nullptr, SelectObject(second, loose)) << "deleted handle";
    EXPECT_TRUE(DeleteDC(second));

    HGDIOBJ stockPalette = GetStockObject(DEFAULT_PALETTE);
    ASSERT_NE(nullptr, stockPalette);
    EXPECT_EQ(stockPalette, GetStockObject(DEFAULT_PALETTE));
    // DeleteObject on a stock object leaves it alone. GetPaletteEntries with a null buffer returns
    // the entry count, 20 for the default palette.
    DeleteObject(stockPalette);
    EXPECT_EQ(20u, GetPaletteEntries(static_cast<HPALETTE>(stockPalette), 0, 0, nullptr))
        << "the default palette outlives a DeleteObject";
    // Each stock brush must survive DeleteObject and come back as the same handle.
    for (int brush : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH})
    {
        SCOPED_TRACE(brush);
        HGDIOBJ h = GetStockObject(brush);
        EXPECT_NE(nullptr, h);
        DeleteObject(h);
        EXPECT_EQ(h, GetStockObject(brush));
        EXPECT_NE(nullptr, SelectObject(first.hdc(), h)) << "the stock brush is still usable";
    }
}

TEST(GdiObjects, PixelsOutsideTheSurfaceAreInvalid)
{
    MemorySurface surface(4, 3);
    // Each point lies one step past an edge of the 4x3 surface: x 4 and y 3 are the first invalid
    // coordinates.
    const POINT outside[] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {4, 3}, {-1, -1}};
    for (const POINT& p : outside)
    {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(CLR_INVALID, GetPixel(surface.hdc(), p.x, p.y));
        const COLORREF set = SetPixel(surface.hdc(), p.x, p.y, RGB(1, 2, 3));
        // Windows answers CLR_INVALID; Wine echoes the colour (and draws nothing either way).
        if (!IsRunningUnderWine() || set != RGB(1, 2, 3))
        {
            EXPECT_EQ(CLR_INVALID, set);
        }
    }
    // No write aimed outside the surface may land inside it.
    ExpectSurface(surface, Canvas(4, 3), "pixels-outside");
    // (3, 2) is the last valid pixel, and writing it must succeed.
    EXPECT_EQ(RGB(9, 8, 7), SetPixel(surface.hdc(), 3, 2, RGB(9, 8, 7)));
    EXPECT_EQ(RGB(9, 8, 7), surface.At(3, 2));
}

TEST(GdiObjects, ModesReturnThePreviousModeAndRefuseUnknownOnes)
{
    MemorySurface surface(1, 1);
    HDC hdc = surface.hdc();
    // A fresh DC starts in BLACKONWHITE, and each set returns the previous mode.
    EXPECT_EQ(BLACKONWHITE, GetStretchBltMode(hdc));
    EXPECT_EQ(BLACKONWHITE, SetStretchBltMode(hdc, COLORONCOLOR));
    EXPECT_EQ(COLORONCOLOR, SetStretchBltMode(hdc, HALFTONE));
    // Valid stretch modes run from 1 to 4, so 0, 5 and -1 fail with 0 and leave HALFTONE in place.
    for (int bad : {0, 5, -1})
    {
        SCOPED_TRACE(bad);
        EXPECT_EQ(0, SetStretchBltMode(hdc, bad));
        EXPECT_EQ(HALFTONE, GetStretchBltMode(hdc));
    }

    EXPECT_EQ(MM_TEXT, GetMapMode(hdc));
    EXPECT_EQ(MM_TEXT, SetMapMode(hdc, MM_LOMETRIC));
    EXPECT_EQ(MM_LOMETRIC, SetMapMode(hdc, MM_TEXT));
    // Map modes run from MM_TEXT (1) to MM_ANISOTROPIC (8), so 0 and 9 lie just outside.
    for (int bad : {0, 9})
    {
        SCOPED_TRACE(bad);
        EXPECT_EQ(0, SetMapMode(hdc, bad));
        EXPECT_EQ(MM_TEXT, GetMapMode(hdc));
    }
    // Both setters return 0 for a null device context.
    EXPECT_EQ(0, SetStretchBltMode(nullptr, COLORONCOLOR));
    EXPECT_EQ(0, SetMapMode(nullptr, MM_TEXT));
}

TEST(GdiObjects, PaletteEntriesAreCopiedWithinTheirCount)
{
    TestPalette palette({RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)});
    ASSERT_NE(nullptr, palette.get());
    struct Case
    {
        UINT start, count, result;
    };
    // Copies stop at the palette's three entries. Start 2 with count 10 copies one entry, and any
    // start at 3 or beyond copies none.
    const Case cases[] = {{0, 3, 3}, {0, 10, 3}, {2, 10, 1}, {1, 1, 1}, {3, 1, 0}, {9, 1, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.start) + "+" + std::to_string(c.count));
        PALETTEENTRY entries[4] = {};
        EXPECT_EQ(c.result, GetPaletteEntries(palette.get(), c.start, c.count, entries));
        for (UINT i = 0; i < c.result; ++i)
        {
            // Entry k was created as RGB(3k + 1, 3k + 2, 3k + 3); for k 1 that gives 4, 5, 6.
            const BYTE first = static_cast<BYTE>(3 * (c.start + i) + 1);
            EXPECT_EQ(first, entries[i].peRed);
            EXPECT_EQ(first + 1, entries[i].peGreen);
            EXPECT_EQ(first + 2, entries[i].peBlue);
        }
        // entries has four slots and result is at most 3, so the slot after the copied ones exists
        // and must still be zero.
        EXPECT_EQ(0, entries[c.result].peRed) << "entry past the copied ones";
    }
    // A null buffer with count 0 returns the palette's entry count.
    EXPECT_EQ(3u, GetPaletteEntries(palette.get(), 0, 0, nullptr));
}

TEST(GdiObjects, PalettesAreSelectedRestoredAndRealizedWithoutChangingPixels)
{
    MemorySurface surface(4, 3);
    const Picture pic = MakePicture(4, 3, kColors16, [](int x, int y) { return x + 4 * y; });
    Dib dib = EncodeDib(pic, 8, false);
    HDC hdc = surface.hdc();
    // The pixels are drawn first so that each palette change can be checked against them.
    ASSERT_EQ(3, SetDIBitsToDevice(hdc, 0, 0, 4, 3, 0, 0, 0, 3, dib.bits.data(), dib.bmi(),
                                   DIB_RGB_COLORS));
    Canvas drawn(4, 3);
    drawn.Place(pic, 0, 0, 0, 0, 4, 3);

    TestPalette palette({RGB(0xFF, 0, 0), RGB(0, 0xFF, 0)});
    ASSERT_NE(nullptr, palette.get());
    HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(stock, GetCurrentObject(hdc, OBJ_PAL)) << "a fresh DC holds the default palette";
    HPALETTE previous = SelectPalette(hdc, palette.get(), FALSE);
    EXPECT_EQ(stock, previous);
    EXPECT_EQ(palette.get(), GetCurrentObject(hdc, OBJ_PAL));
    // Realizing the palette must leave every pixel as drawn.
    EXPECT_NE(GDI_ERROR, RealizePalette(hdc));
    ExpectSurface(surface, drawn, "realize-changes-no-pixel");

    // Deleting the selected palette succeeds, but the deletion waits until it is deselected, so it
    // stays current.
    EXPECT_TRUE(DeleteObject(palette.get())) << "selected palette: deleted once deselected";
    EXPECT_EQ(nullptr, SelectPalette(hdc, reinterpret_cast<HPALETTE>(uintptr_t(0xDEAD0)), FALSE))
        << "invalid handle";
    EXPECT_EQ(palette.get(), GetCurrentObject(hdc, OBJ_PAL)) << "kept after an invalid select";

    // Restoring the stock palette returns ours and completes its deferred deletion, after which
    // its entry count reads 0.
    EXPECT_EQ(palette.get(), SelectPalette(hdc, previous, TRUE));
    EXPECT_EQ(stock, GetCurrentObject(hdc, OBJ_PAL));
    EXPECT_NE(GDI_ERROR, RealizePalette(hdc));
    ExpectSurface(surface, drawn, "restore-changes-no-pixel");
    EXPECT_EQ(0u, GetPaletteEntries(palette.get(), 0, 0, nullptr)) << "deleted once deselected";

    TestPalette other({RGB(0, 0, 0xFF)});
    // SelectObject refuses a palette, returning null.
    EXPECT_EQ(nullptr, SelectObject(hdc, other.get())) << "palettes go through SelectPalette";
}
