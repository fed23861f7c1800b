// The decoder: how its settings reach libjpeg, its status values, and what it leaves behind
// when a decode fails, whatever the exception.
#include "JPEGTestSupport.h"

#include "jpeg/COXBMPStream.h"
#include "jpeg/COXJPEGDecoder.h"
#include "jpeg/COXJPEGStream.h"

#include <gtest/gtest.h>

namespace
{
using namespace jpegtest;

class COXJPEGDecoderTest : public testing::Test
{
protected:
    // After every test the processor map must be empty again.
    void TearDown() override
    {
        EXPECT_EQ(0, COXJPEGProcessor::GetProcessorMap().GetCount()) << "entry left in the map";
    }
    // Writes the bytes into the scratch directory and returns the full path.
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        WriteFileBytes(m_dir.Path(name), bytes);
        return m_dir.Path(name);
    }
    ScratchDir m_dir;
};

TEST_F(COXJPEGDecoderTest, ApplySettings)
{
    // The libjpeg fields each case expects after ApplySettings.
    struct Expected
    {
        boolean bQuantize;
        int nDesired;
        J_DCT_METHOD dct;
        J_DITHER_MODE dither;
        boolean bFancy;
        boolean bTwoPass;
        J_COLOR_SPACE space;
        unsigned nScaleDenom;
        long nMaxMemory; // -1: libjpeg's own
    };
    struct Case
    {
        const char* name;
        void (*set)(COXJPEGDecoder&);
        Expected expected;
    };
    const Case cases[] = {
        {"defaults touch nothing",
         [](COXJPEGDecoder&) {},
         {FALSE, 256, JDCT_ISLOW, JDITHER_FS, TRUE, TRUE, JCS_RGB, 1, -1}},
        {"the conversion's settings",
         [](COXJPEGDecoder& d)
         {
             d.m_bFast = TRUE;
             d.m_bNoSmoothing = TRUE;
             d.m_bOnePass = TRUE;
             d.SetDitherMethod(1);
         },
         {FALSE, 216, JDCT_IFAST, JDITHER_ORDERED, FALSE, FALSE, JCS_RGB, 1, -1}},
        {"colour count survives the fast preset",
         [](COXJPEGDecoder& d)
         {
             d.m_nColors = 64;
             d.m_bFast = TRUE;
             d.m_nDCTMethod = 3;
         },
         {TRUE, 64, JDCT_IFAST, JDITHER_ORDERED, FALSE, FALSE, JCS_RGB, 1, -1}},
        {"colour count alone",
         [](COXJPEGDecoder& d) { d.m_nColors = 32; },
         {TRUE, 32, JDCT_ISLOW, JDITHER_FS, TRUE, TRUE, JCS_RGB, 1, -1}},
        {"float DCT, no dither",
         [](COXJPEGDecoder& d)
         {
             d.m_nDCTMethod = 3;
             d.SetDitherMethod(3);
         },
         {FALSE, 256, JDCT_FLOAT, JDITHER_NONE, TRUE, TRUE, JCS_RGB, 1, -1}},
        {"fast DCT, ordered dither",
         [](COXJPEGDecoder& d)
         {
             d.m_nDCTMethod = 2;
             d.SetDitherMethod(2);
         },
         {FALSE, 256, JDCT_IFAST, JDITHER_ORDERED, TRUE, TRUE, JCS_RGB, 1, -1}},
        {"unknown codes leave the defaults",
         [](COXJPEGDecoder& d)
         {
             d.m_nDCTMethod = 4;
             d.SetDitherMethod(-1);
             d.m_nScale = 5;
         },
         {FALSE, 256, JDCT_ISLOW, JDITHER_FS, TRUE, TRUE, JCS_RGB, 1, -1}},
        {"scale 0",
         [](COXJPEGDecoder& d) { d.m_nScale = 0; },
         {FALSE, 256, JDCT_ISLOW, JDITHER_FS, TRUE, TRUE, JCS_RGB, 1, -1}},
        {"scale 2",
         [](COXJPEGDecoder& d) { d.m_nScale = 2; },
         {FALSE, 256, JDCT_ISLOW, JDITHER_FS, TRUE, TRUE, JCS_RGB, 2, -1}},
        {"scale 3",
         [](COXJPEGDecoder& d) { d.m_nScale = 3; },
         {FALSE, 256, JDCT_ISLOW, JDITHER_FS, TRUE, TRUE, JCS_RGB, 4, -1}},
        {"scale 4",
         [](COXJPEGDecoder& d) { d.m_nScale = 4; },
         {FALSE, 256, JDCT_ISLOW, JDITHER_FS, TRUE, TRUE, JCS_RGB, 8, -1}},
        {"grayscale and one pass",
         [](COXJPEGDecoder& d)
         {
             d.m_bGrayscale = TRUE;
             d.m_bOnePass = TRUE;
         },
         {FALSE, 256, JDCT_ISLOW, JDITHER_FS, TRUE, FALSE, JCS_GRAYSCALE, 1, -1}},
        {"memory limit in thousands",
         [](COXJPEGDecoder& d) { d.m_nMaxMemory = 500; },
         {FALSE, 256, JDCT_ISLOW, JDITHER_FS, TRUE, TRUE, JCS_RGB, 1, 500000}},
    };
    const Bytes jpeg = MakeJPEG(JPEGOptions());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr err{};
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
        // A real header is read, so every field starts at libjpeg's defaults for a colour JPEG.
        jpeg_read_header(&cinfo, TRUE);
        const long nDefaultMemory = cinfo.mem->max_memory_to_use;
        // Raised before ApplySettings, which must bring it back to 0.
        err.trace_level = 4;

        COXJPEGDecoder decoder;
        c.set(decoder);
        decoder.ApplySettings(&cinfo);
        const Expected& e = c.expected;
        EXPECT_EQ(0, err.trace_level);
        EXPECT_EQ(e.bQuantize, cinfo.quantize_colors);
        EXPECT_EQ(e.nDesired, cinfo.desired_number_of_colors);
        EXPECT_EQ(e.dct, cinfo.dct_method);
        EXPECT_EQ(e.dither, cinfo.dither_mode);
        EXPECT_EQ(e.bFancy, cinfo.do_fancy_upsampling);
        EXPECT_EQ(e.bTwoPass, cinfo.two_pass_quantize);
        EXPECT_EQ(e.space, cinfo.out_color_space);
        EXPECT_EQ(1u, cinfo.scale_num);
        EXPECT_EQ(e.nScaleDenom, cinfo.scale_denom);
        EXPECT_EQ(e.nMaxMemory < 0 ? nDefaultMemory : e.nMaxMemory, cinfo.mem->max_memory_to_use);
        jpeg_destroy_decompress(&cinfo);
    }
}

TEST_F(COXJPEGDecoderTest, ScaleEighthRoundsUp)
{
    JPEGOptions options;
    options.nWidth = 101;
    options.nHeight = 75;
    COXJPEGStream source(Write("a.jpg", MakeJPEG(options)).c_str());
    CMemFile memFile;
    COXBMPStream bmp(&memFile);
    COXJPEGDecoder decoder;
    decoder.m_nScale = 4;
    EXPECT_EQ(0, decoder.Decode(&source, &bmp));
    ParsedBMP parsed;
    ASSERT_TRUE(ParseBMP(MemFileBytes(memFile), parsed));
    // Eighth scale rounds up: 101 / 8 = 12.6 becomes 13, and 75 / 8 = 9.4 becomes 10.
    EXPECT_EQ(13, parsed.nWidth);
    EXPECT_EQ(10, parsed.nHeight);
}

TEST_F(COXJPEGDecoderTest, StatusAndStreamsAfterADecode)
{
    JPEGOptions options;
    options.nWidth = 120;
    options.nHeight = 90;
    Bytes jpeg = MakeJPEG(options);
    struct Case
    {
        const char* name;
        size_t nSize;
        short nStatus;
        const char* messages;
    };
    const Case cases[] = {
        {"whole file", jpeg.size(), 0, ""},
        {"cut inside the image", jpeg.size() * 2 / 3, 2, "Premature end of JPEG file\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        COXJPEGStream source(
            Write("a.jpg", Bytes(jpeg.begin(), jpeg.begin() + long(c.nSize))).c_str());
        CMemFile memFile;
        COXBMPStream bmp(&memFile);
        COXJPEGDecoder decoder;
        EXPECT_EQ(c.nStatus, decoder.Decode(&source, &bmp));
        EXPECT_EQ(std::string(c.messages), std::string(decoder.GetMessages()));
        EXPECT_EQ(nullptr, source.GetFile()) << "source not closed";
        EXPECT_EQ(nullptr, bmp.GetFile()) << "destination not closed";
        EXPECT_EQ(memFile.GetLength(), memFile.GetPosition());
        // 120 x 3 = 360 bytes per row, with no padding: 54 + 360 x 90 = 32454 bytes.
        EXPECT_EQ(size_t(54 + 360 * 90), size_t(memFile.GetLength()));
    }
}

TEST_F(COXJPEGDecoderTest, FailuresBecomeCOXJPEGException)
{
    struct Case
    {
        const char* name;
        std::string path;
        int nCode;
        std::string text;
    };
    const std::string missing = m_dir.Path("missing.jpg");
    const Case cases[] = {
        {"missing file", missing, CFileException::fileNotFound, missing + " est introuvable."},
        {"empty path", "", CFileException::badPath,
         "un fichier non nommé contient un chemin non valide."},
        {"empty file", Write("empty.jpg", Bytes()), JERR_INPUT_EMPTY, "Empty input file"},
        {"not a JPEG", Write("text.jpg", Bytes({'h', 'e', 'l', 'l', 'o'})), JERR_NO_SOI,
         "Not a JPEG file: starts with 0x68 0x65"},
        {"tables only", Write("tables.jpg", MakeTablesOnlyJPEG()), JERR_NO_IMAGE,
         "JPEG datastream contains no image"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        COXJPEGStream source(c.path.c_str());
        CMemFile memFile;
        COXBMPStream bmp(&memFile);
        COXJPEGDecoder decoder;
        const CaughtJPEG caught = CatchJPEG([&] { decoder.Decode(&source, &bmp); });
        EXPECT_TRUE(caught.bThrown);
        EXPECT_EQ(c.nCode, caught.nCode);
        EXPECT_EQ(c.text, caught.text);
        // Nothing is written to the destination whatever the failure.
        EXPECT_EQ(0u, memFile.GetLength());
        EXPECT_EQ(0, COXJPEGProcessor::GetProcessorMap().GetCount());
        // Library errors leave their text in the messages; file errors never reach libjpeg.
        const bool bFileError = c.path.empty() || c.path == missing;
        EXPECT_EQ(bFileError ? std::string() : c.text + "\n", std::string(decoder.GetMessages()));
        // File errors abort both streams; after a library error their owners close them.
        EXPECT_EQ(bFileError ? nullptr : &memFile, bmp.GetFile());
        EXPECT_EQ(bFileError, source.GetFile() == nullptr);
    }
}

// The decode is done when closing the source fails: its file error still becomes the one
// exception type, the file is gone and nothing is left in the map.
TEST_F(COXJPEGDecoderTest, CloseFailureAfterTheDecodeBecomesCOXJPEGException)
{
    bool bClosed = false, bDeleted = false;
    // The spy file sets the two flags when it is closed and when it is deleted.
    ClosingSpyFile* pFile = new ClosingSpyFile(&bClosed, &bDeleted);
    FillMemFile(*pFile, MakeJPEG(JPEGOptions()));
    // The file's Close is made to fail.
    pFile->m_bFailClose = true;
    PlantedJPEGStream source("planted.jpg", pFile);
    CMemFile memFile;
    COXBMPStream bmp(&memFile);
    COXJPEGDecoder decoder;
    const CaughtJPEG caught = CatchJPEG([&] { decoder.Decode(&source, &bmp); });
    EXPECT_TRUE(caught.bThrown);
    // The expected text is whatever the framework gives for a diskFull error with OS error -1 on
    // the planted path.
    CFileException expected(CFileException::diskFull, -1, "planted.jpg");
    char szExpected[512] = "";
    expected.GetErrorMessage(szExpected, sizeof szExpected);
    EXPECT_EQ(CFileException::diskFull, caught.nCode);
    EXPECT_EQ(std::string(szExpected), caught.text);
    EXPECT_TRUE(bClosed);
    EXPECT_TRUE(bDeleted);
    EXPECT_EQ(nullptr, source.GetFile());
    // 54 + 192 x 48 bytes: rows of 64 colour pixels need no padding.
    EXPECT_EQ(size_t(54 + 64 * 3 * 48), size_t(memFile.GetLength())) << "the picture was whole";
}

// A memory exception from the destination's file leaves no library object and no map entry.
TEST_F(COXJPEGDecoderTest, OtherExceptionsPassThroughCleanly)
{
    COXJPEGStream source(Write("a.jpg", MakeJPEG(JPEGOptions())).c_str());
    // After 100 bytes the headers fit, and the pixel rows raise a memory exception.
    FailingMemFile memFile(FailingMemFile::memoryError, 100);
    COXBMPStream bmp(&memFile);
    COXJPEGDecoder decoder;
    EXPECT_TRUE(ThrowsFramework<CMemoryException>([&] { decoder.Decode(&source, &bmp); }));
    EXPECT_EQ(0, COXJPEGProcessor::GetProcessorMap().GetCount());

    // The same decoder still works afterwards.
    CMemFile good;
    COXBMPStream goodBmp(&good);
    COXJPEGStream again(m_dir.Path("a.jpg").c_str());
    // A second Decode on the same object must succeed after the exception.
    EXPECT_EQ(0, decoder.Decode(&again, &goodBmp));
}
} // namespace
