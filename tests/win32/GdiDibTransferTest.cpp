// Pixel-exact tests of SetDIBitsToDevice and StretchDIBits: every bit depth, source rectangles
// and bands, clipping, stretching and mirroring, RLE escapes and damaged RLE streams.
#include "GdiTestPictures.h"

#include <functional>

using namespace gditest;

namespace
{

// Gives the palette index for pixel (x, y). The product term makes the step between neighbouring
// rows vary along the row, so rows are not shifted copies of each other and a row or column taken
// from the wrong place shows. For (2, 3): 6 + 15 + 3 = 24.
int IndexPattern(int x, int y)
{
    return x * 3 + y * 5 + (x * y) / 2;
}

// Builds a width x height picture over the first colors entries of kColors16, so colors must not
// exceed that table's size. Fewer colours let a case test a short colour table.
Picture PatternPicture(int width, int height, size_t colors)
{
    std::vector<COLORREF> palette(kColors16.begin(), kColors16.begin() + colors);
    return MakePicture(width, height, palette, IndexPattern);
}

// Calls one transfer 1:1 with a source rectangle given from the top of the picture, as a
// person reads it; both transfers take their source y from the bottom row, even for top-down
// DIBs.
enum class Call
{
    SetDIBits,
    Stretch,
};

// Draws a w x h source rectangle at (xDest, yDest) with no scaling and returns what the chosen
// call returns. SetDIBitsToDevice gets the whole picture as one band: start scan 0, height lines.
int DrawUnscaled(Call call, HDC hdc, Dib& dib, int xDest, int yDest, int xSrc, int srcTop, int w,
                 int h)
{
    const int height = std::abs(dib.header().biHeight);
    // With height 5, srcTop 1 and h 2, ySrc is 2. That selects rows 2 and 3 counted from the
    // bottom, which are rows 2 and 1 counted from the top.
    const int ySrc = height - srcTop - h;
    if (call == Call::SetDIBits)
        return SetDIBitsToDevice(hdc, xDest, yDest, w, h, xSrc, ySrc, 0, height, dib.bits.data(),
                                 dib.bmi(), DIB_RGB_COLORS);
    // COLORONCOLOR makes each destination pixel take one source pixel's colour, so a 1:1 copy has
    // to match exactly.
    SetStretchBltMode(hdc, COLORONCOLOR);
    return StretchDIBits(hdc, xDest, yDest, w, h, xSrc, ySrc, w, h, dib.bits.data(), dib.bmi(),
                         DIB_RGB_COLORS, SRCCOPY);
}

// Labels traces and surface names so a failure shows which call produced it.
const char* Name(Call call)
{
    return call == Call::SetDIBits ? "SetDIBitsToDevice" : "StretchDIBits";
}

} // namespace

TEST(GdiDibTransfer, EveryBitDepthIsCopiedPixelForPixel)
{
    // bits and topDown pick the encoding, and colorsUsed is passed to EncodeDib. paletteSize is
    // how many kColors16 entries the picture draws from, so {4, 5, 5} is a 4-bit picture with a
    // five-entry table.
    struct Case
    {
        int bits;
        UINT colorsUsed;
        size_t paletteSize;
        bool topDown;
    };
    const Case cases[] = {
        {1, 0, 2, false},   {1, 0, 2, true},   {4, 0, 16, false},  {4, 5, 5, false},
        {4, 0, 16, true},   {8, 0, 16, false}, {8, 16, 16, false}, {8, 0, 16, true},
        {16, 0, 16, false}, {16, 0, 16, true}, {24, 0, 16, false}, {24, 0, 16, true},
        {32, 0, 16, false}, {32, 0, 16, true},
    };
    // 7 pixels wide so that every depth but 32 bits pads its rows.
    for (const Case& c : cases)
    {
        for (Call call : {Call::SetDIBits, Call::Stretch})
        {
            const std::string name = std::string(Name(call)) + "-" + std::to_string(c.bits) +
                                     "bit-clr" + std::to_string(c.colorsUsed) +
                                     (c.topDown ? "-topdown" : "-bottomup");
            SCOPED_TRACE(name);
            const Picture pic = PatternPicture(7, 5, c.paletteSize);
            Dib dib = EncodeDib(pic, c.bits, c.topDown, c.colorsUsed);
            MemorySurface surface(11, 8);
            // For a whole-picture copy, both calls report 5, the picture's height.
            EXPECT_EQ(5, DrawUnscaled(call, surface.hdc(), dib, 2, 1, 0, 0, 7, 5));
            Canvas expected(11, 8);
            // The expected canvas holds the 7x5 picture at (2, 1) and keeps the rest of the 11x8
            // surface blank, so a write outside the rectangle fails too.
            expected.Place(pic, 2, 1, 0, 0, 7, 5);
            ExpectSurface(surface, expected, name);
        }
    }
}

TEST(GdiDibTransfer, SetDIBitsToDeviceTakesSourceRectanglesAndBandsFromTheBottom)
{
    // A 7x5 picture; rows are named here from the top, as they are seen. The source rectangle's
    // top row in the band is startScan + lines - ySrc - h, whatever the picture's orientation.
    struct Case
    {
        const char* name;
        bool topDown;
        // These are passed straight to SetDIBitsToDevice, and ySrc counts from the picture's
        // bottom row.
        int xDest, yDest, w, h, xSrc, ySrc;
        UINT startScan, lines;
        int srcTop;           // picture row drawn at yDest
        int bandTop, bandEnd; // picture rows present in the band
        // The value SetDIBitsToDevice must return.
        int result;
    };
    // In "band and rectangle" the band holds bottom rows 2 and 3, which are picture rows 2 and 1
    // (bandTop 1, bandEnd 3). The formula gives 2 + 2 - 1 - 3 = 0, the band's first row, picture
    // row 1. So srcTop is 1, and the rectangle's third row, picture row 3, lies outside the band
    // and is not drawn.
    const Case cases[] = {
        {"whole picture", false, 1, 1, 7, 5, 0, 0, 0, 5, 0, 0, 5, 5},
        // Rows above the rectangle are dropped from the count.
        {"inner rectangle", false, 1, 1, 3, 2, 2, 1, 0, 5, 2, 0, 5, 3},
        {"rectangle at the top", false, 0, 0, 4, 2, 3, 3, 0, 5, 0, 0, 5, 5},
        {"bottom band", false, 1, 1, 7, 5, 0, 0, 0, 2, 0, 3, 5, 2},
        {"top band", false, 1, 1, 7, 5, 0, 0, 2, 3, 0, 0, 3, 3},
        {"band cut by the picture's top", false, 1, 1, 7, 5, 0, 0, 3, 10, 0, 0, 2, 2},
        {"band and rectangle", false, 2, 2, 4, 3, 1, 1, 2, 2, 1, 1, 3, 2},
        {"top-down inner rectangle", true, 1, 1, 3, 2, 2, 1, 0, 5, 2, 0, 5, 5},
        {"top-down band", true, 1, 1, 7, 5, 0, 0, 2, 2, 1, 2, 4, 2},
        // A top-down band is not cut to the picture: its count shifts the rectangle down.
        {"top-down band past the picture", true, 1, 1, 7, 5, 0, 0, 0, 9, 4, 0, 5, 9},
    };
    const Picture pic = PatternPicture(7, 5, 16);
    // This is the byte count of one row of the 7-pixel picture at 8 bits. It must match the depth
    // EncodeDib is given below.
    const size_t stride = Stride(7, 8);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Encoded per case because the orientation changes between cases.
        Dib dib = EncodeDib(pic, 8, c.topDown);
        // The caller's buffer holds only the band's rows; anything read past it is a fault.
        const size_t rows = std::min<size_t>(c.lines, 5 - c.startScan);
        std::vector<uint8_t> band(dib.bits.begin() + c.startScan * stride,
                                  dib.bits.begin() + (c.startScan + rows) * stride);
        MemorySurface surface(10, 8);
        EXPECT_EQ(c.result,
                  SetDIBitsToDevice(surface.hdc(), c.xDest, c.yDest, c.w, c.h, c.xSrc, c.ySrc,
                                    c.startScan, c.lines, band.data(), dib.bmi(), DIB_RGB_COLORS));
        Canvas expected(10, 8);
        // Only rectangle rows that lie inside the band are expected; the other rows keep the blank
        // canvas.
        for (int j = 0; j < c.h; ++j)
            if (c.srcTop + j >= c.bandTop && c.srcTop + j < c.bandEnd)
                expected.Place(pic, c.xDest, c.yDest + j, c.xSrc, c.srcTop + j, c.w, 1);
        ExpectSurface(surface, expected, std::string("band-") + c.name);
    }
}

TEST(GdiDibTransfer, UnscaledTransfersClipToTheSurfaceAndTheSource)
{
    struct Case
    {
        const char* name;
        // srcTop counts from the picture's top; DrawUnscaled turns it into the bottom-based ySrc.
        int xDest, yDest, xSrc, srcTop, w, h;
    };
    // In "source above the picture" the rectangle starts two rows above the top: ySrc = 5 + 2 - 4
    // = 3, asking for rows 3 to 6 from the bottom. Only rows 3 and 4 exist, and they land at
    // destination rows 3 and 4.
    const Case cases[] = {
        {"left edge", -3, 1, 0, 0, 7, 5},
        {"top edge", 1, -2, 0, 0, 7, 5},
        {"right edge", 6, 1, 0, 0, 7, 5},
        {"bottom edge", 1, 6, 0, 0, 7, 5},
        {"top left corner", -2, -3, 0, 0, 7, 5},
        {"bottom right corner", 8, 6, 0, 0, 7, 5},
        {"off the surface", 20, 3, 0, 0, 7, 5},
        {"off the surface above", 2, -9, 0, 0, 7, 5},
        {"source left of the picture", 1, 1, -2, 0, 5, 5},
        {"source right of the picture", 1, 1, 4, 0, 6, 5},
        {"source above the picture", 1, 1, 0, -2, 7, 4},
        {"source below the picture", 1, 1, 0, 3, 7, 4},
    };
    const Picture pic = PatternPicture(7, 5, 16);
    for (bool topDown : {false, true})
    {
        // One encoding serves every case and both calls; only the orientation changes between
        // passes.
        Dib dib = EncodeDib(pic, 24, topDown);
        for (const Case& c : cases)
        {
            for (Call call : {Call::SetDIBits, Call::Stretch})
            {
                const std::string name =
                    std::string(Name(call)) + "-" + c.name + (topDown ? "-topdown" : "-bottomup");
                SCOPED_TRACE(name);
                MemorySurface surface(10, 8);
                // The return value is not checked here; only the pixels are compared.
                DrawUnscaled(call, surface.hdc(), dib, c.xDest, c.yDest, c.xSrc, c.srcTop, c.w,
                             c.h);
                Canvas expected(10, 8);
                // Place gets the same arguments as the draw. The expected image therefore relies
                // on Place clipping to the 10x8 canvas and to the picture the same way both calls
                // must.
                expected.Place(pic, c.xDest, c.yDest, c.xSrc, c.srcTop, c.w, c.h);
                ExpectSurface(surface, expected, name);
            }
        }
    }
}

TEST(GdiDibTransfer, StretchDIBitsStretchesShrinksAndMirrors)
{
    // Source rectangles are bottom-up: ySrc counts from the picture's bottom row. A negative
    // extent runs back from its position, which it includes.
    using Map = std::function<std::pair<int, int>(int i, int j)>;
    struct Case
    {
        const char* name;
        int xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight;
        int left, top, width, height; // the destination area, and where its pixels come from
        Map source;
    };
    // In "mirrored upside down", yDest 5 with height -5 covers rows 5 down to 1, so the area's top
    // is 1. Row j shows picture row 4 - j, so the top row gets the bottom one.
    const Case cases[] = {
        {"up 2x", 0, 0, 14, 10, 0, 0, 7, 5, 0, 0, 14, 10,
         [](int i, int j) { return std::make_pair(i / 2, j / 2); }},
        {"up 3x across", 1, 2, 15, 5, 0, 0, 5, 5, 1, 2, 15, 5,
         [](int i, int j) { return std::make_pair(i / 3, j); }},
        {"up 2x cut at the left and top", -3, -1, 14, 10, 0, 0, 7, 5, -3, -1, 14, 10,
         [](int i, int j) { return std::make_pair(i / 2, j / 2); }},
        {"inner rectangle up 2x", 2, 2, 6, 4, 1, 2, 3, 2, 2, 2, 6, 4,
         [](int i, int j) { return std::make_pair(1 + i / 2, 1 + j / 2); }},
        {"mirrored across", 7, 1, -7, 5, 0, 0, 7, 5, 1, 1, 7, 5,
         [](int i, int j) { return std::make_pair(6 - i, j); }},
        {"mirrored upside down", 1, 5, 7, -5, 0, 0, 7, 5, 1, 1, 7, 5,
         [](int i, int j) { return std::make_pair(i, 4 - j); }},
        {"mirrored both ways up 2x", 13, 9, -14, -10, 0, 0, 7, 5, 0, 0, 14, 10,
         [](int i, int j) { return std::make_pair(6 - i / 2, 4 - j / 2); }},
        {"source mirrored across", 1, 1, 7, 5, 6, 0, -7, 5, 1, 1, 7, 5,
         [](int i, int j) { return std::make_pair(6 - i, j); }},
        {"source mirrored upside down", 1, 1, 7, 5, 0, 4, 7, -5, 1, 1, 7, 5,
         [](int i, int j) { return std::make_pair(i, 4 - j); }},
        {"source and destination mirrored", 7, 1, -7, 5, 6, 0, -7, 5, 1, 1, 7, 5,
         [](int i, int j) { return std::make_pair(i, j); }},
    };
    const Picture pic = PatternPicture(7, 5, 16);
    // Every case runs on both an indexed and a direct-colour encoding.
    for (int bits : {4, 24})
    {
        Dib dib = EncodeDib(pic, bits, false);
        for (const Case& c : cases)
        {
            const std::string name = std::string("stretch-") + c.name + "-" + std::to_string(bits);
            SCOPED_TRACE(name);
            MemorySurface surface(16, 12);
            // COLORONCOLOR makes each destination pixel one source pixel's colour, so Map can name
            // that pixel exactly.
            SetStretchBltMode(surface.hdc(), COLORONCOLOR);
            EXPECT_EQ(5, // the picture's height, whatever the rectangle
                      StretchDIBits(surface.hdc(), c.xDest, c.yDest, c.destWidth, c.destHeight,
                                    c.xSrc, c.ySrc, c.srcWidth, c.srcHeight, dib.bits.data(),
                                    dib.bmi(), DIB_RGB_COLORS, SRCCOPY));
            Canvas expected(16, 12);
            // Every pixel of the destination area is set from Map; pixels outside the area stay
            // blank.
            for (int j = 0; j < c.height; ++j)
                for (int i = 0; i < c.width; ++i)
                {
                    const auto [sx, sy] = c.source(i, j);
                    expected.Set(c.left + i, c.top + j, pic.Color(sx, sy));
                }
            ExpectSurface(surface, expected, name);
        }
    }
}

TEST(GdiDibTransfer, StretchDIBitsShrinksByWholeFactors)
{
    // Each 2x2 (or 3x1) block is one colour, so whichever pixel of a block is sampled is right.
    struct Case
    {
        const char* name;
        int blockW, blockH, destWidth, destHeight;
    };
    const Case cases[] = {{"down 2x", 2, 2, 4, 3}, {"down 3x across", 3, 1, 4, 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // For "down 2x" the picture is 8x6 and shrinks to 4x3 at (1, 1).
        const int w = c.destWidth * c.blockW;
        const int h = c.destHeight * c.blockH;
        const Picture pic =
            MakePicture(w, h, kColors16,
                        [&](int x, int y) { return IndexPattern(x / c.blockW, y / c.blockH); });
        Dib dib = EncodeDib(pic, 8, false);
        MemorySurface surface(8, 8);
        SetStretchBltMode(surface.hdc(), COLORONCOLOR);
        // The return is the picture's height, which is 6 in both cases.
        EXPECT_EQ(h, StretchDIBits(surface.hdc(), 1, 1, c.destWidth, c.destHeight, 0, 0, w, h,
                                   dib.bits.data(), dib.bmi(), DIB_RGB_COLORS, SRCCOPY));
        Canvas expected(8, 8);
        for (int j = 0; j < c.destHeight; ++j)
            for (int i = 0; i < c.destWidth; ++i)
                expected.Set(1 + i, 1 + j, pic.Color(i * c.blockW, j * c.blockH));
        ExpectSurface(surface, expected, c.name);
    }
}

namespace
{

struct RleCase
{
    const char* name;
    // Selects RLE4 encoding; otherwise the stream is RLE8.
    bool rle4;
    int width, height;
    // The raw RLE bytes handed to MakeRleDib. The first row they fill is the picture's bottom row.
    std::vector<uint8_t> stream;
    std::vector<std::string> rows; // from the top; '.' is a pixel the stream leaves alone
};

// Draws the stream 1:1 at (1, 1) and checks every pixel of the surface. When onlyAround is
// set, only the frame around the picture is checked.
void CheckRle(const RleCase& c, Call call, bool onlyAround = false)
{
    const std::string name = std::string("rle-") + Name(call) + "-" + c.name;
    SCOPED_TRACE(name);
    Dib dib = MakeRleDib(c.width, c.height, c.rle4, kColors16, c.stream);
    // The surface is two pixels larger, so a one-pixel frame surrounds the picture drawn at (1,
    // 1). Any pixel the decoder writes outside the picture lands in that frame.
    MemorySurface surface(c.width + 2, c.height + 2);
    DrawUnscaled(call, surface.hdc(), dib, 1, 1, 0, 0, c.width, c.height);
    Canvas expected(c.width + 2, c.height + 2);
    if (onlyAround)
    {
        // Copies the surface's own pixels into the picture area, so only the frame can disagree
        // with the blank canvas.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                expected.Set(1 + x, 1 + y, surface.At(1 + x, 1 + y));
    }
    else
        expected.Draw(1, 1, c.rows, kColors16);
    // Compares every pixel of the surface, frame included.
    ExpectSurface(surface, expected, name);
}

} // namespace

TEST(GdiDibTransfer, RleStreamsDecodeEveryEscape)
{
    // A stream's first row is the picture's bottom, so each case lists its rows in reverse. In the
    // first case, the absolute run 00 03 02 03 04 has an odd count and is followed by a pad byte.
    // The delta 00 02 03 01 then moves from x 2 to x 5 one row up, where 01 06 draws the 6.
    const std::vector<RleCase> cases = {
        {"rle8 runs, absolute, delta, end of line and of bitmap",
         false,
         6,
         4,
         {0x03, 0x01, 0x00, 0x03, 0x02, 0x03, 0x04, 0x00, 0x00, 0x00, // row 0: run, absolute
          0x02, 0x05, 0x00, 0x02, 0x03, 0x01,                         // row 1: run, delta
          0x01, 0x06, 0x00, 0x00,                                     // row 2 at x 5
          0x00, 0x01},                                                // row 3 untouched
         {"......", ".....6", "55....", "111234"}},
        {"rle8 absolute run of even length",
         false,
         4,
         1,
         {0x00, 0x04, 0x07, 0x08, 0x09, 0x0A, 0x00, 0x01},
         {"789A"}},
        {"rle4 runs alternate nibbles, absolute runs pad to words",
         true,
         6,
         4,
         {0x05, 0x12, 0x00, 0x00,                               // row 0: 1 2 1 2 1
          0x00, 0x05, 0x34, 0x56, 0x70, 0x00, 0x01, 0x80, 0x00, // row 1: absolute 5 + pad
          0x00,                                                 //        end of line
          0x00, 0x02, 0x02, 0x00, 0x02, 0x9A, 0x00, 0x00,       // row 2: delta, run
          0x00, 0x03, 0xBC, 0xD0, 0x00, 0x01},                  // row 3: absolute 3
         {"BCD...", "..9A..", "345678", "12121."}},
    };
    // Each stream is decoded through both calls.
    for (const RleCase& c : cases)
        for (Call call : {Call::SetDIBits, Call::Stretch})
            CheckRle(c, call);
}

TEST(GdiDibTransfer, ScaledOrMirroredRleGivesSkippedPixelsTheFirstColour)
{
    // The 4x3 picture, from the top: "....", ".3..", "12..". Drawn 1:1 the skipped pixels keep
    // the destination (see above); scaled or mirrored, they take colour 0, here not black.
    const std::vector<COLORREF> palette = {kColors16[6], kColors16[1], kColors16[2], kColors16[3]};
    // 01 01 and 01 02 draw 1 and 2 on the bottom row, and 00 00 ends that row. The delta 00 02 01
    // 00 moves one column right, 01 03 draws the 3, and 00 01 ends the bitmap.
    Dib dib = MakeRleDib(
        4, 3, false, palette,
        {0x01, 0x01, 0x01, 0x02, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0x01, 0x03, 0x00, 0x01});
    struct Case
    {
        const char* name;
        int xDest, yDest, destWidth, destHeight;
        std::vector<std::string> rows; // at (1, 1)
    };
    // In "up 2x" each source pixel becomes a 2x2 block, and the skipped ones become blocks of 0.
    // In "mirrored across", xDest 4 with width -4 covers columns 4 down to 1, so the bottom row
    // reads 0021.
    const Case cases[] = {
        {"up 2x",
         1,
         1,
         8,
         6,
         {"00000000", "00000000", "00330000", "00330000", "11220000", "11220000"}},
        {"up 2x down only", 1, 1, 4, 6, {"0000", "0000", "0300", "0300", "1200", "1200"}},
        {"mirrored across", 4, 1, -4, 3, {"0000", "0030", "0021"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MemorySurface surface(10, 8);
        SetStretchBltMode(surface.hdc(), COLORONCOLOR);
        // 3 is the picture's height.
        EXPECT_EQ(3, StretchDIBits(surface.hdc(), c.xDest, c.yDest, c.destWidth, c.destHeight, 0, 0,
                                   4, 3, dib.bits.data(), dib.bmi(), DIB_RGB_COLORS, SRCCOPY));
        Canvas expected(10, 8);
        expected.Draw(1, 1, c.rows, palette);
        ExpectSurface(surface, expected, std::string("rle-scaled-") + c.name);
    }
}

TEST(GdiDibTransfer, ColorOnColorPicksTheNearestSourcePixel)
{
    // Source index shown by each destination pixel, from the picture's top and left; measured
    // on Win32. Rows and columns round differently when shrinking.
    struct Case
    {
        // src and dst are the picture's and the surface's lengths along the tested axis. rows and
        // cols give, for each destination pixel, the source index it shows.
        int src, dst;
        std::vector<int> rows, cols;
    };
    // Shrinking 3 to 2 picks rows 0 and 2 but columns 1 and 2.
    const Case cases[] = {
        {7, 5, {0, 1, 3, 4, 6}, {0, 2, 3, 5, 6}},
        {5, 7, {0, 1, 1, 2, 3, 3, 4}, {0, 1, 1, 2, 3, 3, 4}},
        {10, 4, {0, 3, 5, 8}, {2, 4, 7, 9}},
        {4, 10, {0, 0, 0, 1, 1, 2, 2, 2, 3, 3}, {0, 0, 0, 1, 1, 2, 2, 2, 3, 3}},
        {3, 2, {0, 2}, {1, 2}},
        {2, 3, {0, 0, 1}, {0, 0, 1}},
        {9, 4, {0, 2, 5, 7}, {1, 4, 6, 8}},
        {4, 9, {0, 0, 1, 1, 1, 2, 2, 3, 3}, {0, 0, 1, 1, 1, 2, 2, 3, 3}},
    };
    for (const Case& c : cases)
    {
        for (bool vertical : {true, false})
        {
            const std::string name = std::to_string(c.src) + "->" + std::to_string(c.dst) +
                                     (vertical ? "-rows" : "-columns");
            SCOPED_TRACE(name);
            // A one-pixel-wide (or high) 32-bit picture whose pixel k has the colour k.
            const int w = vertical ? 1 : c.src;
            const int h = vertical ? c.src : 1;
            const Picture pic = MakePicture(w, h, kColors16, [&](int x, int y) { return x + y; });
            Dib dib = EncodeDib(pic, 32, false);
            // The surface is exactly dst pixels long along the axis, and the call stretches the
            // picture onto all of it.
            MemorySurface surface(vertical ? 1 : c.dst, vertical ? c.dst : 1);
            SetStretchBltMode(surface.hdc(), COLORONCOLOR);
            // The return value is not checked; only the picked colours are.
            StretchDIBits(surface.hdc(), 0, 0, surface.width(), surface.height(), 0, 0, w, h,
                          dib.bits.data(), dib.bmi(), DIB_RGB_COLORS, SRCCOPY);
            const std::vector<int>& picks = vertical ? c.rows : c.cols;
            for (int i = 0; i < c.dst; ++i)
                EXPECT_EQ(kColors16[picks[i]], vertical ? surface.At(0, i) : surface.At(i, 0))
                    << "destination pixel " << i;
        }
    }
}

TEST(GdiDibTransfer, DamagedRleStreamsStayInsideTheirData)
{
    // Every stream is read from a buffer of exactly biSizeImage bytes.
    const std::vector<RleCase> cases = {
        {"run past the row end",
         false,
         4,
         2,
         {0x06, 0x01, 0x00, 0x00, 0x02, 0x02, 0x00, 0x01},
         {"22..", "1111"}},
        {"absolute run past the row end",
         false,
         4,
         2,
         {0x00, 0x06, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x00, 0x00, 0x01, 0x07},
         {"7...", "1234"}},
        {"rle4 run past the row end", true, 3, 1, {0x09, 0x12, 0x00, 0x01}, {"121"}},
        {"delta past the image",
         false,
         4,
         2,
         {0x02, 0x01, 0x00, 0x02, 0x00, 0x05, 0x03, 0x02},
         {"....", "11.."}},
        {"delta past the row end",
         false,
         4,
         2,
         {0x01, 0x01, 0x00, 0x02, 0x09, 0x00, 0x01, 0x02, 0x00, 0x00, 0x01, 0x03},
         {"3...", "1..."}},
        {"end of line past the last row",
         false,
         4,
         2,
         {0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02},
         {"....", "1..."}},
        {"ending inside an escape", false, 4, 2, {0x02, 0x01, 0x00}, {"....", "11.."}},
        {"ending inside a delta", false, 4, 2, {0x02, 0x01, 0x00, 0x02, 0x01}, {"....", "11.."}},
        {"ending inside an absolute run",
         false,
         4,
         2,
         {0x01, 0x05, 0x00, 0x04, 0x01, 0x02},
         {"....", "512."}},
        {"rle4 ending inside an absolute run", true, 4, 2, {0x00, 0x05, 0x12}, {"....", "12.."}},
        {"ending without end of bitmap", false, 4, 2, {0x02, 0x03}, {"....", "33.."}},
        {"odd length", false, 4, 2, {0x01}, {"....", "...."}},
        {"no data", false, 4, 2, {}, {"....", "...."}},
    };
    // Outside Windows the decoder must stay within both the stream and the row. In "run past the
    // row end", the run of 6 draws only the 4 pixels of its row and nothing wraps. In "ending
    // inside an absolute run", the run of 4 has 2 bytes left, and those are drawn as 1 and 2 after
    // the 5.
    for (const RleCase& c : cases)
        for (Call call : {Call::SetDIBits, Call::Stretch})
        {
#ifdef _WIN32
            // Windows may refuse a damaged stream as a whole; only the frame is certain.
            CheckRle(c, call, true);
#else
            // Here every listed pixel must match exactly, the untouched '.' pixels included.
            CheckRle(c, call);
#endif
        }
}

TEST(GdiDibTransfer, InvalidHeadersAreRefusedBeforeAnyPixelChanges)
{
    struct Case
    {
        const char* name;
        // Turns an otherwise valid 8-bit 4x2 DIB into one with a bad header field or pair of
        // fields.
        std::function<void(Dib&)> damage;
    };
    // "RLE8 at 4 bits" and "top-down RLE8" pair RLE8 with a depth or an orientation it cannot
    // have.
    const std::vector<Case> cases = {
        {"zero width", [](Dib& d) { d.header().biWidth = 0; }},
        {"negative width", [](Dib& d) { d.header().biWidth = -4; }},
        {"zero height", [](Dib& d) { d.header().biHeight = 0; }},
        {"2 bits", [](Dib& d) { d.header().biBitCount = 2; }},
        {"64 bits", [](Dib& d) { d.header().biBitCount = 64; }},
        {"RLE8 at 4 bits",
         [](Dib& d)
         {
             d.header().biCompression = BI_RLE8;
             d.header().biBitCount = 4;
         }},
        {"top-down RLE8",
         [](Dib& d)
         {
             d.header().biCompression = BI_RLE8;
             d.header().biHeight = -2;
         }},
        {"unknown compression", [](Dib& d) { d.header().biCompression = 9; }},
        {"header size 20", [](Dib& d) { d.header().biSize = 20; }},
#ifndef _WIN32
        // Our subset draws no colour masks, and refuses images whose size overflows.
        {"BI_BITFIELDS", [](Dib& d) { d.header().biCompression = BI_BITFIELDS; }},
        {"size past 32 bits",
         [](Dib& d)
         {
             // 0x10000 by 0x10000 is 2^32 pixels, more than 32 bits can count even at one byte
             // each.
             d.header().biWidth = 0x10000;
             d.header().biHeight = 0x10000;
         }},
        {"height of INT_MIN", [](Dib& d) { d.header().biHeight = INT32_MIN; }},
#endif
    };
    const Picture pic = PatternPicture(4, 2, 16);
    for (const Case& c : cases)
    {
        for (Call call : {Call::SetDIBits, Call::Stretch})
        {
            const std::string name = std::string("invalid-") + Name(call) + "-" + c.name;
            SCOPED_TRACE(name);
            // Encoded anew for each call, because damage changes the DIB in place.
            Dib dib = EncodeDib(pic, 8, false);
            c.damage(dib);
            MemorySurface surface(6, 4);
            const int result =
                call == Call::SetDIBits
                    ? SetDIBitsToDevice(surface.hdc(), 0, 0, 4, 2, 0, 0, 0, 2, dib.bits.data(),
                                        dib.bmi(), DIB_RGB_COLORS)
                    : StretchDIBits(surface.hdc(), 0, 0, 4, 2, 0, 0, 4, 2, dib.bits.data(),
                                    dib.bmi(), DIB_RGB_COLORS, SRCCOPY);
            EXPECT_EQ(0, result);
            // A refused call must leave the surface equal to a blank canvas.
            ExpectSurface(surface, Canvas(6, 4), name);
        }
    }
}

TEST(GdiDibTransfer, InvalidArgumentsDrawNothing)
{
    const Picture pic = PatternPicture(4, 2, 16);
    Dib dib = EncodeDib(pic, 8, false);
    MemorySurface surface(6, 4);
    HDC hdc = surface.hdc();
    // Each call is invalid in a single argument, and the one surface check at the end shows that
    // none of them drew.
    EXPECT_EQ(0,
              SetDIBitsToDevice(hdc, 0, 0, 4, 2, 0, 0, 0, 2, nullptr, dib.bmi(), DIB_RGB_COLORS));
    // startScan 2 equals the picture's height of 2, so none of the given scan lines exist.
    EXPECT_EQ(0, SetDIBitsToDevice(hdc, 0, 0, 4, 2, 0, 0, 2, 2, dib.bits.data(), dib.bmi(),
                                   DIB_RGB_COLORS))
        << "first scan line past the picture";
    EXPECT_EQ(0, SetDIBitsToDevice(hdc, 0, 0, 4, 2, 0, 0, 0, 0, dib.bits.data(), dib.bmi(),
                                   DIB_RGB_COLORS))
        << "no scan lines";
    // 7 is neither DIB_RGB_COLORS nor DIB_PAL_COLORS.
    EXPECT_EQ(0, StretchDIBits(hdc, 0, 0, 4, 2, 0, 0, 4, 2, dib.bits.data(), dib.bmi(), 7, SRCCOPY))
        << "unknown colour use";
    // A null device context.
    EXPECT_EQ(0, StretchDIBits(nullptr, 0, 0, 4, 2, 0, 0, 4, 2, dib.bits.data(), dib.bmi(),
                               DIB_RGB_COLORS, SRCCOPY));
    ExpectSurface(surface, Canvas(6, 4), "invalid-arguments");
}

TEST(GdiDibTransfer, PaletteIndexedColourTablesUseTheSelectedPalette)
{
    // Version 0x300, with entry 0 red.
    LOGPALETTE lp{0x300, 1, {{0xFF, 0x00, 0x00, 0}}};
    // LOGPALETTE declares room for one entry, so storage adds one more PALETTEENTRY for green at
    // index 1.
    std::vector<uint8_t> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY));
    auto* pal = reinterpret_cast<LOGPALETTE*>(storage.data());
    *pal = lp;
    pal->palNumEntries = 2;
    pal->palPalEntry[1] = {0x00, 0xFF, 0x00, 0};
    HPALETTE hpal = CreatePalette(pal);
    ASSERT_NE(nullptr, hpal);

    // An 8-bit picture 2x1 whose colour table holds palette indices 1 and 0.
    Dib dib = MakeHeader(2, 1, 8, BI_RGB, 2, sizeof(WORD));
    // Under DIB_PAL_COLORS the table holds palette indices. Table entry 0 names palette entry 1
    // (green), and table entry 1 names entry 0 (red).
    const WORD table[2] = {1, 0};
    std::memcpy(dib.colorTable(), table, sizeof table);
    // Pixels 0 and 1 use table entries 0 and 1, and the two trailing bytes pad the row to four
    // bytes.
    dib.bits = {0, 1, 0, 0};

    MemorySurface surface(2, 1);
    // DIB_PAL_COLORS resolves indices through the device context's palette, so the palette is
    // selected before the call.
    HPALETTE old = SelectPalette(surface.hdc(), hpal, FALSE);
    EXPECT_EQ(1, SetDIBitsToDevice(surface.hdc(), 0, 0, 2, 1, 0, 0, 0, 1, dib.bits.data(),
                                   dib.bmi(), DIB_PAL_COLORS));
    EXPECT_EQ(RGB(0x00, 0xFF, 0x00), surface.At(0, 0));
    EXPECT_EQ(RGB(0xFF, 0x00, 0x00), surface.At(1, 0));
    // Restores the old palette so that hpal is no longer selected when it is deleted.
    SelectPalette(surface.hdc(), old, TRUE);
    EXPECT_TRUE(DeleteObject(hpal));
}

TEST(GdiDibTransfer, CoreHeadersUseTripleColourTables)
{
    // A 12-byte header, then RGBTRIPLE entries: a 4-bit picture 3x1 with indices 2 1 0.
    std::vector<uint32_t> info((sizeof(BITMAPCOREHEADER) + 16 * sizeof(RGBTRIPLE) + 3) / 4);
    auto* core = reinterpret_cast<BITMAPCOREHEADER*>(info.data());
    *core = {sizeof(BITMAPCOREHEADER), 3, 1, 1, 4};
    auto* table = reinterpret_cast<RGBTRIPLE*>(core + 1);
    // RGBTRIPLE stores blue, green, red, so entry 0 is RGB(0x10, 0x20, 0x30).
    table[0] = {0x30, 0x20, 0x10};
    table[1] = {0x60, 0x50, 0x40};
    table[2] = {0x90, 0x80, 0x70};
    // 4-bit pixels take the high nibble first: 0x21 gives pixels 2 and 1, and the next byte's high
    // nibble gives 0. The row is padded to four bytes.
    const std::vector<uint8_t> bits = {0x21, 0x00, 0x00, 0x00};
    MemorySurface surface(3, 1);
    EXPECT_EQ(1, SetDIBitsToDevice(surface.hdc(), 0, 0, 3, 1, 0, 0, 0, 1, bits.data(),
                                   reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS));
    // Pixel 0 has index 2, so it shows table[2], read as red 0x70, green 0x80 and blue 0x90.
    EXPECT_EQ(RGB(0x70, 0x80, 0x90), surface.At(0, 0));
    EXPECT_EQ(RGB(0x40, 0x50, 0x60), surface.At(1, 0));
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), surface.At(2, 0));
}
