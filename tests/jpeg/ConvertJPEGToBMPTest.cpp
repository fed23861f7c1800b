// The conversion entry end to end: pixel rows identical to djpeg's for the same settings, the
// message boxes the user sees, and the memory file's fate on every path.
#include "JPEGTestSupport.h"

#include "jpeg/ConvertJPEGToBMP.h"

#include <gtest/gtest.h>

#include <memory>

#ifndef _WIN32
#include "tests/support/MessageBoxRecorder.h"

namespace
{
using namespace jpegtest;

// Each test gets a scratch directory and records message boxes instead of showing them. The
// fixture is built only where _WIN32 is undefined.
class ConvertJPEGToBMPTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Every conversion, whether it succeeds or fails, must remove the processor it registered
        // from the shared map.
        EXPECT_EQ(0, COXJPEGProcessor::GetProcessorMap().GetCount()) << "entry left in the map";
    }
    ScratchDir m_dir;
    MessageBoxRecorder m_boxes;
};

JPEGOptions Options(int w, int h, int components, int hs, int vs)
{
    JPEGOptions o;
    o.nWidth = w;
    o.nHeight = h;
    o.nComponents = components;
    o.nHSamp = hs;
    o.nVSamp = vs;
    return o;
}

TEST_F(ConvertJPEGToBMPTest, PixelsMatchDjpeg)
{
    struct Case
    {
        std::string name;
        JPEGOptions options;
        size_t nCut; // 0: whole file
        bool bWarning;
    };
    std::vector<Case> cases = {
        {"baseline 4:4:4", Options(101, 75, 3, 1, 1), 0, false},
        {"baseline 4:2:2", Options(101, 75, 3, 2, 1), 0, false},
        {"baseline 4:2:0", Options(101, 75, 3, 2, 2), 0, false},
        {"progressive 4:2:0", Options(97, 61, 3, 2, 2), 0, false},
        {"grayscale", Options(285, 65, 1, 1, 1), 0, false},
        {"one pixel", Options(1, 1, 3, 2, 2), 0, false},
        // Narrow rows: the decoder writes into the array row itself, its vector tails included.
        {"six pixels wide", Options(6, 3, 3, 1, 1), 0, false},
        {"twelve pixels wide", Options(12, 3, 3, 1, 1), 0, false},
    };
    Case progressiveGray{"progressive grayscale", Options(33, 17, 1, 1, 1), 0, false};
    progressiveGray.options.bProgressive = true;
    cases.push_back(progressiveGray);
    // cases[3] is the progressive 4:2:0 entry, and its flag is set here after the list is built.
    cases[3].options.bProgressive = true;
    Case restarts{"restart markers", Options(80, 40, 3, 2, 2), 0, false};
    restarts.options.nRestartInterval = 2;
    cases.push_back(restarts);
    Case cm{"JFIF dots per cm", Options(16, 16, 3, 2, 2), 0, false};
    cm.options.nDensityUnit = 2;
    cm.options.nXDensity = 28;
    cm.options.nYDensity = 30;
    cases.push_back(cm);
    Case inch{"JFIF dots per inch", Options(16, 16, 3, 2, 2), 0, false};
    inch.options.nDensityUnit = 1;
    inch.options.nXDensity = 72;
    inch.options.nYDensity = 72;
    cases.push_back(inch);
    cases.push_back({"cut inside the image", Options(160, 120, 3, 2, 2), 1, true});
    cases.push_back({"4096 bytes ending inside the image", Options(160, 120, 3, 2, 2), 4096, true});
    Case cutProgressive{"progressive cut inside the image", Options(160, 120, 3, 2, 2), 1, true};
    cutProgressive.options.bProgressive = true;
    cases.push_back(cutProgressive);

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes jpeg = MakeJPEG(c.options);
        if (c.nCut != 0)
        {
            // A cut of 1 keeps three fifths of the file, so for example 10000 bytes become 6000.
            // Any other nonzero cut is an exact length, which must be shorter than the file.
            const size_t nSize = c.nCut == 1 ? jpeg.size() * 3 / 5 : c.nCut;
            ASSERT_LT(nSize, jpeg.size());
            jpeg.resize(nSize);
        }
        const std::string path = m_dir.Path("in.jpg");
        WriteFileBytes(path, jpeg);
        // Clearing the recorder for each case means every expectation sees only the boxes from
        // this conversion.
        m_boxes.boxes.clear();

        std::unique_ptr<CMemFile> pFile(ConvertJPEGToBMP(path.c_str()));
        ASSERT_NE(nullptr, pFile);
        // A truncated file still converts, and the early-end warning appears in exactly one box.
        EXPECT_EQ(c.bWarning ? std::vector<std::string>{"Premature end of JPEG file\n"}
                             : std::vector<std::string>{},
                  m_boxes.Texts());
        // The returned memory file is left positioned at its end, with a grow size of 16384 bytes.
        EXPECT_EQ(pFile->GetLength(), pFile->GetPosition()) << "position not at the end";
        EXPECT_EQ(16384u, pFile->GetGrowBytes());

        std::string error;
        // djpeg's output for the same file is the reference, and a non-empty error means it could
        // not be produced.
        const Bytes expectedBytes = RunDjpeg(path, m_dir.Path("djpeg.bmp"), error);
        ASSERT_TRUE(error.empty()) << error;
        ParsedBMP expected, actual;
        ASSERT_TRUE(ParseBMP(expectedBytes, expected));
        ASSERT_TRUE(ParseBMP(MemFileBytes(*pFile), actual));
        EXPECT_EQ(expected.nWidth, actual.nWidth);
        EXPECT_EQ(expected.nHeight, actual.nHeight);
        EXPECT_EQ(expected.nBitCount, actual.nBitCount);
        // Grayscale input gives an 8-bit BMP with a colour table, and colour input gives a 24-bit
        // BMP.
        EXPECT_EQ(c.options.nComponents == 1 ? 8 : 24, actual.nBitCount);
        EXPECT_EQ(expected.colorTable, actual.colorTable)
            << DescribeFirstDifference(expected.colorTable, actual.colorTable);
        ASSERT_EQ(expected.rows.size(), actual.rows.size());
        for (size_t y = 0; y < expected.rows.size(); ++y)
        {
            // Rows must match byte for byte. The first row that differs writes both bitmaps out
            // and ends the test.
            if (expected.rows[y] == actual.rows[y])
                continue;
            // Kept beside the test's temporary files so that a person can look at both.
            const std::string stem = testing::TempDir() + "quarn_jpeg_mismatch";
            WriteFileBytes(stem + "_djpeg.bmp", expectedBytes);
            WriteFileBytes(stem + "_ours.bmp", MemFileBytes(*pFile));
            FAIL() << "file row " << y << ": "
                   << DescribeFirstDifference(expected.rows[y], actual.rows[y]) << " (written to "
                   << stem << "_djpeg.bmp and _ours.bmp)";
        }
    }
}

TEST_F(ConvertJPEGToBMPTest, FailuresShowOneBoxAndReturnNull)
{
    JPEGOptions cmyk;
    cmyk.nComponents = 4;
    struct Case
    {
        const char* name;
        std::string path;
        Bytes contents;
        bool bCreate;
        std::string text;
    };
    const std::string missing = m_dir.Path("missing.jpg");
    // A fuzz regression input whose header claims 11273 x 16128 pixels; it is read in place, not
    // created.
    const std::string huge = std::string(QUARN_FUZZ_REGRESSIONS_DIR) +
                             "/fuzz_jpeg_convert/claims-11273x16128-progressive.jpg";
    // Each failure shows exactly one box, and each box text starts with "Exception : ".
    const Case cases[] = {
        {"missing file", missing, Bytes(), false, "Exception : " + missing + " est introuvable."},
        {"empty file", m_dir.Path("empty.jpg"), Bytes(), true, "Exception : Empty input file"},
        {"not a JPEG", m_dir.Path("bitmap.jpg"), Bytes({'B', 'M', 0, 0}), true,
         "Exception : Not a JPEG file: starts with 0x42 0x4d"},
        {"tables only", m_dir.Path("tables.jpg"), MakeTablesOnlyJPEG(), true,
         "Exception : JPEG datastream contains no image"},
        {"CMYK", m_dir.Path("cmyk.jpg"), MakeJPEG(cmyk), true,
         "Exception : Bogus message code 1005"},
        {"claims 11273 x 16128 pixels", huge, Bytes(), false,
         "Exception : Image trop grande : 11273 x 16128 pixels"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.bCreate)
            WriteFileBytes(c.path, c.contents);
        m_boxes.boxes.clear();
        bool bDeleted = false;
        // The conversion takes the memory file passed in and must release it on failure, which
        // bDeleted checks.
        CMemFile* pResult = ConvertJPEGToBMP(
            c.path.c_str(), new FailingMemFile(FailingMemFile::fileError, 1u << 30, &bDeleted));
        EXPECT_EQ(nullptr, pResult);
        // Deleting the null result does nothing.
        delete pResult;
        EXPECT_TRUE(bDeleted) << "memory file not released";
        EXPECT_EQ(std::vector<std::string>{c.text}, m_boxes.Texts());
    }
}

TEST_F(ConvertJPEGToBMPTest, MemoryExceptionReleasesTheMemoryFile)
{
    const std::string path = m_dir.Path("a.jpg");
    WriteFileBytes(path, MakeJPEG(JPEGOptions()));
    bool bDeleted = false;
    // A memory failure leaves ConvertJPEGToBMP as a CMemoryException. Even so, the memory file is
    // deleted and no box is shown.
    EXPECT_TRUE(ThrowsFramework<CMemoryException>(
        [&]
        {
            delete ConvertJPEGToBMP(path.c_str(),
                                    new FailingMemFile(FailingMemFile::memoryError, 60, &bDeleted));
        }));
    EXPECT_TRUE(bDeleted) << "memory file leaked on the way out";
    EXPECT_TRUE(m_boxes.Texts().empty()) << "memory failures are the caller's to report";
}
} // namespace

#endif
