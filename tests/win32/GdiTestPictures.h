// Test pictures for the GDI tests: indexed pictures encoded as DIBs of any bit depth, expected
// canvases, and their exact comparison with a surface.
// Win32 calls only, so the same tests run on our subset and on Windows.
#pragma once

#include "tests/support/MemorySurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gditest
{

const COLORREF kFill = RGB(0x12, 0x34, 0x56);

// Colours whose 5-bit channels widen back exactly, so that a 5-5-5 DIB shows them unchanged.
const std::vector<COLORREF> kColors16 = {
    RGB(0x00, 0x00, 0x00), RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0x00, 0x00), RGB(0x00, 0xFF, 0x00),
    RGB(0x00, 0x00, 0xFF), RGB(0x84, 0x42, 0x00), RGB(0x42, 0x84, 0xC6), RGB(0xC6, 0x00, 0x84),
    RGB(0xFF, 0xC6, 0x42), RGB(0x00, 0x84, 0x84), RGB(0x42, 0x42, 0x42), RGB(0x84, 0x84, 0x84),
    RGB(0xC6, 0xC6, 0xC6), RGB(0xFF, 0x84, 0xC6), RGB(0x42, 0xFF, 0x84), RGB(0xC6, 0x42, 0xFF),
};

// The header of an uncompressed DIB without colour table.
inline BITMAPINFO Header(int width, int height, int bitCount)
{
    BITMAPINFO bmi;
    std::memset(&bmi, 0, sizeof bmi);
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = static_cast<WORD>(bitCount);
    bmi.bmiHeader.biCompression = BI_RGB;
    return bmi;
}

// A logical palette of the given colours, owned by the object.
class TestPalette
{
public:
    explicit TestPalette(const std::vector<COLORREF>& colors)
        : m_storage(sizeof(LOGPALETTE) + colors.size() * sizeof(PALETTEENTRY))
    {
        auto* lp = reinterpret_cast<LOGPALETTE*>(m_storage.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = static_cast<WORD>(colors.size());
        for (size_t i = 0; i < colors.size(); ++i)
            lp->palPalEntry[i] = {GetRValue(colors[i]), GetGValue(colors[i]), GetBValue(colors[i]),
                                  0};
        m_hpal = CreatePalette(lp);
    }
    ~TestPalette()
    {
        if (m_hpal)
            DeleteObject(m_hpal);
    }
    HPALETTE get() const { return m_hpal; }
    LOGPALETTE* logical() { return reinterpret_cast<LOGPALETTE*>(m_storage.data()); }

private:
    std::vector<uint8_t> m_storage;
    HPALETTE m_hpal = nullptr;
};

// A picture as palette indices, row 0 at the top.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<COLORREF> palette;
    std::vector<uint8_t> indices;

    uint8_t Index(int x, int y) const { return indices[y * width + x]; }
    COLORREF Color(int x, int y) const { return palette[Index(x, y)]; }
};

// A picture whose index at (x, y) is f(x, y) modulo the palette size.
template <class F> Picture MakePicture(int width, int height, std::vector<COLORREF> palette, F f)
{
    Picture pic{width, height, std::move(palette), {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pic.indices.push_back(static_cast<uint8_t>(f(x, y) % pic.palette.size()));
    return pic;
}

// A BITMAPINFO with its colour table, and the pixel bits, in separately allocated blocks sized
// exactly, so that any read past either is caught by the address sanitizer.
struct Dib
{
    std::vector<uint32_t> info; // 32-bit units keep the header aligned
    std::vector<uint8_t> bits;

    BITMAPINFO* bmi() { return reinterpret_cast<BITMAPINFO*>(info.data()); }
    BITMAPINFOHEADER& header() { return bmi()->bmiHeader; }
    uint8_t* colorTable() { return reinterpret_cast<uint8_t*>(info.data()) + header().biSize; }
};

inline Dib MakeHeader(int width, int height, int bitCount, DWORD compression, UINT colors,
                      UINT entrySize = sizeof(RGBQUAD))
{
    Dib dib;
    dib.info.assign((sizeof(BITMAPINFOHEADER) + colors * entrySize + 3) / 4, 0);
    BITMAPINFOHEADER& h = dib.header();
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitCount);
    h.biCompression = compression;
    h.biClrUsed = bitCount <= 8 && colors == (1u << bitCount) ? 0 : colors;
    return dib;
}

inline void SetColor(Dib& dib, UINT i, COLORREF c)
{
    uint8_t* e = dib.colorTable() + 4 * i;
    e[0] = GetBValue(c);
    e[1] = GetGValue(c);
    e[2] = GetRValue(c);
    e[3] = 0;
}

inline size_t Stride(int width, int bitCount)
{
    return (size_t(width) * bitCount + 31) / 32 * 4;
}

// Encodes an uncompressed DIB. colorsUsed 0 writes the full table for the bit depth.
inline Dib EncodeDib(const Picture& pic, int bitCount, bool topDown, UINT colorsUsed = 0)
{
    const UINT tableSize = bitCount <= 8 ? (colorsUsed ? colorsUsed : 1u << bitCount) : 0;
    Dib dib =
        MakeHeader(pic.width, topDown ? -pic.height : pic.height, bitCount, BI_RGB, tableSize);
    dib.header().biClrUsed = colorsUsed;
    for (UINT i = 0; i < tableSize; ++i)
        SetColor(dib, i, i < pic.palette.size() ? pic.palette[i] : RGB(0x99, 0x99, 0x99));
    const size_t stride = Stride(pic.width, bitCount);
    dib.bits.assign(stride * pic.height, 0);
    for (int y = 0; y < pic.height; ++y)
    {
        uint8_t* row = dib.bits.data() + stride * (topDown ? y : pic.height - 1 - y);
        for (int x = 0; x < pic.width; ++x)
        {
            const uint8_t index = pic.Index(x, y);
            const COLORREF c = pic.Color(x, y);
            switch (bitCount)
            {
                case 1:
                    row[x / 8] |= static_cast<uint8_t>(index << (7 - x % 8));
                    break;
                case 4:
                    row[x / 2] |= static_cast<uint8_t>(x % 2 ? index : index << 4);
                    break;
                case 8:
                    row[x] = index;
                    break;
                case 16:
                {
                    const unsigned v = ((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) |
                                       (GetBValue(c) >> 3);
                    row[2 * x] = static_cast<uint8_t>(v);
                    row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
                    break;
                }
                default:
                {
                    uint8_t* p = row + x * (bitCount / 8);
                    p[0] = GetBValue(c);
                    p[1] = GetGValue(c);
                    p[2] = GetRValue(c);
                    break;
                }
            }
        }
    }
    return dib;
}

// An RLE DIB over the given stream; biSizeImage is the stream's exact length.
inline Dib MakeRleDib(int width, int height, bool rle4, const std::vector<COLORREF>& palette,
                      std::vector<uint8_t> stream)
{
    Dib dib = MakeHeader(width, height, rle4 ? 4 : 8, rle4 ? BI_RLE4 : BI_RLE8,
                         static_cast<UINT>(palette.size()));
    for (UINT i = 0; i < palette.size(); ++i)
        SetColor(dib, i, palette[i]);
    dib.header().biSizeImage = static_cast<DWORD>(stream.size());
    dib.bits = std::move(stream);
    return dib;
}

// What a surface is expected to hold, row 0 at the top.
struct Canvas
{
    Canvas(int w, int h, COLORREF fill = kFill) : width(w), height(h), pixels(w * h, fill) {}
    int width;
    int height;
    std::vector<COLORREF> pixels;

    void Set(int x, int y, COLORREF c)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[y * width + x] = c;
    }
    // Places a w x h block of the picture, from (srcX, srcTop), at (x, y); pixels outside the
    // picture or the canvas are left alone.
    void Place(const Picture& pic, int x, int y, int srcX, int srcTop, int w, int h)
    {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
            {
                const int sx = srcX + i;
                const int sy = srcTop + j;
                if (sx >= 0 && sy >= 0 && sx < pic.width && sy < pic.height)
                    Set(x + i, y + j, pic.Color(sx, sy));
            }
    }
    // Rows drawn as characters: '.' keeps the fill, a hex digit is that palette entry.
    void Draw(int x, int y, const std::vector<std::string>& rows,
              const std::vector<COLORREF>& palette)
    {
        for (size_t j = 0; j < rows.size(); ++j)
            for (size_t i = 0; i < rows[j].size(); ++i)
                if (rows[j][i] != '.')
                    Set(x + int(i), y + int(j),
                        palette[std::stoi(std::string(1, rows[j][i]), nullptr, 16)]);
    }
};

// Compares the whole surface with the canvas exactly; on a difference names the first differing
// pixel and keeps both pictures on disk.
void ExpectSurface(const MemorySurface& surface, const Canvas& expected, const std::string& name);

} // namespace gditest
