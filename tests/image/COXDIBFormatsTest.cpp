// The BMP layouts other tools write: each is read into the one stored form and paints exactly
// what the same picture gives as a plain 24-bit file.

#include "image/COXDIB.h"
#include "tests/image/BitmapFixtures.h"
#include "tests/support/MemorySurface.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace
{

const int kWidth = 5;
const int kHeight = 3;

// Levels that survive 5- and 6-bit channels both ways: narrowed by rounding down, as other
// tools do, and widened again by bit repetition.
const BYTE kLevels[5] = {0, 231, 239, 247, 255};

// The picture, no two pixels alike; tests/image/data/make-fixtures.sh draws the same one.
RGBQUAD PictureColor(int x, int y)
{
    // RGBQUAD holds blue, green, red in that order, so blue follows x, green follows y and red
    // follows (x + y) % 5; x runs 0 to 4 and y 0 to 2, so every index stays inside kLevels.
    return RGBQUAD{kLevels[x], kLevels[y], kLevels[(x + y) % 5], 0}; // blue, green, red
}

// The bits of a packed pixel that carry each channel.
struct Masks
{
    DWORD red, green, blue;
};

// A channel level narrowed to a mask's width, repeated downwards when the mask is wider.
DWORD Narrow(BYTE level, DWORD mask)
{
    // shift counts the clear bits below the mask's lowest set bit and width counts the run of set
    // bits above them; a zero mask leaves both at 0, so it narrows to 0.
    int shift = 0, width = 0;
    while (mask != 0 && (mask & 1) == 0)
        mask >>= 1, ++shift;
    while ((mask & 1) != 0)
        mask >>= 1, ++width;
    DWORD value = 0;
    // Each pass fills the next 8 bits of the field from its top down: a 10-bit field with level
    // 239 gets 239 << 2 = 956, then 239 >> 6 = 3, so 959; a 5-bit field takes only 239 >> 3 = 29.
    for (int filled = 0; filled < width; filled += 8)
    {
        int room = width - filled;
        value |= room >= 8 ? DWORD(level) << (room - 8) : DWORD(level) >> (8 - room);
    }
    // Moves the narrowed value up to where the mask sits in the pixel.
    return value << shift;
}

// Changes from the default file, which is a 40-byte header with 24-bit bottom-up BI_RGB rows and
// nothing between the table and the bits.
struct Layout
{
    DWORD headerSize = 40;
    WORD bitCount = 24;
    DWORD compression = BI_RGB;
    std::vector<DWORD> masks; // bit fields
    bool topDown = false;
    bool paletted = false; // 8 bits through a colour table
    DWORD extraColors = 0; // colour-table entries past 256, unused by the pixels
    // When set, the image size field leaves out the row padding.
    bool unpaddedSize = false;
    // Handed to the builder unchanged as its gap bytes.
    Bytes gap;
    // Moves the header's offset to the bits; -100 puts it inside the colour table.
    LONG offBitsShift = 0;
    BYTE alpha = 0; // the fourth byte of 32-bit pixels
};

// The picture in the given layout, made by the tests' BMP builder.
Bytes Encode(const Layout& l)
{
    BmpFixture f;
    f.headerSize = l.headerSize;
    f.width = kWidth;
    // A negative height marks a top-down file.
    f.height = l.topDown ? -kHeight : kHeight;
    f.bitCount = l.bitCount;
    f.compression = l.compression;
    f.masks = l.masks;
    f.gap = l.gap;
    f.offBitsShift = l.offBitsShift;
    if (l.paletted)
    {
        // Entry i is pixel i's colour, then fillers.
        for (int i = 0; i < kWidth * kHeight; ++i)
            f.colors.push_back(PictureColor(i % kWidth, i / kWidth));
        // Pads the table to 256 entries plus extraColors with a filler no pixel uses; biClrUsed
        // stays 0 for a full 8-bit table unless extra entries push it past 256, as 44 do to 300.
        f.colors.resize(256 + l.extraColors, RGBQUAD{1, 2, 3, 0});
        f.clrUsed = l.extraColors != 0 ? DWORD(f.colors.size()) : 0;
    }
    // Masks used when the layout gives none: 8-8-8 for 32 bits and 5-5-5 for 16, the layout a
    // 16-bit BI_RGB file has.
    Masks masks = {0xFF0000, 0xFF00, 0xFF};
    if (l.bitCount == 16)
        masks = {0x7C00, 0x3E0, 0x1F};
    if (!l.masks.empty())
        masks = {l.masks[0], l.masks[1], l.masks[2]};
    // Row size rounded up to 4 bytes: 5 pixels make 16 bytes at 24 bits (one pad), 12 at 16 bits,
    // 8 at 8 bits and 20 at 32 bits.
    size_t rowBytes = (size_t(kWidth) * l.bitCount + 31) / 32 * 4;
    for (int row = 0; row < kHeight; ++row)
    {
        // A bottom-up file stores the picture's last row first, so file row 0 is y = 2 unless the
        // layout is top-down.
        int y = l.topDown ? row : kHeight - 1 - row;
        Bytes bytes;
        for (int x = 0; x < kWidth; ++x)
        {
            RGBQUAD c = PictureColor(x, y);
            if (l.paletted)
            {
                // Index y * 5 + x is the table entry that holds this pixel's colour.
                bytes.push_back(BYTE(y * kWidth + x));
                continue;
            }
            if (l.bitCount == 24)
            {
                bytes.insert(bytes.end(), {c.rgbBlue, c.rgbGreen, c.rgbRed});
                continue;
            }
            DWORD pixel = Narrow(c.rgbRed, masks.red) | Narrow(c.rgbGreen, masks.green) |
                          Narrow(c.rgbBlue, masks.blue);
            // Alpha lands only in bits no colour mask covers: the whole top byte with 8-8-8, only
            // the top two bits with the 10-bit masks, where 0xC0 sets both.
            if (l.bitCount == 32)
                pixel |= DWORD(l.alpha) << 24 & ~(masks.red | masks.green | masks.blue);
            for (int i = 0; i < l.bitCount / 8; ++i) // little-endian
                bytes.push_back(BYTE(pixel >> (8 * i)));
        }
        // Zero padding up to the row's 4-byte size.
        bytes.resize(rowBytes, 0);
        f.bits.insert(f.bits.end(), bytes.begin(), bytes.end());
    }
    if (l.unpaddedSize)
        f.sizeImage = DWORD(kWidth * 3 * kHeight);
    return BuildBmp(f);
}

Bytes ReadFixture(const std::string& name)
{
    // A file that cannot be opened comes back as no bytes, which then fails the read.
    std::ifstream in(std::string(QUARN_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lends a surface's DC to painting calls and detaches it on destruction, so the handle stays the
// surface's own.
struct AttachedDC
{
    explicit AttachedDC(HDC hdc) { dc.Attach(hdc); }
    ~AttachedDC() { dc.Detach(); }
    CDC dc;
};

// What the DIB paints unscaled, and what twice its size.
std::vector<COLORREF> PaintAll(COXDIB& dib)
{
    std::vector<COLORREF> pixels;
    // The 15 unscaled pixels come first in row order, so index y * 5 + x is pixel (x, y); the 60
    // doubled ones follow.
    for (int scale : {1, 2})
    {
        MemorySurface surface(kWidth * scale, kHeight * scale);
        AttachedDC attached(surface.hdc());
        CRect dest(0, 0, kWidth * scale, kHeight * scale);
        CRect source(0, 0, kWidth, kHeight);
        EXPECT_NE(dib.Paint(&attached.dc, dest, source), 0);
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                pixels.push_back(surface.At(x, y));
    }
    return pixels;
}

} // namespace

TEST(COXDIBFormats, EveryLayoutPaintsAsThePlainFile)
{
    // The plain 24-bit read gives the reference; its unscaled pixels are first checked against the
    // picture itself, so a wrong plain read cannot pass as the expected output.
    COXDIB plain;
    ASSERT_TRUE(ReadBytes(plain, Encode(Layout())));
    const std::vector<COLORREF> expected = PaintAll(plain);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            RGBQUAD c = PictureColor(x, y);
            ASSERT_EQ(expected[size_t(y * kWidth + x)], RGB(c.rgbRed, c.rgbGreen, c.rgbBlue));
        }

    // Encodes the default layout after one change; the lambdas capture nothing, so each converts
    // to the function pointer.
    auto with = [](void (*change)(Layout&))
    {
        Layout l;
        change(l);
        return Encode(l);
    };
    const std::pair<const char*, Bytes> cases[] = {
        {"32-bit bit fields after a 40-byte header",
         with(
             [](Layout& l) {
                 // The 40-byte header is followed by three masks, in the default byte order.
                 l.bitCount = 32, l.compression = BI_BITFIELDS, l.masks = {0xFF0000, 0xFF00, 0xFF};
             })},
        {"32-bit bit fields, version 5, with alpha",
         with(
             [](Layout& l)
             {
                 l.headerSize = 124, l.bitCount = 32, l.compression = BI_BITFIELDS;
                 // A fourth mask covers the alpha byte, 0x80, which must not change what is
                 // painted.
                 l.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, l.alpha = 0x80;
             })},
        {"32-bit bit fields, version 4, red and blue swapped",
         with(
             [](Layout& l)
             {
                 l.headerSize = 108, l.bitCount = 32, l.compression = BI_BITFIELDS;
                 // Red in the low byte, so the masks decide the channel order, not the byte
                 // positions.
                 l.masks = {0xFF, 0xFF00, 0xFF0000};
             })},
        {"32-bit bit fields of 10 bits, 56-byte header",
         with(
             [](Layout& l)
             {
                 l.headerSize = 56, l.bitCount = 32, l.compression = BI_BITFIELDS;
                 // The channels are wider than 8 bits, so the reader has to narrow them; the two
                 // free top bits carry alpha 0xC0.
                 l.masks = {0x3FF00000, 0xFFC00, 0x3FF, 0}, l.alpha = 0xC0;
             })},
        {"32-bit plain, version 5, alpha ignored",
         with([](Layout& l) { l.headerSize = 124, l.bitCount = 32, l.alpha = 0x40; })},
        {"16-bit 5-6-5 after a 40-byte header",
         with(
             [](Layout& l) {
                 l.bitCount = 16, l.compression = BI_BITFIELDS, l.masks = {0xF800, 0x7E0, 0x1F};
             })},
        {"16-bit 5-5-5 bit fields, 52-byte header", with(
                                                        [](Layout& l)
                                                        {
                                                            l.headerSize = 52, l.bitCount = 16,
                                                            l.compression = BI_BITFIELDS;
                                                            l.masks = {0x7C00, 0x3E0, 0x1F};
                                                        })},
        {"16-bit 5-5-5 without masks", with([](Layout& l) { l.bitCount = 16; })},
        {"16-bit 5-5-5, blue high, version 4", with(
                                                   [](Layout& l)
                                                   {
                                                       l.headerSize = 108, l.bitCount = 16,
                                                       l.compression = BI_BITFIELDS;
                                                       l.masks = {0x1F, 0x3E0, 0x7C00};
                                                   })},
        {"top-down 24 bits", with([](Layout& l) { l.topDown = true; })},
        {"top-down 8 bits",
         with([](Layout& l) { l.topDown = true, l.bitCount = 8, l.paletted = true; })},
        {"top-down 5-6-5, version 5", with(
                                          [](Layout& l)
                                          {
                                              l.headerSize = 124, l.topDown = true, l.bitCount = 16,
                                              l.compression = BI_BITFIELDS;
                                              l.masks = {0xF800, 0x7E0, 0x1F, 0};
                                          })},
        {"OS/2 2.x 24 bits", with([](Layout& l) { l.headerSize = 64; })},
        {"OS/2 2.x 8 bits with a gap before the bits",
         with([](Layout& l)
              { l.headerSize = 64, l.bitCount = 8, l.paletted = true, l.gap = Bytes(6, 0xAB); })},
        {"52-byte header, 24 bits", with([](Layout& l) { l.headerSize = 52; })},
        {"56-byte header, 24 bits", with([](Layout& l) { l.headerSize = 56; })},
        {"version 4 with a gap before the bits",
         with([](Layout& l) { l.headerSize = 108, l.gap = Bytes(10, 0xAB); })},
        {"version 5, 8 bits, gap after the colour table",
         with([](Layout& l)
              { l.headerSize = 124, l.bitCount = 8, l.paletted = true, l.gap = Bytes(3, 0xAB); })},
        // An offset inside the colour table cannot be where the bits are.
        {"version 5 with an offset inside the colour table",
         with([](Layout& l)
              { l.headerSize = 124, l.bitCount = 8, l.paletted = true, l.offBitsShift = -100; })},
        {"8 bits with 300 colours",
         with([](Layout& l) { l.bitCount = 8, l.paletted = true, l.extraColors = 44; })},
        {"image size without the row padding", with([](Layout& l) { l.unpaddedSize = true; })},
        {"ImageMagick OS/2", ReadFixture("magick-os2.bmp")},
        {"ImageMagick BMP3", ReadFixture("magick-bmp3.bmp")},
        {"ImageMagick version 5", ReadFixture("magick-v5.bmp")},
        {"ImageMagick version 5 with alpha", ReadFixture("magick-v5-alpha.bmp")},
        {"ImageMagick 5-6-5", ReadFixture("magick-v5-565.bmp")},
        {"ImageMagick 5-5-5", ReadFixture("magick-v5-555.bmp")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        COXDIB dib;
        ASSERT_TRUE(ReadBytes(dib, c.second));
        // The one stored form, whatever the file's.
        BITMAPINFOHEADER bih = StoredHeader(dib);
        // Every layout becomes a 40-byte BI_RGB header with positive height, bottom-up even for
        // top-down files, and the block holds only header, colour table and padded bits, so masks,
        // larger headers and gaps are dropped.
        EXPECT_EQ(bih.biSize, 40u);
        EXPECT_EQ(bih.biCompression, DWORD(BI_RGB));
        EXPECT_EQ(bih.biHeight, kHeight);
        EXPECT_EQ(BlockBytes(dib).size(),
                  40 + 4 * size_t(dib.GetNumColors(BlockBytes(dib).data())) + bih.biSizeImage);
        EXPECT_EQ(PaintAll(dib), expected);
    }
}

// What the bit-field pixels become: plain pixels of 24 bits for 16, of 32 bits with a zero
// fourth byte for 32, as the rest of the system knows them.
TEST(COXDIBFormats, BitFieldPixelsAreStoredPlain)
{
    struct Case
    {
        const char* name;
        WORD bitCount;
        std::vector<DWORD> masks;
        WORD storedBitCount;
        Bytes pixel; // stored bytes of the bottom-left pixel
    };
    // Bottom-left is pixel (0, 2): blue 0, green 239, red 239.
    const Case cases[] = {
        {"5-6-5", 16, {0xF800, 0x7E0, 0x1F}, 24, {0, 239, 239}},
        {"8-8-8 with alpha", 32, {0xFF0000, 0xFF00, 0xFF}, 32, {0, 239, 239, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Layout l;
        // Every case sets alpha 0x99; only the 32-bit layout carries it, and the stored fourth
        // byte must still come out 0.
        l.bitCount = c.bitCount, l.compression = BI_BITFIELDS, l.masks = c.masks, l.alpha = 0x99;
        COXDIB dib;
        ASSERT_TRUE(ReadBytes(dib, Encode(l)));
        BITMAPINFOHEADER bih = StoredHeader(dib);
        EXPECT_EQ(bih.biBitCount, c.storedBitCount);
        // 24 bits: (120 + 31) / 32 * 4 = 16 bytes a row, 48 in all; 32 bits: 20 a row, 60 in all.
        DWORD rowBytes = (kWidth * c.storedBitCount + 31) / 32 * 4;
        EXPECT_EQ(bih.biSizeImage, rowBytes * kHeight);
        Bytes block = BlockBytes(dib);
        // The pixels must start right after the 40-byte header, with no masks or colour table in
        // between.
        EXPECT_EQ(Bytes(block.begin() + 40, block.begin() + 40 + ptrdiff_t(c.pixel.size())),
                  c.pixel);
        if (c.storedBitCount == 24)
        {
            // Byte 15 of the first stored row follows its five 3-byte pixels, so it is padding.
            EXPECT_EQ(block[40 + kWidth * 3], 0) << "row padding";
        }
        // Direct-colour pixels get no palette.
        EXPECT_EQ(dib.GetPalette(), nullptr);
    }
}
