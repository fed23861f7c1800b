// The JPEG file stream: opening by path, the 4096-byte source at and past the end of the file,
// and the compression side driven by the BMP reader.
#include "JPEGTestSupport.h"

#include "jpeg/COXBMPStream.h"
#include "jpeg/COXJPEGDecoder.h"
#include "jpeg/COXJPEGStream.h"

#include <gtest/gtest.h>

namespace
{
using namespace jpegtest;

const UINT kReadFlags = CFile::modeRead | CFile::shareDenyWrite;

TEST(COXJPEGStream, OpenAndCloseRules)
{
    ScratchDir dir;
    WriteFileBytes(dir.Path("a.jpg"), MakeJPEG(JPEGOptions()));

    COXJPEGStream stream(dir.Path("a.jpg").c_str());
    EXPECT_EQ(nullptr, stream.GetFile()) << "the constructor opens nothing";
    stream.Open(kReadFlags);
    CFile* pFile = stream.GetFile();
    ASSERT_NE(nullptr, pFile);
    // While a file is open, a second Open keeps the same CFile.
    stream.Open(kReadFlags);
    EXPECT_EQ(pFile, stream.GetFile()) << "a second Open re-opened the file";
    stream.Close();
    EXPECT_EQ(nullptr, stream.GetFile());
    // Close and Abort on a stream that is already closed do nothing and leave the file null.
    stream.Close();
    stream.Abort();
    EXPECT_EQ(nullptr, stream.GetFile());
}

TEST(COXJPEGStream, OpenFailuresAreFileExceptions)
{
    ScratchDir dir;
    struct Case
    {
        const char* name;
        std::string path;
        int nCause;
    };
    // An empty path fails as badPath and a missing file as fileNotFound, and in either case the
    // stream keeps no file.
    const Case cases[] = {
        {"empty path", "", CFileException::badPath},
        {"missing file", dir.Path("missing.jpg"), CFileException::fileNotFound},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        COXJPEGStream stream(c.path.c_str());
        EXPECT_EQ(c.nCause, CatchFileException([&] { stream.Open(kReadFlags); }).cause);
        EXPECT_EQ(nullptr, stream.GetFile());
    }
}

TEST(COXJPEGStream, EmptyFileFailsAtTheFirstFill)
{
    ScratchDir dir;
    WriteFileBytes(dir.Path("empty.jpg"), Bytes());
    COXJPEGStream stream(dir.Path("empty.jpg").c_str());
    stream.Open(kReadFlags);
    DecompressSession session;
    // The very first fill finds no bytes, which is an error rather than the early-end warning
    // given once some data has been read.
    const CaughtJPEG caught = CatchJPEG([&] { stream.ReadHeader(&session.cinfo); });
    EXPECT_TRUE(caught.bThrown);
    EXPECT_EQ(int(JERR_INPUT_EMPTY), caught.nCode);
    EXPECT_EQ("Empty input file", caught.text);
    EXPECT_EQ(std::string("Empty input file\n"), std::string(session.GetMessages()))
        << "no warning may precede the error";
}

TEST(COXJPEGStream, FillsPastTheEndGiveFakeMarkersAndOneWarning)
{
    JPEGOptions options;
    options.nWidth = 160;
    options.nHeight = 120;
    Bytes jpeg = MakeJPEG(options);
    ASSERT_GT(jpeg.size(), 4096u);
    // Cutting at exactly 4096 bytes lets the header read succeed from the first full fill, so the
    // next fill is the first one past the end.
    jpeg.resize(4096);
    ScratchDir dir;
    WriteFileBytes(dir.Path("cut.jpg"), jpeg);

    COXJPEGStream stream(dir.Path("cut.jpg").c_str());
    stream.Open(kReadFlags);
    DecompressSession session;
    stream.ReadHeader(&session.cinfo);
    jpeg_source_mgr* src = session.cinfo.src;
    ASSERT_NE(nullptr, src);
    EXPECT_TRUE(session.GetMessages().IsEmpty());

    for (int nFill = 1; nFill <= 3; ++nFill)
    {
        SCOPED_TRACE("fill past the end " + std::to_string(nFill));
        // Each fill past the end returns TRUE with two fake bytes, 0xFF and EOI, and counts a
        // warning. The warning text is still printed once, by the error manager's first-warning
        // rule.
        EXPECT_TRUE((*src->fill_input_buffer)(&session.cinfo));
        ASSERT_EQ(2u, src->bytes_in_buffer);
        EXPECT_EQ(0xFF, src->next_input_byte[0]);
        EXPECT_EQ(JPEG_EOI, src->next_input_byte[1]);
        EXPECT_EQ(std::string("Premature end of JPEG file\n"), std::string(session.GetMessages()));
        EXPECT_EQ(nFill, session.err.num_warnings);
    }

    // A skip beyond the end keeps filling with markers until the count is used up.
    (*src->skip_input_data)(&session.cinfo, 4097);
    // Each refill past the end supplies only two bytes, so skipping 4097 takes roughly two
    // thousand fills, each counted as a warning. What is left afterwards is at most the two marker
    // bytes.
    EXPECT_LE(src->bytes_in_buffer, 2u);
    EXPECT_GT(session.err.num_warnings, 1000);
    EXPECT_EQ(std::string("Premature end of JPEG file\n"), std::string(session.GetMessages()));
}

// A file error part way is an early end of file: the image is completed from what came.
TEST(COXJPEGStream, ReadFailingPartWayGivesFakeMarkerAndWarning)
{
    JPEGOptions options;
    options.nWidth = 160;
    options.nHeight = 120;
    const Bytes jpeg = MakeJPEG(options);
    ASSERT_GT(jpeg.size(), 4096u);
    bool bClosed = false, bDeleted = false;
    // The spy file sets the two flags when it is closed and when it is deleted, and the planted
    // stream reads it instead of opening the path.
    ClosingSpyFile* pFile = new ClosingSpyFile(&bClosed, &bDeleted);
    FillMemFile(*pFile, jpeg);
    PlantedJPEGStream stream("planted.jpg", pFile);
    stream.Open(kReadFlags);
    DecompressSession session;
    stream.ReadHeader(&session.cinfo);
    EXPECT_TRUE(session.GetMessages().IsEmpty());

    // From here on reads fail, and the fill treats that failure like reaching the end of the file.
    pFile->m_bFailReads = true;
    jpeg_source_mgr* src = session.cinfo.src;
    EXPECT_TRUE((*src->fill_input_buffer)(&session.cinfo));
    ASSERT_EQ(2u, src->bytes_in_buffer);
    EXPECT_EQ(0xFF, src->next_input_byte[0]);
    EXPECT_EQ(JPEG_EOI, src->next_input_byte[1]);
    EXPECT_EQ(1, session.err.num_warnings);
    EXPECT_EQ(std::string("Premature end of JPEG file\n"), std::string(session.GetMessages()));
}

TEST(COXJPEGStream, DestroyingAnOpenStreamClosesAndDeletesItsFile)
{
    bool bClosed = false, bDeleted = false;
    {
        PlantedJPEGStream stream("planted.jpg", new ClosingSpyFile(&bClosed, &bDeleted));
        stream.Open(kReadFlags);
        ASSERT_NE(nullptr, stream.GetFile());
    }
    // The stream owns the file it opened, so its destructor both closes and deletes it.
    EXPECT_TRUE(bClosed);
    EXPECT_TRUE(bDeleted);
}

TEST(COXJPEGStream, SkipWithinTheBufferOnlyAdvances)
{
    ScratchDir dir;
    WriteFileBytes(dir.Path("a.jpg"), MakeJPEG(JPEGOptions()));
    COXJPEGStream stream(dir.Path("a.jpg").c_str());
    stream.Open(kReadFlags);
    DecompressSession session;
    stream.ReadHeader(&session.cinfo);
    jpeg_source_mgr* src = session.cinfo.src;
    const size_t nLeft = src->bytes_in_buffer;
    // Having more than 10 bytes in the buffer keeps the skip inside it, so no fill is needed.
    ASSERT_GT(nLeft, 10u);
    const JOCTET* pNext = src->next_input_byte;
    // Skips of 0 and of a negative count change nothing, and only the skip of 10 moves the pointer
    // and lowers the count.
    for (long nSkip : {0L, -5L, 10L})
        (*src->skip_input_data)(&session.cinfo, nSkip);
    EXPECT_EQ(nLeft - 10, src->bytes_in_buffer);
    EXPECT_EQ(pNext + 10, src->next_input_byte);
}

// BMP reader -> compressor -> JPEG destination -> decoder: the picture and its density survive.
TEST(COXJPEGStream, CompressesWhatTheBMPReaderDelivers)
{
    const int nWidth = 16, nHeight = 16;
    BmpFixture fields;
    fields.width = nWidth;
    fields.height = nHeight;
    // 2835 pixels per metre in each direction; the density check after decoding compares against
    // this value.
    fields.xPels = 2835;
    fields.yPels = 2835;
    Bytes pixels;
    for (int y = 0; y < nHeight; ++y) // file order: bottom row first
        for (int x = 0; x < nWidth; ++x)
        {
            const uint8_t nRed = y < nHeight / 2 ? 200 : 40; // bottom half red
            // 24-bit BMP pixels are stored blue, green, red, so nRed is the last byte of each
            // triple.
            pixels.insert(pixels.end(), {uint8_t(20), uint8_t(90), nRed});
        }
    fields.bits = pixels;
    CMemFile bmpFile;
    FillMemFile(bmpFile, BuildBmp(fields));

    ScratchDir dir;
    {
        CompressSession session;
        COXBMPStream bmp(&bmpFile);
        COXJPEGStream jpeg(dir.Path("out.jpg").c_str());
        // jpeg_set_defaults depends on in_color_space, so that field is set first.
        // jpeg_default_colorspace then picks the JPEG colour space after the reader has started.
        session.cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&session.cinfo);
        bmp.InitInput(&session.cinfo);
        bmp.StartInput(&session.cinfo);
        jpeg_default_colorspace(&session.cinfo);
        jpeg_set_quality(&session.cinfo, 100, TRUE);
        // Quality 100 with 1x1 sampling, so no chroma subsampling, keeps the round trip within the
        // tolerance of 6 checked below.
        session.cinfo.comp_info[0].h_samp_factor = 1;
        session.cinfo.comp_info[0].v_samp_factor = 1;
        jpeg.Open(CFile::modeCreate | CFile::modeWrite);
        jpeg.InstallDestination(&session.cinfo);
        jpeg.StartCompress(&session.cinfo);
        while (session.cinfo.next_scanline < session.cinfo.image_height)
        {
            // GetPixelRows returns how many rows it placed in m_buffer, and exactly that many rows
            // are written.
            const JDIMENSION nRows = bmp.GetPixelRows(&session.cinfo);
            jpeg.WriteScanlines(&session.cinfo, bmp.m_buffer, nRows);
        }
        jpeg.FinishCompress(&session.cinfo);
        bmp.FinishInput(&session.cinfo);
        // Closing the file inside this block finishes out.jpg before it is decoded below.
        jpeg.Close();
    }

    CMemFile decoded;
    COXBMPStream out(&decoded);
    COXJPEGStream in(dir.Path("out.jpg").c_str());
    COXJPEGDecoder decoder;
    // Decode returns 0 on success.
    ASSERT_EQ(0, decoder.Decode(&in, &out));
    ParsedBMP bmp;
    ASSERT_TRUE(ParseBMP(MemFileBytes(decoded), bmp));
    EXPECT_EQ(nWidth, bmp.nWidth);
    EXPECT_EQ(nHeight, bmp.nHeight);
    // 2835 comes back as 2800, so the round trip keeps only whole hundreds of pixels per metre,
    // which is 28 per centimetre.
    EXPECT_EQ(2800, bmp.nXPels);
    EXPECT_EQ(2800, bmp.nYPels);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            for (int c = 0; c < 3; ++c)
            {
                const int nExpected = pixels[size_t((y * nWidth + x) * 3 + c)];
                // The source pixels and the parsed rows are both in file order, bottom row first,
                // so row y compares directly.
                const int nActual = bmp.rows[size_t(y)][size_t(x * 3 + c)];
                ASSERT_NEAR(nExpected, nActual, 6)
                    << "file row " << y << ", pixel " << x << ", byte " << c;
            }
}
} // namespace
