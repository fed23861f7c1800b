// The image-file stream's open, close and abort rules and its exception-absorbing byte I/O,
// seen through its one concrete class.
#include "JPEGTestSupport.h"

#include "jpeg/COXBMPStream.h"

#include <gtest/gtest.h>

namespace
{
using jpegtest::FailingMemFile;

TEST(COXImageStream, OpenWithoutFileOrPathThrowsBadPath)
{
    // Neither a file nor a path is given.
    COXBMPStream stream(nullptr);
    const CaughtFileError caught =
        CatchFileException([&] { stream.Open(CFile::modeCreate | CFile::modeWrite); });
    // Open throws a badPath file exception with OS error -1, and the stream is left with no file
    // and no buffer.
    EXPECT_EQ(int(CFileException::badPath), caught.cause);
    EXPECT_EQ(-1, caught.osError);
    EXPECT_EQ(nullptr, stream.GetFile());
    EXPECT_EQ(nullptr, stream.m_buffer);
    EXPECT_EQ(0u, stream.m_nBufferHeight);
}

TEST(COXImageStream, FileFromOutsideIsDetachedNeverClosed)
{
    CMemFile file;
    {
        COXBMPStream stream(&file);
        // A file passed to the constructor is used by Open as it is.
        stream.Open(CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(&file, stream.GetFile()) << "Open replaced the caller's file";
        EXPECT_TRUE(stream.WriteBytes("abc", 3));
        // Close only detaches the caller's file. A second Close, or an Abort after it, finds
        // nothing to detach.
        stream.Close();
        EXPECT_EQ(nullptr, stream.GetFile());
        stream.Close();
        stream.Abort();
        EXPECT_EQ(nullptr, stream.GetFile());

        // Detached and without a path, the stream has nothing left to open.
        EXPECT_TRUE(ThrowsFramework<CFileException>([&] { stream.Open(CFile::modeRead); }));
    }
    // Still open, contents and position kept, after the stream is gone.
    EXPECT_EQ(3u, file.GetLength());
    // The position is still 3, so the detach neither closed nor rewound the file.
    EXPECT_EQ(3u, file.GetPosition());
    file.Write("d", 1);
    EXPECT_EQ(jpegtest::Bytes({'a', 'b', 'c', 'd'}), jpegtest::MemFileBytes(file));
}

TEST(COXImageStream, AbortDetachesLikeClose)
{
    CMemFile file;
    COXBMPStream stream(&file);
    // Abort before any Open also just detaches, and the later Close does nothing.
    stream.Abort();
    EXPECT_EQ(nullptr, stream.GetFile());
    stream.Close();
    EXPECT_EQ(0u, file.GetLength());
}

TEST(COXImageStream, ByteIOAbsorbsFileExceptionsOnly)
{
    // The file takes 4 bytes in all; writing more raises a file exception.
    FailingMemFile file(FailingMemFile::fileError, 4);
    COXBMPStream stream(&file);
    char buffer[8] = {};

    EXPECT_EQ(0u, stream.ReadBytes(buffer, 8)) << "empty file";
    EXPECT_TRUE(stream.WriteBytes("abcd", 4));
    // The fifth byte raises the file exception, which WriteBytes turns into FALSE.
    EXPECT_FALSE(stream.WriteBytes("e", 1)) << "file exception not turned into FALSE";
    file.SeekToBegin();
    EXPECT_EQ(4u, stream.ReadBytes(buffer, 8));
    EXPECT_EQ(0u, stream.ReadBytes(buffer, 8)) << "at the end";
    file.m_bFailReads = true;
    file.SeekToBegin();
    // A failing read is reported as 0 bytes.
    EXPECT_EQ(0u, stream.ReadBytes(buffer, 8)) << "file exception not turned into 0";

    // A memory error is raised on the first write, and WriteBytes does not absorb it.
    FailingMemFile full(FailingMemFile::memoryError, 0);
    COXBMPStream memoryStream(&full);
    EXPECT_TRUE(ThrowsFramework<CMemoryException>([&] { memoryStream.WriteBytes("a", 1); }))
        << "a memory exception must pass through WriteBytes";
}
} // namespace
