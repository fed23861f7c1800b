// The BMP reader driven by a libjpeg compression object: header layouts, colour tables, row
// order, and the refusals, each with the code it raises.
#include "JPEGTestSupport.h"

#include "jpeg/COXBMPStream.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using namespace jpegtest;

// What one read produced; a throw part-way through still leaves the fields filled so far, and any
// field not reached keeps its zero.
struct ReadResult
{
    CaughtJPEG caught;
    std::vector<Bytes> rows; // RGB rows in the order the compressor receives them
    JDIMENSION nWidth = 0, nHeight = 0;
    UINT8 nDensityUnit = 0;
    UINT16 nXDensity = 0, nYDensity = 0;
    std::string messages; // after StartInput
};

// Compresses the file as a compressor program would, keeping each row the reader delivers.
// The density fields start as 1 / 72 / 72.
ReadResult ReadBMP(const Bytes& file, int nTraceLevel = 0)
{
    ReadResult result;
    CMemFile memFile;
    FillMemFile(memFile, file);
    CompressSession session;
    unsigned char* pJPEG = nullptr;
    unsigned long nJPEG = 0;
    COXBMPStream stream(&memFile);
    result.caught = CatchJPEG(
        [&]
        {
            // The input colour space and component count are set before jpeg_set_defaults, because
            // libjpeg picks its defaults from the input colour space.
            session.cinfo.in_color_space = JCS_RGB;
            session.cinfo.input_components = 3;
            jpeg_set_defaults(&session.cinfo);
            session.err.trace_level = nTraceLevel;
            // Set after jpeg_set_defaults so the density is a known 1 / 72 / 72; a different value
            // afterwards can only have come from StartInput.
            session.cinfo.density_unit = 1;
            session.cinfo.X_density = 72;
            session.cinfo.Y_density = 72;
            // The compressed output goes to a buffer that libjpeg allocates; it is freed below
            // even when the read threw, and freeing a null pointer does nothing.
            jpeg_mem_dest(&session.cinfo, &pJPEG, &nJPEG);
            // InitInput comes before StartInput, and StartInput runs before jpeg_start_compress so
            // that the width, height and density it sets are in place when compression starts.
            stream.InitInput(&session.cinfo);
            stream.StartInput(&session.cinfo);
            // Starting the compressor resets the error manager and with it the messages.
            result.messages = static_cast<LPCSTR>(session.GetMessages());
            result.nWidth = session.cinfo.image_width;
            result.nHeight = session.cinfo.image_height;
            result.nDensityUnit = session.cinfo.density_unit;
            result.nXDensity = session.cinfo.X_density;
            result.nYDensity = session.cinfo.Y_density;
            // Whatever the depth or colour table in the file, the reader must hand the compressor
            // 3-component, 8-bit RGB.
            EXPECT_EQ(JCS_RGB, session.cinfo.in_color_space);
            EXPECT_EQ(3, session.cinfo.input_components);
            EXPECT_EQ(8, session.cinfo.data_precision);
            jpeg_start_compress(&session.cinfo, TRUE);
            // Each GetPixelRows call must deliver exactly one row, so the loop runs image_height
            // times.
            while (session.cinfo.next_scanline < session.cinfo.image_height)
            {
                const JDIMENSION nRows = stream.GetPixelRows(&session.cinfo);
                EXPECT_EQ(1u, nRows);
                // Copies width times 3 bytes of the row into the result before the row is passed
                // on, so the result keeps its own copy of each delivered row.
                result.rows.emplace_back(stream.m_buffer[0],
                                         stream.m_buffer[0] + result.nWidth * 3);
                jpeg_write_scanlines(&session.cinfo, stream.m_buffer, nRows);
            }
            stream.FinishInput(&session.cinfo);
            jpeg_finish_compress(&session.cinfo);
        });
    std::free(pJPEG);
    return result;
}

// Builds a byte vector from a literal list, to keep the expected rows readable.
Bytes Row(std::initializer_list<uint8_t> bytes)
{
    return Bytes(bytes);
}

// Joins the parts in order into one vector; an empty list gives an empty vector.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Each file row holds blue, green and red bytes and is stored bottom-up. The second file row, 11
// to 19, therefore comes out first, with each triple reversed: 11,12,13 becomes 13,12,11.
TEST(COXBMPStreamReader, TwentyFourBitRowsComeTopRowFirst)
{
    // 40-byte header: rows of 9 bytes padded to 12
    const Bytes file =
        BuildBmp(SmallBmp(Concat({Row({1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE}),
                                  Row({11, 12, 13, 14, 15, 16, 17, 18, 19, 0xEE, 0xEE, 0xEE})})));
    const ReadResult r = ReadBMP(file, 1);
    ASSERT_FALSE(r.caught.bThrown) << r.caught.text;
    EXPECT_EQ(3u, r.nWidth);
    EXPECT_EQ(2u, r.nHeight);
    ASSERT_EQ(2u, r.rows.size());
    EXPECT_EQ(Row({13, 12, 11, 16, 15, 14, 19, 18, 17}), r.rows[0]) << "second file row first";
    EXPECT_EQ(Row({3, 2, 1, 6, 5, 4, 9, 8, 7}), r.rows[1]);
    EXPECT_EQ(1, r.nDensityUnit) << "zero resolution must leave the density alone";
    // The reader's own codes have no entry in libjpeg's message table, so they are traced as bogus
    // codes. Code 1008 is a 24-bit file with a 40-byte header.
    EXPECT_EQ("Bogus message code 1008\n", r.messages) << "trace at level 1";
}

TEST(COXBMPStreamReader, ColourMappedFiles)
{
    // A header size, a colours-used field, the number of table entries actually written, and the
    // count of filler bytes placed between the table and the pixels.
    struct Case
    {
        const char* name;
        int nHeaderSize;
        int nColorsUsed;
        int nEntries;
        int nGap;
    };
    const Case cases[] = {
        {"Windows, colours used 0: 256 entries of 4 bytes", 40, 0, 256, 0},
        {"Windows, 16 colours used", 40, 16, 16, 0},
        {"OS/2 core header: 256 entries of 3 bytes", 12, 0, 256, 0},
        {"64-byte header read as Windows", 64, 0, 256, 0},
        {"gap before the pixels is skipped", 40, 16, 16, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Entry i is blue i, green 255 - i, red i / 2; index 200 lies past a 16-entry table.
        const uint8_t nLast = c.nEntries == 256 ? 255 : 200;
        // Two file rows of 3 one-byte indexes, each padded to 4 bytes.
        BmpFixture fields = SmallBmp(Concat({Row({0, 5, nLast, 0}), Row({15, 1, 2, 0})}));
        fields.headerSize = c.nHeaderSize;
        fields.bitCount = 8;
        fields.clrUsed = c.nColorsUsed;
        fields.colors = RampColors(c.nEntries);
        // The filler bytes are 0xAB, so the pixels come out right only if the reader goes by the
        // pixel offset and not by the end of the table.
        fields.gap = Bytes(c.nGap, 0xAB);
        // 3937 and 1000 are in pixels per metre; the density is expected in dots per cm (unit 2),
        // with the division truncated: 3937 / 100 gives 39 and 1000 / 100 gives 10.
        fields.xPels = 3937;
        fields.yPels = 1000;
        const Bytes file = BuildBmp(fields);
        const ReadResult r = ReadBMP(file);
        ASSERT_FALSE(r.caught.bThrown) << r.caught.text;
        ASSERT_EQ(2u, r.rows.size());
        const Bytes lastColour =
            c.nEntries == 256 ? Row({127, 0, 255}) : Row({0, 0, 0}); // past the table: black
        // The first row delivered is file row 2. Index 15 is blue 15, green 240, red 7, giving RGB
        // 7,240,15. Index 1 gives 0,254,1 and index 2 gives 1,253,2.
        EXPECT_EQ(Concat({Row({7, 240, 15, 0, 254, 1, 1, 253, 2})}), r.rows[0]);
        // Index 0 gives 0,255,0 and index 5 gives 2,250,5. Index 255 gives red 127, green 0, blue
        // 255.
        EXPECT_EQ(Concat({Row({0, 255, 0, 2, 250, 5}), lastColour}), r.rows[1]);
        if (c.nHeaderSize == 12)
        {
            EXPECT_EQ(1, r.nDensityUnit) << "a core header has no resolution";
        }
        else
        {
            EXPECT_EQ(2, r.nDensityUnit);
            EXPECT_EQ(39, r.nXDensity);
            EXPECT_EQ(10, r.nYDensity);
        }
    }
}

// The trace code names the header and the depth; the density is set only when both
// resolutions are above 0, and left at 1 / 72 / 72 otherwise.
TEST(COXBMPStreamReader, TraceCodeAndDensityOfEachHeader)
{
    struct Case
    {
        const char* name;
        int nHeaderSize;
        int nBitCount;
        int32_t nXPels, nYPels;
        const char* message;
        int nUnit, nX, nY;
    };
    const Case cases[] = {
        {"24 bits, Windows", 40, 24, 3937, 1000, "Bogus message code 1008\n", 2, 39, 10},
        {"8 bits, Windows", 40, 8, 3937, 1000, "Bogus message code 1009\n", 2, 39, 10},
        {"8 bits, 64-byte header", 64, 8, 3937, 1000, "Bogus message code 1009\n", 2, 39, 10},
        {"24 bits, OS/2", 12, 24, 0, 0, "Bogus message code 1010\n", 1, 72, 72},
        {"8 bits, OS/2", 12, 8, 0, 0, "Bogus message code 1011\n", 1, 72, 72},
        {"horizontal resolution only", 40, 24, 3937, 0, "Bogus message code 1008\n", 1, 72, 72},
        {"vertical resolution only", 40, 24, 0, 1000, "Bogus message code 1008\n", 1, 72, 72},
        {"negative horizontal resolution", 40, 24, -3937, 1000, "Bogus message code 1008\n", 1, 72,
         72},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A 3 x 2 image: two rows of 4 bytes at 8 bits, or two rows of 12 bytes at 24 bits.
        BmpFixture fields = SmallBmp(Bytes(c.nBitCount == 8 ? 8 : 24, 1));
        fields.headerSize = c.nHeaderSize;
        fields.bitCount = WORD(c.nBitCount);
        // Only the 8-bit files get a colour table; 24-bit files have none.
        fields.colors = RampColors(c.nBitCount == 8 ? 256 : 0);
        fields.xPels = c.nXPels;
        fields.yPels = c.nYPels;
        const ReadResult r = ReadBMP(BuildBmp(fields), 1);
        ASSERT_FALSE(r.caught.bThrown) << r.caught.text;
        EXPECT_EQ(c.message, r.messages);
        EXPECT_EQ(c.nUnit, r.nDensityUnit);
        EXPECT_EQ(c.nX, r.nXDensity);
        EXPECT_EQ(c.nY, r.nYDensity);
    }
}

TEST(COXBMPStreamReader, Refusals)
{
    // 64 pixel bytes cover any edited layout, so each case fails on its header field and not on a
    // short file.
    const Bytes pixels(64, 0);
    struct Case
    {
        const char* name;
        // Each case edits one field of an otherwise valid file.
        void (*edit)(BmpFixture&);
        int nCode;
    };
    const Case cases[] = {
        {"not BM", [](BmpFixture& f) { f.signature[1] = 'A'; }, OXBMP_NOT_BMP},
        {"header size 10",
         [](BmpFixture& f)
         {
             f.headerSize = 10;
             f.infoHeader = Bytes{10, 0, 0, 0, 0, 0, 0, 0, 0, 0}; // its size and nothing else
         },
         OXBMP_BAD_HEADER},
        {"header size 52", [](BmpFixture& f) { f.headerSize = 52; }, OXBMP_BAD_HEADER},
        {"header size 100", [](BmpFixture& f) { f.headerSize = 100; }, OXBMP_BAD_HEADER},
        {"16 bits", [](BmpFixture& f) { f.bitCount = 16; }, OXBMP_BAD_DEPTH},
        {"32 bits", [](BmpFixture& f) { f.bitCount = 32; }, OXBMP_BAD_DEPTH},
        {"4 bits, core header",
         [](BmpFixture& f)
         {
             f.headerSize = 12;
             f.bitCount = 4;
         },
         OXBMP_BAD_DEPTH},
        {"2 planes", [](BmpFixture& f) { f.planes = 2; }, OXBMP_BAD_PLANES},
        {"RLE 8",
         [](BmpFixture& f)
         {
             f.bitCount = 8;
             f.colors = RampColors(256);
             f.compression = BI_RLE8;
         },
         OXBMP_COMPRESSED},
        {"257 colours used",
         [](BmpFixture& f)
         {
             f.bitCount = 8;
             f.clrUsed = 257;
         },
         OXBMP_BAD_COLORMAP},
        {"pixel offset inside the colour table",
         [](BmpFixture& f)
         {
             f.bitCount = 8;
             f.clrUsed = 4;
             f.colors = RampColors(4);
             // Four 4-byte entries end the table at 70. Moved back by 8, the offset 62 points into
             // the table.
             f.offBitsShift = -8; // offset 54 + 8
         },
         OXBMP_BAD_HEADER},
        {"pixel offset inside the header", [](BmpFixture& f) { f.offBitsShift = 20 - 54; },
         OXBMP_BAD_HEADER},
        {"width 0", [](BmpFixture& f) { f.width = 0; }, OXBMP_BAD_DIMENSIONS},
        {"height 0", [](BmpFixture& f) { f.height = 0; }, OXBMP_BAD_DIMENSIONS},
        {"negative width", [](BmpFixture& f) { f.width = -3; }, OXBMP_BAD_DIMENSIONS},
        {"top-down file", [](BmpFixture& f) { f.height = -2; }, OXBMP_BAD_DIMENSIONS},
        {"width times 3 past 32 bits", [](BmpFixture& f) { f.width = 0x55555556; },
         OXBMP_BAD_DIMENSIONS},
        {"core header width 0",
         [](BmpFixture& f)
         {
             f.headerSize = 12;
             f.width = 0;
         },
         OXBMP_BAD_DIMENSIONS},
        {"huge height", [](BmpFixture& f) { f.height = 0x7FFFFFFF; }, OXBMP_BAD_DIMENSIONS},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BmpFixture fields = SmallBmp(pixels);
        c.edit(fields);
        const ReadResult r = ReadBMP(BuildBmp(fields));
        // A refusal is thrown with the reader's own code. Its text has no trailing newline, unlike
        // the traced messages.
        EXPECT_TRUE(r.caught.bThrown);
        EXPECT_EQ(c.nCode, r.caught.nCode);
        EXPECT_EQ("Bogus message code " + std::to_string(c.nCode), r.caught.text);
    }
}

TEST(COXBMPStreamReader, TruncatedFilesEndWithInputEOF)
{
    // Header fields stay as SmallBmp sets them; the file is 14 + 40 + 1024 + 8 = 1086 bytes.
    BmpFixture fields = SmallBmp(Bytes(8, 1)); // 2 rows of 4 bytes
    fields.bitCount = 8;
    fields.colors = RampColors(256);
    const Bytes whole = BuildBmp(fields);
    // The cuts fall at: an empty file, inside the 14-byte file header, just after it, inside the
    // information header, just after both headers, inside the 1024-byte colour table, and one byte
    // short of the last row.
    const size_t nCuts[] = {0, 10, 14, 17, 30, 54, 54 + 500, whole.size() - 1};
    for (size_t nCut : nCuts)
    {
        SCOPED_TRACE("cut at " + std::to_string(nCut) + " of " + std::to_string(whole.size()));
        // Each prefix is read in a fresh session. A cut anywhere must surface as JERR_INPUT_EOF,
        // never as a read of missing bytes.
        const ReadResult r = ReadBMP(Bytes(whole.begin(), whole.begin() + long(nCut)));
        EXPECT_TRUE(r.caught.bThrown);
        EXPECT_EQ(int(JERR_INPUT_EOF), r.caught.nCode);
        EXPECT_EQ("Premature end of input file", r.caught.text);
    }
    EXPECT_FALSE(ReadBMP(whole).caught.bThrown);
}

// Found by fuzzing: 59 bytes claiming 65500 x 65500 pixels had the library reserve some 12 GB
// for the whole-image array before the first row read failed.
TEST(COXBMPStreamReader, RowsPastTheEndOfTheFileAreRefusedBeforeAnyArray)
{
    // Three pixel bytes for a claim of 65500 rows of 196500 bytes each, about 12.9 GB.
    BmpFixture fields = SmallBmp(Bytes{'a', 'b', 'c'});
    fields.width = 65500;
    fields.height = 65500;
    CMemFile file;
    FillMemFile(file, BuildBmp(fields));
    CompressSession session;
    COXBMPStream stream(&file);
    // Only InitInput and StartInput run, so the refusal has to come from the dimension check
    // against the file's length.
    stream.InitInput(&session.cinfo);
    const CaughtJPEG caught = CatchJPEG([&] { stream.StartInput(&session.cinfo); });
    EXPECT_TRUE(caught.bThrown) << "refused by StartInput, not at the first row";
    EXPECT_EQ(int(JERR_INPUT_EOF), caught.nCode);
}

TEST(COXBMPStreamReader, FileErrorWhileReadingRowsIsInputEOF)
{
    // Writes of up to 1 MiB go through, which covers the whole BMP.
    FailingMemFile file(FailingMemFile::fileError, 1 << 20);
    FillMemFile(file, BuildBmp(SmallBmp(Bytes(24, 9))));
    CompressSession session;
    COXBMPStream stream(&file);
    stream.InitInput(&session.cinfo);
    stream.StartInput(&session.cinfo);
    // What starting the compressor would do before the first row is asked for.
    (*session.cinfo.mem->realize_virt_arrays)(reinterpret_cast<j_common_ptr>(&session.cinfo));
    // Reads are made to fail only after StartInput has read the header, so the failure hits the
    // row read. The file error must be reported as JERR_INPUT_EOF.
    file.m_bFailReads = true;
    const CaughtJPEG caught = CatchJPEG([&] { stream.GetPixelRows(&session.cinfo); });
    EXPECT_TRUE(caught.bThrown);
    EXPECT_EQ(int(JERR_INPUT_EOF), caught.nCode);
}
} // namespace
