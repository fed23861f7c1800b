// The BMP file image the writer produces: header fields, row padding, colour tables, and the
// failures of its file.
#include "JPEGTestSupport.h"

#include "jpeg/COXBMPStream.h"
#include "jpeg/COXJPEGDecoder.h"
#include "jpeg/COXJPEGStream.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace jpegtest;

struct Decoded
{
    // -1 until Decode returns, so a throw can be told apart from a status of 0.
    short nStatus = -1;
    CaughtJPEG caught;
    Bytes bytes;
};

// Decodes the JPEG bytes through a file into a BMP stream on the given memory file.
Decoded DecodeInto(const Bytes& jpeg, CMemFile& memFile, COXJPEGDecoder& decoder)
{
    // COXJPEGStream reads from a path, so the JPEG bytes are first written to a scratch file.
    ScratchDir dir;
    WriteFileBytes(dir.Path("in.jpg"), jpeg);
    Decoded result;
    COXBMPStream bmp(&memFile);
    COXJPEGStream source(dir.Path("in.jpg").c_str());
    result.caught = CatchJPEG([&] { result.nStatus = decoder.Decode(&source, &bmp); });
    // The memory file's bytes are taken even after a throw, so the failure tests can check what
    // was written.
    result.bytes = MemFileBytes(memFile);
    return result;
}

TEST(COXBMPStreamWriter, HeaderFieldsAndPadding)
{
    struct Case
    {
        const char* name;
        JPEGOptions options;
        int nBits;
        size_t nRowWidth;
        uint32_t nOffset;
        int nXPels, nYPels;
    };
    // Builds JPEG options for a size, a component count and a JFIF density.
    auto make = [](int w, int h, int components, int unit, int xd, int yd)
    {
        JPEGOptions o;
        o.nWidth = w;
        o.nHeight = h;
        o.nComponents = components;
        o.nDensityUnit = unit;
        o.nXDensity = xd;
        o.nYDensity = yd;
        return o;
    };
    const Case cases[] = {
        {"colour 101 wide: one pad byte", make(101, 7, 3, 0, 1, 1), 24, 304, 54, 0, 0},
        {"colour 100 wide: no padding", make(100, 5, 3, 0, 1, 1), 24, 300, 54, 0, 0},
        {"gray 285 x 65: three pad bytes", make(285, 65, 1, 0, 1, 1), 8, 288, 1078, 0, 0},
        {"dots per cm become pixels per metre", make(8, 8, 3, 2, 28, 30), 24, 24, 54, 2800, 3000},
        {"dots per inch are not converted", make(8, 8, 3, 1, 72, 96), 24, 24, 54, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMemFile memFile;
        COXJPEGDecoder decoder;
        const Decoded d = DecodeInto(MakeJPEG(c.options), memFile, decoder);
        ASSERT_FALSE(d.caught.bThrown) << d.caught.text;
        EXPECT_EQ(0, d.nStatus);
        ParsedBMP bmp;
        ASSERT_TRUE(ParseBMP(d.bytes, bmp));
        EXPECT_EQ(c.options.nWidth, bmp.nWidth);
        EXPECT_EQ(c.options.nHeight, bmp.nHeight);
        EXPECT_EQ(c.nBits, bmp.nBitCount);
        EXPECT_EQ(c.nRowWidth, bmp.nRowWidth);
        EXPECT_EQ(c.nOffset, bmp.nDataOffset);
        // For example, gray: 1078 + 288 x 65 = 19798.
        EXPECT_EQ(c.nOffset + c.nRowWidth * size_t(c.options.nHeight), size_t(bmp.nFileSize));
        EXPECT_EQ(size_t(bmp.nFileSize), d.bytes.size()) << "nothing may follow the last row";
        EXPECT_EQ(40u, bmp.nHeaderSize);
        EXPECT_EQ(1, bmp.nPlanes);
        EXPECT_EQ(0u, bmp.nCompression);
        EXPECT_EQ(c.nXPels, bmp.nXPels);
        EXPECT_EQ(c.nYPels, bmp.nYPels);
        EXPECT_EQ(c.nBits == 8 ? 256u : 0u, bmp.nColorsUsed);
        // The pad is the padded row width minus the pixel bytes of one row.
        const Bytes zeros(bmp.nRowWidth - bmp.rows[0].size(), 0);
        for (size_t y = 0; y < bmp.pads.size(); ++y)
            ASSERT_EQ(zeros, bmp.pads[y]) << "padding of file row " << y;
        if (c.nBits == 8)
        {
            // An unquantized gray file gets a grey ramp: entry i is i, i, i, 0.
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(Bytes({uint8_t(i), uint8_t(i), uint8_t(i), 0}),
                          Bytes(bmp.colorTable.begin() + i * 4, bmp.colorTable.begin() + i * 4 + 4))
                    << "grey ramp entry " << i;
        }
    }
}

// Memory handed out by the library may hold anything: this stream's whole-image rows come
// filled with 0xAA whenever they are taken for writing, so only the writer's own zeroing can
// make the padding zero.
class CDirtyMemoryBMPStream : public COXBMPStream
{
public:
    using COXBMPStream::COXBMPStream;
    // Calls the base InitOutput first, then puts AccessDirty into this decompressor's memory
    // manager, so every later virtual-array access by the decoder goes through it.
    BOOL InitOutput(j_decompress_ptr cinfo, int nUnused) override
    {
        BOOL bResult = COXBMPStream::InitOutput(cinfo, nUnused);
        s_pfnAccess = cinfo->mem->access_virt_sarray;
        cinfo->mem->access_virt_sarray = AccessDirty;
        return bResult;
    }

private:
    // Forwards to the saved function, then overwrites every row taken for writing with 0xAA across
    // the padded width. Rows taken read-only are left as they are.
    static JSAMPARRAY AccessDirty(j_common_ptr common, jvirt_sarray_ptr array, JDIMENSION nStart,
                                  JDIMENSION nRows, boolean bWritable)
    {
        JSAMPARRAY rows = s_pfnAccess(common, array, nStart, nRows, bWritable);
        const j_decompress_ptr cinfo = reinterpret_cast<j_decompress_ptr>(common);
        // The padded row width: output width times components, rounded up to 4; for example 101 x
        // 3 = 303 gives 304.
        const size_t nRowWidth = (cinfo->output_width * cinfo->output_components + 3) / 4 * 4;
        if (bWritable)
            for (JDIMENSION i = 0; i < nRows; ++i)
                std::fill(rows[i], rows[i] + nRowWidth, JSAMPLE(0xAA));
        return rows;
    }
    // A single static slot, so it holds the manager function saved by the most recent InitOutput.
    static JSAMPARRAY (*s_pfnAccess)(j_common_ptr, jvirt_sarray_ptr, JDIMENSION, JDIMENSION,
                                     boolean);
};
JSAMPARRAY (*CDirtyMemoryBMPStream::s_pfnAccess)
(j_common_ptr, jvirt_sarray_ptr, JDIMENSION, JDIMENSION, boolean) = nullptr;

TEST(COXBMPStreamWriter, PaddingIsZeroedInUsedMemory)
{
    for (int nComponents : {3, 1})
    {
        SCOPED_TRACE(nComponents);
        JPEGOptions options;
        // 303 bytes pad to 304 in colour, and 101 bytes pad to 104 in gray.
        options.nWidth = 101; // one pad byte in colour, three in gray
        options.nHeight = 9;
        options.nComponents = nComponents;
        ScratchDir dir;
        WriteFileBytes(dir.Path("in.jpg"), MakeJPEG(options));
        CMemFile memFile;
        CDirtyMemoryBMPStream bmp(&memFile);
        COXJPEGStream source(dir.Path("in.jpg").c_str());
        COXJPEGDecoder decoder;
        const CaughtJPEG caught = CatchJPEG([&] { decoder.Decode(&source, &bmp); });
        ASSERT_FALSE(caught.bThrown) << caught.text;
        ParsedBMP parsed;
        ASSERT_TRUE(ParseBMP(MemFileBytes(memFile), parsed));
        // Every one of the 9 file rows must carry all-zero padding, even though its memory was
        // filled with 0xAA.
        ASSERT_EQ(9u, parsed.pads.size());
        for (size_t y = 0; y < parsed.pads.size(); ++y)
            EXPECT_EQ(Bytes(nComponents == 3 ? 1 : 3, 0), parsed.pads[y]) << "file row " << y;
    }
}

TEST(COXBMPStreamWriter, GrayFileOfTheDocumentedSize)
{
    JPEGOptions options;
    options.nWidth = 285;
    options.nHeight = 65;
    options.nComponents = 1;
    CMemFile memFile;
    COXJPEGDecoder decoder;
    // 1078 + 288 x 65 = 19798.
    EXPECT_EQ(19798u, DecodeInto(MakeJPEG(options), memFile, decoder).bytes.size());
}

TEST(COXBMPStreamWriter, QuantizedTableIsPaddedTo256)
{
    JPEGOptions options;
    options.nWidth = 40;
    options.nHeight = 30;
    CMemFile memFile;
    COXJPEGDecoder decoder;
    // Ask for 216 colours with one-pass quantization.
    decoder.m_nColors = 216;
    decoder.m_bOnePass = TRUE;
    const Decoded d = DecodeInto(MakeJPEG(options), memFile, decoder);
    ASSERT_FALSE(d.caught.bThrown) << d.caught.text;
    ParsedBMP bmp;
    ASSERT_TRUE(ParseBMP(d.bytes, bmp));
    EXPECT_EQ(8, bmp.nBitCount);
    EXPECT_EQ(256u, bmp.nColorsUsed);
    // 40 one-byte indexes per row, already a multiple of 4, so there is no padding.
    EXPECT_EQ(40u, bmp.nRowWidth);
    ASSERT_EQ(1024u, bmp.colorTable.size());
    // The one-pass quantizer's 6 x 6 x 6 cube, red varying slowest; stored blue, green, red, 0.
    const uint8_t levels[6] = {0, 51, 102, 153, 204, 255};
    for (int i = 0; i < 256; ++i)
    {
        const Bytes expected = i < 216
                                   ? Bytes({levels[i % 6], levels[(i / 6) % 6], levels[i / 36], 0})
                                   : Bytes({0, 0, 0, 0});
        ASSERT_EQ(expected,
                  Bytes(bmp.colorTable.begin() + i * 4, bmp.colorTable.begin() + i * 4 + 4))
            << "entry " << i;
    }
    // The 216 used entries come first, so every index must be below 216.
    for (const Bytes& row : bmp.rows)
        for (uint8_t nIndex : row)
            ASSERT_LT(nIndex, 216) << "pixel indexes a padding entry";
}

// A quantized gray image has one colour-map row: each entry is its grey three times.
TEST(COXBMPStreamWriter, QuantizedGrayTableRepeatsTheGrey)
{
    JPEGOptions options;
    options.nWidth = 16;
    options.nHeight = 8;
    options.nComponents = 1;
    CMemFile memFile;
    COXJPEGDecoder decoder;
    decoder.m_nColors = 16;
    decoder.m_bOnePass = TRUE;
    const Decoded d = DecodeInto(MakeJPEG(options), memFile, decoder);
    ASSERT_FALSE(d.caught.bThrown) << d.caught.text;
    ParsedBMP bmp;
    ASSERT_TRUE(ParseBMP(d.bytes, bmp));
    EXPECT_EQ(8, bmp.nBitCount);
    ASSERT_EQ(1024u, bmp.colorTable.size());
    // The one-pass quantizer's 16 evenly spaced greys, 17 apart; then empty entries.
    for (int i = 0; i < 256; ++i)
    {
        // Entry 15 is 255, the brightest grey.
        const uint8_t nGrey = uint8_t(i * 17);
        const Bytes expected = i < 16 ? Bytes({nGrey, nGrey, nGrey, 0}) : Bytes({0, 0, 0, 0});
        ASSERT_EQ(expected,
                  Bytes(bmp.colorTable.begin() + i * 4, bmp.colorTable.begin() + i * 4 + 4))
            << "entry " << i;
    }
}

TEST(COXBMPStreamWriter, CMYKIsRefusedBeforeAnythingIsWritten)
{
    JPEGOptions options;
    options.nComponents = 4;
    CMemFile memFile;
    COXJPEGDecoder decoder;
    const Decoded d = DecodeInto(MakeJPEG(options), memFile, decoder);
    EXPECT_TRUE(d.caught.bThrown);
    EXPECT_EQ(OXBMP_BAD_COLORSPACE, d.caught.nCode);
    EXPECT_EQ("Bogus message code 1005", d.caught.text);
    // Nothing at all is written to the file.
    EXPECT_EQ(0u, memFile.GetLength());
}

TEST(COXBMPStreamWriter, WriteFailuresAreLibraryErrors)
{
    struct Case
    {
        const char* name;
        DWORD nAllowed;
    };
    // 8 x 8 colour: headers 54 bytes, then 8 rows of 24.
    const Case cases[] = {
        {"file header", 0},
        {"information header", 14},
        {"pixel rows", 54 + 24 * 3},
    };
    JPEGOptions options;
    options.nWidth = 8;
    options.nHeight = 8;
    const Bytes jpeg = MakeJPEG(options);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FailingMemFile memFile(FailingMemFile::fileError, c.nAllowed);
        COXJPEGDecoder decoder;
        const Decoded d = DecodeInto(jpeg, memFile, decoder);
        EXPECT_TRUE(d.caught.bThrown) << "a short file passed for a picture";
        EXPECT_EQ(int(JERR_FILE_WRITE), d.caught.nCode);
        EXPECT_EQ("Output file write error --- out of disk space?", d.caught.text);
        // The processor map must be empty after the failure.
        EXPECT_EQ(0, COXJPEGProcessor::GetProcessorMap().GetCount());
    }
}

// The image array is protected; whether it was asked for is what these tests are about.
class ExposedBMPStream : public COXBMPStream
{
public:
    using COXBMPStream::COXBMPStream;
    using COXBMPStream::m_pWholeImage;
};

// The JPEG with its frame header claiming another size.
Bytes WithClaimedSize(Bytes jpeg, unsigned nWidth, unsigned nHeight)
{
    // Starts after the 2-byte start-of-image marker and walks the marker segments. Each step skips
    // 2 marker bytes plus the big-endian segment length. The walk stops at the first byte that is
    // not 0xFF, or when fewer than 10 bytes remain.
    for (size_t i = 2; i + 9 < jpeg.size() && jpeg[i] == 0xFF;
         i += 2 + (size_t(jpeg[i + 2]) << 8 | jpeg[i + 3]))
    {
        // 0xC0 is a baseline frame header and 0xC2 a progressive one.
        if (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)
        {
            // The frame header holds a 1-byte precision after the length, then the height and the
            // width as big-endian 16-bit values, starting 5 bytes into the segment.
            const uint8_t size[4] = {uint8_t(nHeight >> 8), uint8_t(nHeight), uint8_t(nWidth >> 8),
                                     uint8_t(nWidth)};
            std::copy(size, size + 4, jpeg.begin() + long(i) + 5);
            return jpeg;
        }
    }
    // Without a frame header the bytes come back unchanged and the test is marked failed.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

Bytes ReadFuzzInput(const std::string& name)
{
    // Reads a stored regression input by file name from the fuzz directory.
    return ReadFileBytes(std::string(QUARN_FUZZ_REGRESSIONS_DIR) + "/fuzz_jpeg_convert/" + name);
}

// Found by fuzzing: some hundred bytes claiming hundreds of megapixels were decoded to the
// claimed size, the library making up every missing row. What the header claims is refused
// before the array is asked for; up to the cap, rows times padded row bytes, it is taken.
TEST(COXBMPStreamWriter, PixelDataPastTheCapIsRefusedBeforeAnyArray)
{
    struct Case
    {
        const char* name;
        Bytes jpeg;
        const char* text; // nullptr: accepted
    };
    JPEGOptions gray;
    gray.nWidth = 8;
    gray.nHeight = 8;
    gray.nComponents = 1;
    const Bytes grayJPEG = MakeJPEG(gray);
    const Bytes colourJPEG = MakeJPEG(JPEGOptions());
    // The cap is 134217728 bytes.
    static_assert(OXBMP_MAX_PIXEL_BYTES == 16384ULL * 8192, "the cases are cut for 128 MiB");
    const Case cases[] = {
        {"fuzz input: gray", ReadFuzzInput("claims-52233x32775-gray.jpg"),
         "Image trop grande : 52233 x 32775 pixels"},
        {"fuzz input: progressive colour", ReadFuzzInput("claims-11273x16128-progressive.jpg"),
         "Image trop grande : 11273 x 16128 pixels"},
        {"gray, the cap exactly", WithClaimedSize(grayJPEG, 16384, 8192), nullptr},
        {"gray, one row more", WithClaimedSize(grayJPEG, 16384, 8193),
         "Image trop grande : 16384 x 8193 pixels"},
        {"gray, over by its row padding only", WithClaimedSize(grayJPEG, 4095, 32775),
         "Image trop grande : 4095 x 32775 pixels"},
        {"colour, rows padded to the cap exactly", WithClaimedSize(colourJPEG, 5461, 8192),
         nullptr},
        {"colour, one row more", WithClaimedSize(colourJPEG, 5461, 8193),
         "Image trop grande : 5461 x 8193 pixels"},
        {"colour, past the file size field too", WithClaimedSize(colourJPEG, 65500, 65500),
         "Image trop grande : 65500 x 65500 pixels"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.jpeg.empty());
        DecompressSession session;
        jpeg_mem_src(&session.cinfo, c.jpeg.data(), c.jpeg.size());
        // Only the header is read, so InitOutput sees the claimed size without any decoding.
        ASSERT_EQ(JPEG_HEADER_OK, jpeg_read_header(&session.cinfo, TRUE));
        CMemFile memFile;
        ExposedBMPStream bmp(&memFile);
        const CaughtJPEG caught = CatchJPEG([&] { bmp.InitOutput(&session.cinfo, 1); });
        if (c.text == nullptr)
        {
            EXPECT_FALSE(caught.bThrown) << caught.text;
            // An accepted size must still have obtained its whole-image array.
            EXPECT_NE(nullptr, bmp.m_pWholeImage);
            continue;
        }
        EXPECT_TRUE(caught.bThrown);
        EXPECT_EQ(OXBMP_TOO_LARGE, caught.nCode);
        EXPECT_EQ(c.text, caught.text);
        // A refusal leaves both the array and the row buffer unrequested.
        EXPECT_EQ(nullptr, bmp.m_pWholeImage);
        EXPECT_EQ(nullptr, bmp.m_buffer);
    }
}
} // namespace
