// CMemFile: growth in whole increments (at least half the buffer at a time), contents kept across
// growth, seeking past the end, and failed growth leaving the file as it was.
#include "AfxTestSupport.h"

#include <string>
#include <vector>

TEST(CMemFile, GrowsInWholeIncrementsAndKeepsContents)
{
    CMemFile file(16);
    EXPECT_EQ(0u, file.GetBufferSize());
    std::string written;
    struct Step
    {
        UINT nWrite;
        DWORD nExpectedBuffer;
        // The last step grows by half the buffer, not by one increment: a large file written in
        // small pieces must not be copied again at every increment.
    } steps[] = {{1, 16}, {15, 16}, {1, 32}, {40, 64}, {0, 64}, {100, 160}, {4, 240}};
    for (const Step& step : steps)
    {
        const std::string chunk(step.nWrite, static_cast<char>('a' + written.size() % 26));
        file.Write(chunk.data(), step.nWrite);
        written += chunk;
        EXPECT_EQ(step.nExpectedBuffer, file.GetBufferSize()) << "after " << written.size();
        EXPECT_EQ(0u, file.GetBufferSize() % file.GetGrowBytes());
    }
    ASSERT_EQ(written.size(), file.GetLength());
    EXPECT_EQ(written, std::string(reinterpret_cast<const char*>(file.GetData()), written.size()));

    file.SeekToBegin();
    std::vector<char> back(written.size() + 10);
    EXPECT_EQ(written.size(), file.Read(back.data(), static_cast<UINT>(back.size())));
    EXPECT_EQ(written, std::string(back.data(), written.size()));
    EXPECT_EQ(0u, file.Read(back.data(), 1));
}

TEST(CMemFile, ReserveMakesRoomOnceWithoutChangingTheFile)
{
    CMemFile file(16);
    file.Write("abc", 3);
    file.Reserve(100);
    EXPECT_EQ(112u, file.GetBufferSize()) << "whole increments";
    EXPECT_EQ(3u, file.GetLength());
    EXPECT_EQ(3u, file.GetPosition());
    const BYTE* pReserved = file.GetData();
    const std::string rest(97, 'x');
    file.Write(rest.data(), 97);
    EXPECT_EQ(pReserved, file.GetData()) << "writing within the reservation does not move it";
    EXPECT_EQ("abc" + rest, std::string(reinterpret_cast<const char*>(file.GetData()), 100));
    file.Reserve(10);
    EXPECT_EQ(112u, file.GetBufferSize()) << "a smaller reservation changes nothing";
    EXPECT_TRUE(ThrowsFramework<CMemoryException>([&] { file.Reserve(0xFFFFFFFFu); }));
    EXPECT_EQ(100u, file.GetLength());
}

TEST(CMemFile, SeekPastEndReadsNothingAndWritingThereZeroFillsTheGap)
{
    CMemFile file(8);
    file.Write("ab", 2);
    EXPECT_EQ(10, file.Seek(8, CFile::current));
    char c = 'x';
    EXPECT_EQ(0u, file.Read(&c, 1));
    EXPECT_EQ(2u, file.GetLength()) << "seeking does not lengthen the file";
    file.Write("z", 1);
    ASSERT_EQ(11u, file.GetLength());
    EXPECT_EQ(std::string("ab\0\0\0\0\0\0\0\0z", 11),
              std::string(reinterpret_cast<const char*>(file.GetData()), 11));

    file.SetLength(4);
    EXPECT_EQ(4u, file.GetPosition()) << "the position follows a shortened end";
    file.SetLength(6);
    EXPECT_EQ(0, file.GetData()[5]) << "lengthening zero-fills";

    const CaughtFileError caught = CatchFileException([&] { file.Seek(-7, CFile::end); });
    EXPECT_EQ(CFileException::badSeek, caught.cause);
    EXPECT_EQ(4u, file.GetPosition());
}

TEST(CMemFile, FailedGrowthThrowsMemoryExceptionAndLeavesFileIntact)
{
    CMemFile file(1024);
    file.Write("keep", 4);
    const BYTE* pBefore = file.GetData();

    // Sizes whose rounding to the increment passes 32 bits.
    EXPECT_TRUE(ThrowsFramework<CMemoryException>([&] { file.SetLength(0xFFFFFFFFu); }));
    file.Seek(0x7FFFFFFF, CFile::begin);
    // The end, 2^31 - 1 + 2^31 + 1, is beyond 4 GB: refused before any byte is read.
    const BYTE byte = 0;
    EXPECT_TRUE(ThrowsFramework<CMemoryException>([&] { file.Write(&byte, 0x80000001u); }));
    file.SeekToBegin();

    EXPECT_EQ(4u, file.GetLength());
    EXPECT_EQ(1024u, file.GetBufferSize());
    EXPECT_EQ(pBefore, file.GetData());
    EXPECT_EQ("keep", std::string(reinterpret_cast<const char*>(file.GetData()), 4));
}

TEST(CMemFile, CloseFreesAndZeroIncrementIsUsable)
{
    CMemFile file(0);
    EXPECT_NE(0u, file.GetGrowBytes());
    file.Write("abc", 3);
    file.Close();
    EXPECT_EQ(0u, file.GetLength());
    EXPECT_EQ(nullptr, file.GetData());
    file.Write("d", 1); // usable again after Close
    EXPECT_EQ(1u, file.GetLength());
    file.Abort();
    EXPECT_EQ(0u, file.GetBufferSize());
}
