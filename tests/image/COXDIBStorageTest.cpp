// Reading BMP file images into COXDIB, refusing hostile ones, and writing them back.

#include "image/COXDIB.h"
#include "tests/image/BitmapFixtures.h"
#include "tests/support/FrameworkExceptions.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace
{

// Each row is width × 3 bytes rounded up to a multiple of 4. Width 10 gives (30 + 3) / 4 * 4 = 32
// bytes, so 3 rows give 96. Width 1 gives 4.
BmpFixture Rgb24(LONG width, LONG height)
{
    BmpFixture f;
    f.width = width;
    f.height = height;
    f.bitCount = 24;
    f.bits = Pattern(size_t((width * 3 + 3) / 4 * 4) * size_t(height));
    return f;
}

// The table size (nColors) and the stored count (clrUsed) are set separately, so a case can leave
// the count at 0 while still writing a full table. Rows are width rounded up to 4 bytes, so width
// 3 with 2 rows gives 8 bytes.
BmpFixture Indexed8(LONG width, LONG height, int nColors, DWORD clrUsed)
{
    BmpFixture f;
    f.width = width;
    f.height = height;
    f.bitCount = 8;
    f.clrUsed = clrUsed;
    f.colors = MakeColors(nColors);
    f.bits = Pattern(size_t((width + 3) / 4 * 4) * size_t(height));
    return f;
}

// The name labels the case in SCOPED_TRACE output, and the bytes are the complete file image
// handed to the reader.
struct HostileCase
{
    const char* name;
    Bytes bytes;
};

// The fixture is taken by value, so each lambda edits a copy and `ok` stays the valid base for
// every later case.
BmpFixture With(BmpFixture f, void (*change)(BmpFixture&))
{
    change(f);
    return f;
}

// Keeps only the first n bytes, giving a file that ends inside a header, table or bits.
Bytes Truncated(Bytes b, size_t n)
{
    b.resize(n);
    return b;
}

} // namespace

TEST(COXDIBRead, RefusesHostileFilesAndStaysEmpty)
{
    // A valid 2 by 2 24-bit file: rows of (6 + 3) / 4 * 4 = 8 bytes, 16 bytes of bits.
    const BmpFixture ok = Rgb24(2, 2);
    Bytes notBM = BuildBmp(ok);
    // Only the first signature byte changes, so the rest of the file is valid and just the
    // signature check can refuse it.
    notBM[0] = 'P';
    // Cut lengths count from the 14-byte file header. 10 stops inside it, 16 keeps two bytes of
    // the header-size field, and 14 + 30 ends ten bytes short of a 40-byte header. 20 keeps 6
    // bytes of a 12-byte one, and 14 + 40 + 8 keeps two of the three 4-byte masks. The 256-entry
    // tables need 1024 bytes (768 as 3-byte entries) and get 1000 or 700. 14 + 40 + 15 is one byte
    // short of 16 bytes of bits.
    const HostileCase cases[] = {
        {"empty file", Bytes()},
        {"not BM", notBM},
        {"file header cut", Truncated(BuildBmp(ok), 10)},
        {"size field cut", Truncated(BuildBmp(ok), 16)},
        {"info header cut", Truncated(BuildBmp(ok), 14 + 30)},
        {"OS/2 header cut",
         Truncated(BuildBmp(With(ok, [](BmpFixture& f) { f.headerSize = 12; })), 20)},
        {"header size 0", BuildBmp(With(ok, [](BmpFixture& f) { f.headerSize = 0; }))},
        {"header size 16", BuildBmp(With(ok, [](BmpFixture& f) { f.headerSize = 16; }))},
        {"header size 48", BuildBmp(With(ok, [](BmpFixture& f) { f.headerSize = 48; }))},
        {"header size 128", BuildBmp(With(ok, [](BmpFixture& f) { f.headerSize = 128; }))},
        // Compression 3 of the OS/2 2.x header is Huffman coding, not bit fields.
        {"OS/2 2.x compression 3",
         BuildBmp(With(ok, [](BmpFixture& f)
                       { f.headerSize = 64, f.bitCount = 16, f.compression = 3; }))},
        {"bit fields at 24 bits",
         BuildBmp(With(ok, [](BmpFixture& f) { f.compression = BI_BITFIELDS; }))},
        {"bit field masks cut",
         Truncated(BuildBmp(With(ok, [](BmpFixture& f)
                                 { f.bitCount = 32, f.compression = BI_BITFIELDS; })),
                   14 + 40 + 8)},
        {"bit field mask in two runs",
         BuildBmp(With(
             ok,
             [](BmpFixture& f) {
                 // The red mask's set bits are not contiguous: two runs separated by zero bits,
                 // which the reader refuses.
                 f.bitCount = 32, f.compression = BI_BITFIELDS, f.masks = {0xFF00FF, 0xFF00, 0xFF};
             }))},
        {"16-bit mask past 16 bits",
         BuildBmp(With(
             ok,
             [](BmpFixture& f) {
                 // 0x1F0000 reaches above the 16 bits a pixel holds. For the colour counts below,
                 // 1025 is one more than the 1024 accepted, and 16384 entries of 4 bytes make
                 // 65536, one past what a WORD holds.
                 f.bitCount = 16, f.compression = BI_BITFIELDS, f.masks = {0x1F0000, 0x7E0, 0x1F};
             }))},
        {"gap past the end of the file",
         BuildBmp(With(ok, [](BmpFixture& f) { f.headerSize = 108, f.offBitsShift = 100; }))},
        {"compression 4", BuildBmp(With(ok, [](BmpFixture& f) { f.compression = 4; }))},
        {"RLE8 at 4 bits",
         BuildBmp(With(ok, [](BmpFixture& f)
                       { f.bitCount = 4, f.compression = BI_RLE8, f.sizeImage = 4; }))},
        {"RLE4 at 8 bits",
         BuildBmp(With(ok, [](BmpFixture& f)
                       { f.bitCount = 8, f.compression = BI_RLE4, f.sizeImage = 4; }))},
        {"top-down RLE", BuildBmp(With(ok,
                                       [](BmpFixture& f) {
                                           // A negative height marks top-down rows, which are
                                           // refused together with RLE. LONG(0x80000000u) is the
                                           // most negative LONG, whose negation does not fit. For
                                           // the overflow cases, 0x7FFFFFFF pixels of 4 bytes
                                           // exceed 32 bits per row, 65536 rows of 65536 × 3 bytes
                                           // come to 12884901888 bytes (above 2^32), and a
                                           // sizeImage of 0xFFFFFFF0 passes 2^32 once the 40-byte
                                           // header is added.
                                           f.height = -2, f.bitCount = 8, f.compression = BI_RLE8,
                                           f.sizeImage = 4, f.colors = MakeColors(256);
                                       }))},
        {"height of no positive counterpart",
         BuildBmp(With(ok, [](BmpFixture& f) { f.height = LONG(0x80000000u); }))},
        {"negative width", BuildBmp(With(ok, [](BmpFixture& f) { f.width = -2; }))},
        {"width 0", BuildBmp(With(ok, [](BmpFixture& f) { f.width = 0; }))},
        {"height 0", BuildBmp(With(ok, [](BmpFixture& f) { f.height = 0; }))},
        {"OS/2 width 0", BuildBmp(With(ok, [](BmpFixture& f) { f.headerSize = 12, f.width = 0; }))},
        {"bit count 0", BuildBmp(With(ok, [](BmpFixture& f) { f.bitCount = 0; }))},
        {"bit count 2", BuildBmp(With(ok, [](BmpFixture& f) { f.bitCount = 2; }))},
        {"bit count 48", BuildBmp(With(ok, [](BmpFixture& f) { f.bitCount = 48; }))},
        // More than a logical palette takes.
        {"1025 colours at 8 bits",
         BuildBmp(With(ok, [](BmpFixture& f)
                       { f.bitCount = 8, f.clrUsed = 1025, f.colors = MakeColors(1025); }))},
        {"1025 colours at 24 bits", BuildBmp(With(ok, [](BmpFixture& f) { f.clrUsed = 1025; }))},
        {"65536 colours at 24 bits", BuildBmp(With(ok, [](BmpFixture& f) { f.clrUsed = 65536; }))},
        {"colour count 0x40000000",
         BuildBmp(With(ok, [](BmpFixture& f) { f.clrUsed = 0x40000000; }))},
        // Their 4-byte entries would not fit the 16-bit palette size, misplacing the bits.
        {"16384 colours at 24 bits", BuildBmp(With(ok, [](BmpFixture& f) { f.clrUsed = 16384; }))},
        {"row bytes overflow",
         BuildBmp(
             With(ok, [](BmpFixture& f) { f.width = 0x7FFFFFFF, f.bitCount = 32, f.height = 1; }))},
        {"image bytes overflow",
         BuildBmp(
             With(ok, [](BmpFixture& f) { f.width = 65536, f.height = 65536, f.bitCount = 24; }))},
        {"total overflow",
         BuildBmp(With(ok, [](BmpFixture& f)
                       { f.compression = BI_RLE8, f.bitCount = 8, f.sizeImage = 0xFFFFFFF0; }))},
        {"image size below the rows, file without the padding",
         Truncated(BuildBmp(With(ok, [](BmpFixture& f) { f.sizeImage = 12; })), 14 + 40 + 12)},
        {"top-down rows cut",
         Truncated(BuildBmp(With(ok, [](BmpFixture& f) { f.height = -2; })), 14 + 40 + 12)},
        {"bit-field rows cut",
         Truncated(
             BuildBmp(With(
                 ok,
                 [](BmpFixture& f) {
                     // Two 16-bit pixels make a 4-byte row, 8 bytes for both rows. 14 + 40 + 12 +
                     // 6 keeps the three masks but only 6 of those 8 bytes. The two cases above
                     // are cut at 12 of the 16 bytes a 2 by 2 24-bit image needs, one of them with
                     // a sizeImage of 12 that understates the rows.
                     f.bitCount = 16, f.compression = BI_BITFIELDS, f.masks = {0xF800, 0x7E0, 0x1F};
                 })),
             14 + 40 + 12 + 6)},
        {"image size beyond the file",
         BuildBmp(With(ok, [](BmpFixture& f)
                       { f.compression = BI_RLE8, f.bitCount = 8, f.sizeImage = 0x10000000; }))},
        {"colour table cut", Truncated(BuildBmp(Indexed8(2, 2, 256, 0)), 14 + 40 + 1000)},
        {"OS/2 colour table cut",
         Truncated(BuildBmp(With(Indexed8(2, 2, 256, 0), [](BmpFixture& f) { f.headerSize = 12; })),
                   14 + 12 + 700)},
        {"108-byte header cut",
         Truncated(BuildBmp(With(ok, [](BmpFixture& f) { f.headerSize = 108; })), 14 + 100)},
        {"pixel bits cut", Truncated(BuildBmp(Rgb24(2, 2)), 14 + 40 + 15)},
    };
    // Each case uses a fresh object, so this checks only that a refused read leaves no picture,
    // palette or size; an object that already held a picture is covered by the next test.
    for (const HostileCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        COXDIB dib;
        EXPECT_FALSE(ReadBytes(dib, c.bytes));
        EXPECT_TRUE(dib.IsEmpty());
        EXPECT_EQ(dib.GetPalette(), nullptr);
        EXPECT_EQ(dib.GetSize(), CSize(0, 0));
    }
}

TEST(COXDIBRead, FailedReadDiscardsEarlierPicture)
{
    COXDIB dib;
    // Loading an 8-bit file first gives the object a block and a palette, so the later failure
    // must drop both.
    ASSERT_TRUE(ReadBytes(dib, BuildBmp(Indexed8(2, 2, 256, 0))));
    ASSERT_NE(dib.GetPalette(), nullptr);
    // 60 bytes are the 54 header bytes plus 6 of the 48 bytes of bits a 4 by 4 24-bit image needs
    // (4 rows of 12).
    EXPECT_FALSE(ReadBytes(dib, Truncated(BuildBmp(Rgb24(4, 4)), 60)));
    EXPECT_TRUE(dib.IsEmpty());
    EXPECT_EQ(dib.GetPalette(), nullptr);
}

// What a successfully read file leaves: the canonical header, the colour count, the block.
TEST(COXDIBRead, NormalisesHeaderOfAcceptedFiles)
{
    // Expected values after the read: the stored clrUsed and sizeImage, and the colour count
    // GetNumColors reports from the block.
    struct Case
    {
        const char* name;
        BmpFixture fixture;
        DWORD clrUsed;   // stored
        DWORD sizeImage; // stored
        WORD numColors;
    };
    BmpFixture fourBit;
    // 3 pixels at 4 bits take 2 bytes, padded to 4, so 2 rows give 8. clrUsed 5 keeps the table at
    // five entries.
    fourBit.width = 3, fourBit.height = 2, fourBit.bitCount = 4, fourBit.clrUsed = 5;
    fourBit.colors = MakeColors(5), fourBit.bits = Pattern(8);
    BmpFixture oneBit;
    // 9 pixels at 1 bit take 2 bytes, padded to 4, so 2 rows give 8. With no count set, the 1-bit
    // file is stored with its 2 colours.
    oneBit.width = 9, oneBit.height = 2, oneBit.bitCount = 1, oneBit.colors = MakeColors(2);
    oneBit.bits = Pattern(8);
    BmpFixture sixteen;
    // 3 pixels of 2 bytes are 6 bytes, padded to 8.
    sixteen.width = 3, sixteen.height = 1, sixteen.bitCount = 16, sixteen.bits = Pattern(8);
    BmpFixture thirtyTwo;
    // 2 pixels of 4 bytes make an 8-byte row, 16 bytes for 2 rows.
    thirtyTwo.width = 2, thirtyTwo.height = 2, thirtyTwo.bitCount = 32,
    thirtyTwo.bits = Pattern(16);
    BmpFixture rle8 = Indexed8(4, 2, 256, 0);
    // The RLE8 bits keep the file's sizeImage of 6 rather than a size computed from the rows.
    rle8.compression = BI_RLE8, rle8.sizeImage = 6,
    rle8.bits = {0x04, 0x01, 0x00, 0x00, 0x00, 0x01};
    BmpFixture oversized = Rgb24(1, 1);
    // sizeImage 12 exceeds the 4 bytes one 24-bit pixel row takes. The read keeps 12, while a
    // write reduces it (see OversizedImageSizeIsWrittenAsTheRows).
    oversized.sizeImage = 12, oversized.bits = Pattern(12);
    BmpFixture tableAt24 = Rgb24(1, 1);
    // A 24-bit file may still carry a colour table; its 3 entries become the stored count and a
    // palette.
    tableAt24.clrUsed = 3, tableAt24.colors = MakeColors(3);
    // As many entries as a logical palette takes: read, with its palette.
    BmpFixture largestTable = Rgb24(1, 1);
    // 1024 is the largest count accepted; 1025 is among the refused files above.
    largestTable.clrUsed = 1024, largestTable.colors = MakeColors(1024);
    // An 8-bit file with a count of 0 is stored as 256. Uncompressed sizes match the padded rows,
    // e.g. 32 × 3 = 96 for 10 wide and 3 rows.
    const Case cases[] = {
        {"24 bits, 10 wide, 3 rows", Rgb24(10, 3), 0, 96, 0},
        {"24 bits, 1 wide", Rgb24(1, 1), 0, 4, 0},
        {"8 bits, no colour count", Indexed8(3, 2, 256, 0), 256, 8, 256},
        {"4 bits, 5 colours", fourBit, 5, 8, 5},
        {"1 bit", oneBit, 2, 8, 2},
        {"16 bits", sixteen, 0, 8, 0},
        {"32 bits", thirtyTwo, 0, 16, 0},
        {"RLE8 keeps its size", rle8, 256, 6, 256},
        {"uncompressed size above the rows", oversized, 0, 12, 0},
        {"colour table at 24 bits", tableAt24, 3, 4, 3},
        {"1024 colours at 24 bits", largestTable, 1024, 4, 1024},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        COXDIB dib;
        ASSERT_TRUE(ReadBytes(dib, BuildBmp(c.fixture)));
        BITMAPINFOHEADER bih = StoredHeader(dib);
        EXPECT_EQ(bih.biSize, 40u);
        EXPECT_EQ(bih.biClrUsed, c.clrUsed);
        EXPECT_EQ(bih.biSizeImage, c.sizeImage);
        Bytes block = BlockBytes(dib);
        EXPECT_EQ(dib.GetNumColors(block.data()), c.numColors);
        EXPECT_EQ(dib.GetSize(), CSize(c.fixture.width, c.fixture.height));
        // The block is the 40-byte header, then 4 bytes per colour, then the bits. So 256 colours
        // put the bits at 40 + 1024 = 1064, and 5 colours at 60.
        size_t bitsAt = 40 + 4 * size_t(c.numColors);
        ASSERT_GE(block.size(), bitsAt + c.sizeImage);
        EXPECT_EQ(dib.FindBits(block.data()) - block.data(), ptrdiff_t(bitsAt));
        // Only sizeImage bytes are compared, so the oversized case checks all 12 bytes it kept.
        EXPECT_TRUE(std::equal(c.fixture.bits.begin(), c.fixture.bits.begin() + c.sizeImage,
                               block.begin() + ptrdiff_t(bitsAt)));
        // A palette exists exactly when the block has colours, 24-bit files with tables included.
        EXPECT_EQ(dib.GetPalette() != nullptr, c.numColors != 0);
    }
}

TEST(COXDIBRead, EightBitPaletteHasAllEntriesWithoutFlags)
{
    COXDIB dib;
    ASSERT_TRUE(ReadBytes(dib, BuildBmp(Indexed8(2, 2, 256, 0))));
    ASSERT_NE(dib.GetPalette(), nullptr);
    ASSERT_EQ(dib.GetPalette()->GetEntryCount(), 256u);
    PALETTEENTRY entries[256];
    // GetPaletteEntries returns how many entries it copied, so 256 means the palette holds the
    // whole table.
    ASSERT_EQ(dib.GetPalette()->GetPaletteEntries(0, 256, entries), 256u);
    std::vector<RGBQUAD> colors = MakeColors(256);
    for (int i = 0; i < 256; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].peRed, colors[i].rgbRed);
        EXPECT_EQ(entries[i].peGreen, colors[i].rgbGreen);
        EXPECT_EQ(entries[i].peBlue, colors[i].rgbBlue);
        // Each flag byte is zero, so no entry was made with a palette flag.
        EXPECT_EQ(entries[i].peFlags, 0);
    }
}

// bfOffBits is not followed: bits begin right after the colour table.
TEST(COXDIBRead, GapBeforeBitsIsTakenAsBits)
{
    // One 24-bit pixel makes a 4-byte row, 8 bytes for 2 rows. The 4-byte gap sits between the
    // header and those bits.
    BmpFixture f = Rgb24(1, 2);
    f.gap = {0xA1, 0xA2, 0xA3, 0xA4};
    COXDIB dib;
    ASSERT_TRUE(ReadBytes(dib, BuildBmp(f)));
    Bytes block = BlockBytes(dib);
    // The 8 bytes stored after the header are the gap plus the file's first row, so the file's
    // second row is not in the block.
    Bytes expected = {0xA1, 0xA2, 0xA3, 0xA4, f.bits[0], f.bits[1], f.bits[2], f.bits[3]};
    EXPECT_EQ(Bytes(block.begin() + 40, block.begin() + 48), expected);
}

TEST(COXDIBRead, OS2HeaderIsWidened)
{
    BmpFixture f = Indexed8(3, 2, 256, 0);
    // With a 12-byte header the table entries are 3 bytes each. The read widens each to 4 bytes
    // (blue, green, red, 0) and rewrites the header as 40 bytes.
    f.headerSize = 12;
    COXDIB dib;
    ASSERT_TRUE(ReadBytes(dib, BuildBmp(f)));
    BITMAPINFOHEADER bih = StoredHeader(dib);
    EXPECT_EQ(bih.biSize, 40u);
    EXPECT_EQ(bih.biWidth, 3);
    EXPECT_EQ(bih.biHeight, 2);
    EXPECT_EQ(bih.biPlanes, 1);
    EXPECT_EQ(bih.biBitCount, 8);
    EXPECT_EQ(bih.biCompression, DWORD(BI_RGB));
    EXPECT_EQ(bih.biSizeImage, 8u);
    EXPECT_EQ(bih.biClrUsed, 256u);
    Bytes block = BlockBytes(dib);
    ASSERT_GE(block.size(), size_t(40 + 1024 + 8));
    for (int i = 0; i < 256; ++i)
    {
        SCOPED_TRACE(i);
        const BYTE* q = &block[40 + 4 * i];
        EXPECT_EQ(q[0], f.colors[i].rgbBlue);
        EXPECT_EQ(q[1], f.colors[i].rgbGreen);
        EXPECT_EQ(q[2], f.colors[i].rgbRed);
        EXPECT_EQ(q[3], 0);
    }
    // The bits follow the widened table at 40 + 256 × 4 = 1064: 8 bytes for 2 rows of 4.
    EXPECT_EQ(Bytes(block.begin() + 1064, block.begin() + 1072), f.bits);
    EXPECT_EQ(dib.GetPalette()->GetEntryCount(), 256u);
}

// The later headers' extra bytes are skipped, never taken for colours or bits.
TEST(COXDIBRead, LongHeadersAreStoredAsFortyBytes)
{
    for (DWORD headerSize : {108u, 124u})
    {
        SCOPED_TRACE(headerSize);
        // Four table entries with an explicit count of 4; rows of 2 bytes pad to 4, giving 8 bytes
        // of bits.
        BmpFixture f = Indexed8(2, 2, 4, 4);
        f.headerSize = headerSize;
        COXDIB dib;
        ASSERT_TRUE(ReadBytes(dib, BuildBmp(f)));
        BITMAPINFOHEADER bih = StoredHeader(dib);
        EXPECT_EQ(bih.biSize, 40u);
        EXPECT_EQ(bih.biClrUsed, 4u);
        Bytes block = BlockBytes(dib);
        ASSERT_GE(block.size(), size_t(40 + 16 + 8));
        EXPECT_EQ(block[40], f.colors[0].rgbBlue);
        // 40 + 4 × 3 + 2 is the red byte of entry 3, since stored entries run blue, green, red,
        // reserved.
        EXPECT_EQ(block[40 + 4 * 3 + 2], f.colors[3].rgbRed);
        // The bits sit at 40 + 16 = 56. Copying the header's extra 68 or 84 bytes would have put
        // header bytes here instead.
        EXPECT_EQ(Bytes(block.begin() + 56, block.begin() + 64), f.bits);
    }
}

TEST(COXDIBRead, ReadFromPathOpensFilesAndKeepsObjectWhenMissing)
{
    ScratchFolder folder;
    std::string path = folder.Write("p.bmp", BuildBmp(Rgb24(3, 2)));
    COXDIB dib;
    ASSERT_TRUE(dib.ReadFromPath(path.c_str()));
    EXPECT_EQ(dib.GetSize(), CSize(3, 2));
    // A path that cannot be opened returns FALSE and keeps the 3 by 2 picture. A file that opens
    // but is not a bitmap empties the object.
    EXPECT_FALSE(dib.ReadFromPath(folder.Path("missing.bmp").c_str()));
    EXPECT_EQ(dib.GetSize(), CSize(3, 2)) << "a file that cannot be opened leaves the picture";
    std::string bad = folder.Write("bad.bmp", Bytes{'h', 'e', 'l', 'l', 'o'});
    EXPECT_FALSE(dib.ReadFromPath(bad.c_str()));
    EXPECT_TRUE(dib.IsEmpty());
}

TEST(COXDIBRead, SerializeLoadsThroughArchive)
{
    CMemFile file;
    Bytes bytes = BuildBmp(Rgb24(2, 3));
    file.Write(bytes.data(), UINT(bytes.size()));
    // The archive reads from the file's current position, so the file is rewound after being
    // filled.
    file.Seek(0, CFile::begin);
    COXDIB dib;
    CArchive ar(&file, CArchive::load);
    // In load mode Serialize reads the BMP file bytes straight from the archive.
    dib.Serialize(ar);
    EXPECT_EQ(dib.GetSize(), CSize(2, 3));
}

// Written with its class, the picture comes back as a new COXDIB made by dynamic creation.
TEST(COXDIBSerial, TravelsWithItsClassAndSchema)
{
    const CRuntimeClass* pClass = RUNTIME_CLASS(COXDIB);
    EXPECT_STREQ(pClass->m_lpszClassName, "COXDIB");
    EXPECT_EQ(pClass->m_wSchema, 1u);
    // CreateObject works only through dynamic creation. A newly created object holds no picture.
    std::unique_ptr<CObject> pCreated(pClass->CreateObject());
    ASSERT_NE(pCreated, nullptr);
    EXPECT_TRUE(static_cast<COXDIB*>(pCreated.get())->IsEmpty());

    Bytes original = BuildBmp(Indexed8(3, 2, 256, 0));
    COXDIB dib;
    ASSERT_TRUE(ReadBytes(dib, original));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&dib);
        // Close flushes the archive buffer into the memory file before it is rewound for loading.
        ar.Close();
    }
    file.Seek(0, CFile::begin);
    CArchive ar(&file, CArchive::load);
    // ReadObject reads the class information written by WriteObject, creates a new COXDIB through
    // it and loads into that object. The unique_ptr then owns the object.
    std::unique_ptr<CObject> pRead(ar.ReadObject(pClass));
    ASSERT_NE(pRead, nullptr);
    ASSERT_TRUE(pRead->IsKindOf(pClass));
    COXDIB* pDIB = static_cast<COXDIB*>(pRead.get());
    // The block comes back byte for byte, and the loaded copy rebuilds its own palette.
    EXPECT_EQ(BlockBytes(*pDIB), BlockBytes(dib));
    EXPECT_NE(pDIB->GetPalette(), nullptr);
}

TEST(COXDIBQueries, EmptyObjectAndOS2StyleBlocks)
{
    COXDIB dib;
    // An empty object given a null block reports 0 by 0 and cannot make a palette.
    EXPECT_EQ(dib.GetSize(nullptr), CSize(0, 0));
    EXPECT_FALSE(dib.MakePalette(nullptr));

    // A packed DIB with a 12-byte header, as the queries still understand it.
    Bytes core = {12, 0, 0, 0, 0x2C, 0x01, 0x02, 0x01, 1, 0, 4, 0};
    // Room for the 12-byte header, 16 three-byte entries (48 bytes) and 8 bytes of bits.
    core.resize(12 + 16 * 3 + 8);
    EXPECT_EQ(dib.GetSize(core.data()), CSize(300, 258));
    EXPECT_EQ(dib.GetNumColors(core.data()), 16);
    // With a 12-byte header each entry counts 3 bytes, so 16 colours take 48 and the bits start at
    // 12 + 48.
    EXPECT_EQ(dib.GetPaletteSize(core.data()), 48);
    EXPECT_EQ(dib.FindBits(core.data()), core.data() + 12 + 48);
}

TEST(COXDIBWrite, RoundTripIsByteIdentical)
{
    BmpFixture fourBit;
    fourBit.width = 3, fourBit.height = 2, fourBit.bitCount = 4, fourBit.clrUsed = 5;
    // Each fixture states sizeImage and clrUsed as the reader will store them, since the reader
    // fills in both and a 0 would come back changed. Here sizeImage is 8, and the others are 48 =
    // 16 × 3 and 24 = 8 × 3.
    fourBit.colors = MakeColors(5), fourBit.bits = Pattern(8), fourBit.sizeImage = 8;
    BmpFixture rle4;
    rle4.width = 4, rle4.height = 1, rle4.bitCount = 4, rle4.clrUsed = 16;
    rle4.colors = MakeColors(16), rle4.compression = BI_RLE4, rle4.sizeImage = 6;
    // RLE4 bits are stored as their 6 bytes, matching sizeImage 6.
    rle4.bits = {0x04, 0x12, 0x00, 0x00, 0x00, 0x01};
    BmpFixture rgb = Rgb24(5, 3);
    rgb.sizeImage = 48;
    // clrUsed is 256 rather than 0 because the reader stores a 0 as 256.
    BmpFixture indexed = Indexed8(7, 3, 256, 256);
    indexed.sizeImage = 24;
    const std::pair<const char*, BmpFixture> cases[] = {
        {"24 bits", rgb}, {"8 bits", indexed}, {"4 bits, 5 colours", fourBit}, {"RLE4", rle4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        Bytes original = BuildBmp(c.second);
        COXDIB dib;
        ASSERT_TRUE(ReadBytes(dib, original));
        // bResult starts FALSE, so a TRUE afterwards shows WriteBytes reported success.
        BOOL bResult = FALSE;
        EXPECT_EQ(WriteBytes(dib, &bResult), original);
        EXPECT_TRUE(bResult);
    }
}

TEST(COXDIBWrite, HeaderFieldsOfWrittenFile)
{
    COXDIB dib;
    ASSERT_TRUE(ReadBytes(dib, BuildBmp(Indexed8(3, 2, 256, 0))));
    Bytes out = WriteBytes(dib);
    // 14 + 40 + 1024 = 1078 bytes come before the bits, followed by 2 rows of 4 bytes.
    ASSERT_EQ(out.size(), size_t(1078 + 8));
    BITMAPFILEHEADER bfh;
    std::memcpy(&bfh, out.data(), sizeof bfh);
    // Copies: the packed fields cannot be bound to references.
    EXPECT_EQ(WORD(bfh.bfType), 0x4D42);
    // bfOffBits points just past the colour table, and bfSize counts the whole output.
    EXPECT_EQ(DWORD(bfh.bfOffBits), 1078u);
    EXPECT_EQ(DWORD(bfh.bfSize), 1078u + 8u);
    EXPECT_EQ(WORD(bfh.bfReserved1), 0);
    EXPECT_EQ(WORD(bfh.bfReserved2), 0);
}

TEST(COXDIBWrite, OversizedImageSizeIsWrittenAsTheRows)
{
    BmpFixture f = Rgb24(1, 1);
    f.sizeImage = 12;
    f.bits = Pattern(12);
    COXDIB dib;
    ASSERT_TRUE(ReadBytes(dib, BuildBmp(f)));
    Bytes out = WriteBytes(dib);
    ASSERT_EQ(out.size(), size_t(14 + 40 + 4));
    // The write shrinks sizeImage to the 4 bytes of the single row, both in the object's own
    // header and in the file. Offset 14 + 20 is biSizeImage, after biSize, biWidth, biHeight,
    // biPlanes, biBitCount and biCompression.
    EXPECT_EQ(StoredHeader(dib).biSizeImage, 4u);
    DWORD written;
    std::memcpy(&written, &out[14 + 20], 4);
    EXPECT_EQ(written, 4u);
}

TEST(COXDIBWrite, EmptyObjectWritesNothing)
{
    COXDIB dib;
    // bResult starts TRUE, so the FALSE shows the write reported failure.
    BOOL bResult = TRUE;
    EXPECT_TRUE(WriteBytes(dib, &bResult).empty());
    EXPECT_FALSE(bResult);
}

TEST(COXDIBWrite, SerializeStoresThroughArchive)
{
    // sizeImage 16 is the two padded 8-byte rows, so the stored header matches the file and the
    // output equals the input.
    Bytes original = BuildBmp(With(Rgb24(2, 2), [](BmpFixture& f) { f.sizeImage = 16; }));
    COXDIB dib;
    ASSERT_TRUE(ReadBytes(dib, original));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Store mode writes the same BMP file bytes that a load reads.
        dib.Serialize(ar);
        ar.Close();
    }
    EXPECT_EQ(Bytes(file.GetData(), file.GetData() + file.GetLength()), original);
}

namespace
{

// Records each read the archive makes of its file.
class CSpyFile : public CMemFile
{
public:
    UINT Read(void* lpBuf, UINT nCount) override
    {
        // Each request size is recorded before forwarding, so the test sees the counts as they
        // reach the file.
        m_reads.push_back(nCount);
        return CMemFile::Read(lpBuf, nCount);
    }
    std::vector<UINT> m_reads;
};

} // namespace

TEST(COXDIBChunks, ReadInChunksStopsAtShortChunk)
{
    struct Case
    {
        DWORD available;
        DWORD asked;
        DWORD delivered;
    };
    // Each case lists bytes in the file, bytes asked and bytes delivered. 16384 + 100 with 40000
    // asked gives one full 16384-byte chunk, then a short chunk of 100, after which reading stops
    // at 16484. Asking 0 reads nothing even when 5 bytes are available.
    const Case cases[] = {
        {16385, 16385, 16385},
        {40000, 40000, 40000},
        {16384 + 100, 40000, 16484},
        {10, 40000, 10},
        {0, 0, 0},
        {5, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "available " << c.available << ", asked " << c.asked);
        CMemFile file;
        Bytes data = Pattern(c.available);
        if (!data.empty())
            file.Write(data.data(), UINT(data.size()));
        file.Seek(0, CFile::begin);
        CArchive ar(&file, CArchive::load);
        // One sentinel byte past the asked count catches any write beyond it.
        Bytes buffer(c.asked + 1, 0xCC);
        COXDIB dib;
        EXPECT_EQ(dib.ReadInChunks(ar, buffer.data(), c.asked), c.delivered);
        EXPECT_TRUE(std::equal(data.begin(), data.begin() + c.delivered, buffer.begin()));
        EXPECT_EQ(buffer[c.asked], 0xCC) << "nothing past the count";
    }
}

// With a one-byte archive buffer every request goes to the file as asked.
TEST(COXDIBChunks, ChunksOfAtMost16384Bytes)
{
    CSpyFile file;
    Bytes data = Pattern(16385);
    file.Write(data.data(), UINT(data.size()));
    file.Seek(0, CFile::begin);
    CArchive ar(&file, CArchive::load, 1);
    Bytes buffer(16385);
    COXDIB dib;
    EXPECT_EQ(dib.ReadInChunks(ar, buffer.data(), 16385), 16385u);
    EXPECT_EQ(buffer, data);
    // The first request is a full 16384-byte chunk, and the remaining byte comes in a second.
    EXPECT_EQ(file.m_reads, (std::vector<UINT>{16384, 1}));
}

TEST(COXDIBChunks, WriteInChunksWritesEverything)
{
    // Sizes around the 16384-byte chunk: none, one byte, exactly one chunk, one past it, and
    // several chunks.
    for (DWORD n : {0u, 1u, 16384u, 16385u, 50000u})
    {
        SCOPED_TRACE(n);
        Bytes data = Pattern(n);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            COXDIB dib;
            dib.WriteInChunks(ar, data.data(), n);
            // Close flushes the archive so the memory file holds everything before it is compared.
            ar.Close();
        }
        EXPECT_EQ(Bytes(file.GetData(), file.GetData() + file.GetLength()), data);
    }
}

namespace
{

// A file whose reads or writes fail with a file exception from the nth call on.
class CFailingFile : public CMemFile
{
public:
    // Calls are numbered from 1, so 1 makes the very first call fail.
    explicit CFailingFile(int nFailingCall) : m_nFailingCall(nFailingCall) {}
    UINT Read(void* lpBuf, UINT nCount) override
    {
        // The counter keeps rising, so once it reaches m_nFailingCall every later read throws as
        // well.
        if (++m_nCalls >= m_nFailingCall)
            AfxThrowFileException(CFileException::endOfFile);
        return CMemFile::Read(lpBuf, nCount);
    }
    void Write(const void* lpBuf, UINT nCount) override
    {
        // Writes are counted only while m_bFailWrites is set, so the file can be filled before
        // failures start.
        if (m_bFailWrites && ++m_nCalls >= m_nFailingCall)
            AfxThrowFileException(CFileException::diskFull);
        CMemFile::Write(lpBuf, nCount);
    }
    bool m_bFailWrites = false;

private:
    int m_nFailingCall;
    int m_nCalls = 0;
};

// Lock count of a block, which no operation may leave above where it found it.
UINT LockCount(HGLOBAL hBlock)
{
    // GMEM_LOCKCOUNT masks the lock count out of the flags GlobalFlags returns.
    return GlobalFlags(hBlock) & GMEM_LOCKCOUNT;
}

} // namespace

// In the headers (first read) or in the bits (a later one): FALSE, empty, nothing thrown on.
TEST(COXDIBRead, FileExceptionWhileReadingLeavesObjectEmpty)
{
    // 64 × 64 pixels at 3 bytes are 12288 bytes of bits.
    Bytes bytes = BuildBmp(Rgb24(64, 64)); // more than one archive buffer
    for (int nFailingCall : {1, 2})
    {
        SCOPED_TRACE(nFailingCall);
        CFailingFile file(nFailingCall);
        // The qualified call bypasses the override, so filling the file neither counts as a call
        // nor throws.
        file.CMemFile::Write(bytes.data(), UINT(bytes.size()));
        file.Seek(0, CFile::begin);
        COXDIB dib;
        // The object first holds a real block and palette, so the failing read must discard them.
        ASSERT_TRUE(ReadBytes(dib, BuildBmp(Indexed8(2, 2, 256, 0))));
        BOOL bResult = TRUE;
        // ReadFromFile handles the file exception itself and reports it as FALSE.
        EXPECT_NO_THROW(bResult = dib.ReadFromFile(&file));
        EXPECT_FALSE(bResult);
        EXPECT_TRUE(dib.IsEmpty());
        EXPECT_EQ(dib.GetPalette(), nullptr);
    }
}

// The caller gets the exception; the block is as unlocked as before and still whole.
TEST(COXDIBWrite, FileExceptionReachesCallerWithBlockUnlocked)
{
    COXDIB dib;
    ASSERT_TRUE(ReadBytes(dib, BuildBmp(Rgb24(64, 64))));
    Bytes before = BlockBytes(dib);
    CFailingFile file(1);
    // Writes now fail from the first call that reaches the file, wherever the archive makes it.
    file.m_bFailWrites = true;
    EXPECT_TRUE(ThrowsFramework<CFileException>(
        [&]
        {
            CArchive ar(&file, CArchive::store);
            dib.Write(ar);
            ar.Close();
        }));
    // Any lock taken while writing must be released as the exception passes, and the block's bytes
    // stay untouched.
    EXPECT_EQ(LockCount(dib.GetDIBHandle()), 0u);
    EXPECT_EQ(BlockBytes(dib), before);
}

// An OS/2-style block keeps blue, green, red triples right after its 12-byte header.
TEST(COXDIBQueries, PaletteOfOS2StyleBlock)
{
    // A 12-byte header for 2 by 1 pixels at 1 bit, so two 3-byte colour entries follow.
    Bytes core = {12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0};
    const BYTE triples[] = {0x10, 0x20, 0x30, 0xA0, 0xB0, 0xC0};
    core.insert(core.end(), std::begin(triples), std::end(triples));
    core.push_back(0x40);
    // One byte of bits padded to a 4-byte row.
    core.resize(core.size() + 3);
    COXDIB dib; // loaded, so that it owns the palette it is given
    ASSERT_TRUE(ReadBytes(dib, BuildBmp(Rgb24(1, 1))));
    // The triples are read as blue, green, red, so the first gives red 0x30 and blue 0x10.
    ASSERT_TRUE(dib.MakePalette(core.data()));
    ASSERT_NE(dib.GetPalette(), nullptr);
    PALETTEENTRY entries[2];
    ASSERT_EQ(dib.GetPalette()->GetPaletteEntries(0, 2, entries), 2u);
    EXPECT_EQ(entries[0].peRed, 0x30);
    EXPECT_EQ(entries[0].peGreen, 0x20);
    EXPECT_EQ(entries[0].peBlue, 0x10);
    EXPECT_EQ(entries[1].peRed, 0xC0);
    EXPECT_EQ(entries[1].peBlue, 0xA0);
    EXPECT_EQ(entries[1].peFlags, 0);
}
