// GDI rules of our Win32 subset alone: Windows is laxer with logical palettes, and the device
// contexts on a window system's surfaces are internal to the subset. Linux only.
#include "GdiTestPictures.h"

#include "platform/win32-posix/gdi32/Surface.h"

using namespace gditest;

TEST(GdiSubset, CreatePaletteRefusesBadVersionsAndCounts)
{
    TestPalette palette({RGB(1, 2, 3)});
    LOGPALETTE* lp = palette.logical();
    struct Case
    {
        const char* name;
        WORD version;
        WORD count;
    };
    const Case cases[] = {
        {"version 0x200", 0x200, 1}, {"version 0", 0, 1}, {"no entries", 0x300, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        lp->palVersion = c.version;
        lp->palNumEntries = c.count;
        EXPECT_EQ(nullptr, CreatePalette(lp));
    }
    EXPECT_EQ(nullptr, CreatePalette(nullptr));
}

TEST(GdiSubset, SurfaceDeviceContextsDrawOnTheirOwnersPixels)
{
    // A bottom-up surface with padded rows, as a window system might hand one over.
    const int width = 5;
    const int height = 3;
    const ptrdiff_t stride = 32;
    std::vector<uint8_t> pixels(stride * height, 0xEE);
    QuarnSurface surface;
    surface.m_nWidth = width;
    surface.m_nHeight = height;
    surface.m_nStride = -stride;
    surface.m_pTopRow = pixels.data() + stride * (height - 1);
    std::vector<RECT> drawn;
    surface.m_onDrawn = [&](const RECT& r) { drawn.push_back(r); };

    HDC hdc = QuarnCreateSurfaceDC(&surface);
    ASSERT_NE(nullptr, hdc);
    EXPECT_EQ(&surface, QuarnGetDCSurface(hdc));

    const Picture pic = MakePicture(3, 2, kColors16, [](int x, int y) { return 1 + x + 3 * y; });
    Dib dib = EncodeDib(pic, 24, false);
    EXPECT_EQ(2, SetDIBitsToDevice(hdc, 2, 1, 3, 2, 0, 0, 0, 2, dib.bits.data(), dib.bmi(),
                                   DIB_RGB_COLORS));
    ASSERT_EQ(1u, drawn.size());
    EXPECT_EQ(2, drawn[0].left);
    EXPECT_EQ(1, drawn[0].top);
    EXPECT_EQ(5, drawn[0].right);
    EXPECT_EQ(3, drawn[0].bottom);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            const uint8_t* p = surface.m_pTopRow + y * surface.m_nStride + 4 * x;
            const COLORREF expected =
                x >= 2 && y >= 1 ? pic.Color(x - 2, y - 1) : RGB(0xEE, 0xEE, 0xEE);
            EXPECT_EQ(expected, RGB(p[2], p[1], p[0]));
        }
    EXPECT_EQ(0xEE, pixels[4 * width]) << "row padding is not drawn on";

    // A window's surface may keep its size while it has no pixels: nothing is drawn.
    surface.m_pTopRow = nullptr;
    drawn.clear();
    EXPECT_EQ(CLR_INVALID, SetPixel(hdc, 1, 1, RGB(1, 2, 3)));
    EXPECT_EQ(CLR_INVALID, GetPixel(hdc, 1, 1));
    SetDIBitsToDevice(hdc, 0, 0, 3, 2, 0, 0, 0, 2, dib.bits.data(), dib.bmi(), DIB_RGB_COLORS);
    EXPECT_TRUE(drawn.empty());

    BITMAPINFO bmi = Header(2, 2, 32);
    HBITMAP hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, nullptr, nullptr, 0);
    EXPECT_EQ(nullptr, SelectObject(hdc, hbm)) << "no bitmap goes into a surface DC";
    EXPECT_TRUE(DeleteObject(hbm));
    EXPECT_TRUE(DeleteDC(hdc));
    EXPECT_EQ(nullptr, QuarnGetDCSurface(hdc));
}
