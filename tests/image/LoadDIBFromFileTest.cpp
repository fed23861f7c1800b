// LoadDIBFromFile: the type by extension, the wait cursor, and what the user is shown.

#include "image/LoadDIBFromFile.h"
#include "tests/image/BitmapFixtures.h"
#include "tests/support/JpegBytes.h"
#ifndef _WIN32
#include "tests/support/MessageBoxRecorder.h"
#endif

#ifndef _WIN32
#include "platform/win32-posix/testhooks/TestHooks.h"
#endif

#include <gtest/gtest.h>

#include <memory>

namespace
{

// A colour JPEG of the given size, made with the library's compressor.
Bytes MakeJpeg(int width, int height)
{
    // Every pixel is grey 0x808080, compressed at quality 95.
    const std::vector<unsigned char> bytes =
        EncodeJpeg(MakePicture(width, height, [](int, int) { return 0x808080u; }), 95, true);
    return Bytes(bytes.begin(), bytes.end());
}

Bytes SmallBmp()
{
    BmpFixture f;
    f.width = 3;
    f.height = 2;
    f.bits = Pattern(24);
    // The loaded picture reports 3 by 2, the size checked in the tests below.
    return BuildBmp(f);
}

// Counts the wait cursor's begin and end calls.
class CCountingApp : public CWinApp
{
public:
    void DoWaitCursor(int nCode) override
    {
        (nCode > 0 ? m_nBegins : m_nEnds) += nCode != 0;
        CWinApp::DoWaitCursor(nCode);
    }
    int m_nBegins = 0;
    int m_nEnds = 0;
};

class LoadDIBFromFileTest : public testing::Test
{
protected:
    // Message boxes are recorded only off Windows; on Windows the count is always 0, so that check
    // has no effect there.
    size_t BoxCount() const
    {
#ifndef _WIN32
        return m_boxes.boxes.size();
#else
        return 0;
#endif
    }

    ScratchFolder m_folder;
#ifndef _WIN32
    MessageBoxRecorder m_boxes;
#endif
};

// Null means no object was returned, Empty an object whose read failed, and Loaded an object
// holding a picture.
enum class Outcome
{
    Null,
    Empty,
    Loaded
};

} // namespace

TEST_F(LoadDIBFromFileTest, TypeComesFromTheExtension)
{
    struct Case
    {
        const char* name;
        Bytes contents; // empty: no file is made
        Outcome outcome;
        CSize size;
        int waitCursors;
    };
    Bytes jpeg = MakeJpeg(5, 3);
    // Matching ignores case for .jpg, .bmp and .dib. .jpeg, no extension or a final .txt give null
    // after one wait cursor, and a missing file gives null with none. BMP or DIB names holding
    // text or a JPEG give an empty object. No case shows a message box.
    const Case cases[] = {
        {"a.jpg", jpeg, Outcome::Loaded, CSize(5, 3), 1},
        {"a.JPG", jpeg, Outcome::Loaded, CSize(5, 3), 1},
        {"a.Jpg", jpeg, Outcome::Loaded, CSize(5, 3), 1},
        {"a.jpeg", jpeg, Outcome::Null, CSize(), 1},
        {"noextension", jpeg, Outcome::Null, CSize(), 1},
        {"bitmap.bmp.txt", SmallBmp(), Outcome::Null, CSize(), 1},
        {"missing.JPG", Bytes(), Outcome::Null, CSize(), 0},
        {"b.BMP", SmallBmp(), Outcome::Loaded, CSize(3, 2), 1},
        {"b.Dib", SmallBmp(), Outcome::Loaded, CSize(3, 2), 1},
        {"text.BMP", Bytes{'t', 'e', 'x', 't', '\n'}, Outcome::Empty, CSize(), 1},
        {"text.DIB", Bytes{'t', 'e', 'x', 't', '\n'}, Outcome::Empty, CSize(), 1},
        {"jpeg.bmp", jpeg, Outcome::Empty, CSize(), 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Empty contents build only the path, so that file does not exist.
        std::string path =
            c.contents.empty() ? m_folder.Path(c.name) : m_folder.Write(c.name, c.contents);
        // A new application object for each case starts both counts at 0.
        CCountingApp app;
        std::unique_ptr<COXDIB> pDIB(LoadDIBFromFile(path.c_str()));
        EXPECT_EQ(pDIB == nullptr, c.outcome == Outcome::Null);
        if (pDIB != nullptr)
        {
            EXPECT_EQ(pDIB->IsEmpty(), c.outcome == Outcome::Empty);
            EXPECT_EQ(pDIB->GetSize(), c.size);
        }
        // Begins and ends always match, so every path that shows the wait cursor also restores it.
        EXPECT_EQ(app.m_nBegins, c.waitCursors);
        EXPECT_EQ(app.m_nEnds, c.waitCursors);
        EXPECT_EQ(BoxCount(), 0u);
    }
}

TEST_F(LoadDIBFromFileTest, JpegBecomesTwentyFourBitPicture)
{
    std::string path = m_folder.Write("photo.jpg", MakeJpeg(17, 9));
    std::unique_ptr<COXDIB> pDIB(LoadDIBFromFile(path.c_str()));
    ASSERT_NE(pDIB, nullptr);
    // The JPEG is stored at its own size as 24 bits without a palette.
    BITMAPINFOHEADER bih = StoredHeader(*pDIB);
    EXPECT_EQ(bih.biBitCount, 24);
    EXPECT_EQ(bih.biWidth, 17);
    EXPECT_EQ(bih.biHeight, 9);
    EXPECT_EQ(pDIB->GetPalette(), nullptr);
    // A flat grey source stays close to grey after the lossy round.
    Bytes block = BlockBytes(*pDIB);
    ASSERT_GE(block.size(), size_t(40 + 3));
    // block[40] is the first byte after the 40-byte header (no colour table at 24 bits), the blue
    // of the first pixel. The source value is 0x80, so 128.
    EXPECT_NEAR(block[40], 128, 4);
}

TEST_F(LoadDIBFromFileTest, DibIsReadLikeBmp)
{
    Bytes bytes = SmallBmp();
    std::unique_ptr<COXDIB> pBmp(LoadDIBFromFile(m_folder.Write("x.BMP", bytes).c_str()));
    std::unique_ptr<COXDIB> pDib(LoadDIBFromFile(m_folder.Write("x.DIB", bytes).c_str()));
    ASSERT_NE(pBmp, nullptr);
    ASSERT_NE(pDib, nullptr);
    // BMP and DIB files with the same bytes give identical blocks.
    EXPECT_EQ(BlockBytes(*pBmp), BlockBytes(*pDib));
}

#ifndef _WIN32
TEST_F(LoadDIBFromFileTest, UndecodableJpegGivesEmptyPictureAfterOneMessage)
{
    // Text under a .JPG name reaches the JPEG decoder, which fails. Exactly one message starting
    // with "Exception : " appears, an empty object is still returned, and the cursor is balanced.
    std::string path = m_folder.Write("fake.JPG", Bytes{'n', 'o', 't', ' ', 'j', 'p', 'g'});
    CCountingApp app;
    std::unique_ptr<COXDIB> pDIB(LoadDIBFromFile(path.c_str()));
    ASSERT_NE(pDIB, nullptr);
    EXPECT_TRUE(pDIB->IsEmpty());
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].text.rfind("Exception : ", 0), 0u) << m_boxes.boxes[0].text;
    EXPECT_EQ(app.m_nBegins, 1);
    EXPECT_EQ(app.m_nEnds, 1);
}
#endif

TEST_F(LoadDIBFromFileTest, WorksWithoutApplicationObject)
{
    // No CWinApp exists here, so AfxGetApp() is null, and loading must still work without one.
    ASSERT_EQ(AfxGetApp(), nullptr);
    std::unique_ptr<COXDIB> pDIB(LoadDIBFromFile(m_folder.Write("c.bmp", SmallBmp()).c_str()));
    ASSERT_NE(pDIB, nullptr);
    EXPECT_EQ(pDIB->GetSize(), CSize(3, 2));
}
