// The subset's one reader of DIB headers: every accepted variant described the same way,
// every malformed header refused without reading past its bytes. Linux only: the reader is ours.
#include "platform/win32-posix/gdi32/DibHeaderReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using quarn::win32::DibHeader;
using quarn::win32::DibHeaderReader;

namespace
{

// Checked after every accepted header, to show the reader consumed exactly the header bytes.
constexpr uint8_t kMarker = 0xA5; // the first byte after every header built here

// Writes value little-endian into size bytes starting at at; 0x1234 with size 2 gives 0x34, then
// 0x12. The vector must already hold at + size bytes.
void Put(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A 12-byte core header: size, 16-bit width and height, one plane, then the bit count, followed by
// the marker.
std::vector<uint8_t> Core(uint16_t width, uint16_t height, uint16_t bitCount)
{
    std::vector<uint8_t> bytes(12);
    Put(bytes, 0, 12, 4);
    Put(bytes, 4, width, 2);
    Put(bytes, 6, height, 2);
    Put(bytes, 8, 1, 2);
    Put(bytes, 10, bitCount, 2);
    bytes.push_back(kMarker);
    return bytes;
}

// An info header whose size field may disagree with its real bytes: a declared size of 20 or 0
// still gets 40 bytes. No colour table follows, so the marker sits where one would begin.
std::vector<uint8_t> Info(int32_t width, int32_t height, uint16_t bitCount,
                          uint32_t compression = 0, uint32_t clrUsed = 0, uint32_t size = 40)
{
    std::vector<uint8_t> bytes(std::clamp<uint32_t>(size, 40, 124)); // sizes past 124: no bytes
    Put(bytes, 0, size, 4);
    Put(bytes, 4, static_cast<uint32_t>(width), 4);
    Put(bytes, 8, static_cast<uint32_t>(height), 4);
    Put(bytes, 12, 1, 2);
    Put(bytes, 14, bitCount, 2);
    Put(bytes, 16, compression, 4);
    // clrUsed sits at offset 32; bytes 20 to 31 stay zero.
    Put(bytes, 32, clrUsed, 4);
    bytes.push_back(kMarker);
    return bytes;
}

// Truncates to size bytes, dropping the marker too, to build headers that end early.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

TEST(DibHeaderReader, DescribesEveryAcceptedVariantAlike)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int width, height;
        bool topDown;
        int bitCount;
        DWORD compression;
        UINT colorCount;
        size_t stride, bitsOffset;
    };
    // Rows round up to 4 bytes: 33 one-bit pixels take 5 bytes, padded to 8; three 24-bit pixels
    // take 9, padded to 12. The offset adds the colour table: core entries are 3-byte triples (12
    // + 3 * 256), info entries 4 bytes (16 colours add 64). A clrUsed of 0 means the full 2^bits,
    // and 300 at 4 bits is capped at 16.
    const std::vector<Case> cases = {
        {"core 24 bits", Core(3, 2, 24), 3, 2, false, 24, BI_RGB, 0, 12, 12},
        {"core 8 bits, triples", Core(5, 1, 8), 5, 1, false, 8, BI_RGB, 256, 8, 12 + 3 * 256},
        {"1 bit, 33 wide", Info(33, 2, 1), 33, 2, false, 1, BI_RGB, 2, 8, 40 + 8},
        {"8 bits, 16 colours used", Info(7, 3, 8, BI_RGB, 16), 7, 3, false, 8, BI_RGB, 16, 8,
         40 + 64},
        {"4 bits, more colours used than it holds", Info(2, 2, 4, BI_RGB, 300), 2, 2, false, 4,
         BI_RGB, 16, 4, 40 + 64},
        {"top-down 32 bits", Info(2, -5, 32), 2, 5, true, 32, BI_RGB, 0, 8, 40},
        {"16 bits with masks", Info(3, 1, 16, BI_RGB, 0, 52), 3, 1, false, 16, BI_RGB, 0, 8, 52},
        {"version 4", Info(1, 1, 24, BI_RGB, 0, 108), 1, 1, false, 24, BI_RGB, 0, 4, 108},
        {"version 5 RLE8", Info(1, 1, 8, BI_RLE8, 0, 124), 1, 1, false, 8, BI_RLE8, 256, 4,
         124 + 1024},
        {"RLE4", Info(5, 1, 4, BI_RLE4, 3), 5, 1, false, 4, BI_RLE4, 3, 4, 40 + 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DibHeaderReader reader(c.bytes.data(), c.bytes.size());
        DibHeader h;
        ASSERT_TRUE(reader.ReadHeader(&h));
        EXPECT_EQ(c.width, h.m_nWidth);
        EXPECT_EQ(c.height, h.m_nHeight);
        EXPECT_EQ(c.topDown, h.m_bTopDown);
        EXPECT_EQ(c.bitCount, h.m_nBitCount);
        EXPECT_EQ(c.compression, h.m_dwCompression);
        EXPECT_EQ(c.colorCount, h.m_uColorCount);
        EXPECT_EQ(c.stride, h.m_nStride);
        // Image bytes are stride times the positive height; the top-down case gives 8 * 5 = 40.
        EXPECT_EQ(c.stride * size_t(c.height), h.m_nImageBytes);
        EXPECT_EQ(c.bitsOffset, h.BitsOffset());
        EXPECT_EQ(kMarker, reader.Byte()) << "the reader stops right after the header";
    }
}

TEST(DibHeaderReader, RefusesMalformedHeadersWithinTheirBytes)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Each case breaks one rule: fewer bytes than the declared or minimal size, an unaccepted
    // size, a non-positive side or INT_MIN height, an unsupported bit count, compression that does
    // not fit the bit count or orientation, or an image too large for 32 bits, such as 0x10000 *
    // 0x10000 = 2^32 bytes at 8 bits.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"size cut short", Cut(Info(1, 1, 8), 3)},
        {"core cut short", Cut(Core(1, 1, 8), 11)},
        {"info cut short", Cut(Info(1, 1, 8), 39)},
        {"version 5 size over a 40-byte header", Cut(Info(1, 1, 8, BI_RGB, 0, 124), 40)},
        {"size past any data", Info(1, 1, 8, BI_RGB, 0, 0xFFFFFFFF)},
        {"size 20", Info(1, 1, 8, BI_RGB, 0, 20)},
        {"size 0", Info(1, 1, 8, BI_RGB, 0, 0)},
        {"zero width", Info(0, 1, 8)},
        {"negative width", Info(-4, 1, 8)},
        {"zero height", Info(1, 0, 8)},
        {"core zero height", Core(1, 0, 8)},
        {"height of INT_MIN", Info(1, INT32_MIN, 8)},
        {"0 bits", Info(1, 1, 0)},
        {"2 bits", Info(1, 1, 2)},
        {"64 bits", Info(1, 1, 64)},
        {"core 16 bits", Core(1, 1, 16)},
        {"core 32 bits", Core(1, 1, 32)},
        {"RLE8 at 4 bits", Info(1, 1, 4, BI_RLE8)},
        {"RLE4 at 8 bits", Info(1, 1, 8, BI_RLE4)},
        {"top-down RLE4", Info(1, -1, 4, BI_RLE4)},
        {"bit fields", Info(1, 1, 16, BI_BITFIELDS, 0, 52)},
        {"unknown compression", Info(1, 1, 8, 9)},
        {"image of 2^32 bytes", Info(0x10000, 0x10000, 8)},
        {"row past 32 bits", Info(0x7FFFFFFF, 1, 32)},
        {"largest sides at 32 bits", Info(0x7FFFFFFF, -0x7FFFFFFF, 32)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Its own copy, so that ASan sees any read past the bytes.
        const std::vector<uint8_t> bytes = c.bytes;
        // An empty case passes a null pointer with size 0, so the reader must refuse without
        // touching the pointer.
        DibHeaderReader reader(bytes.empty() ? nullptr : bytes.data(), bytes.size());
        DibHeader h;
        h.m_nWidth = -1;
        EXPECT_FALSE(reader.ReadHeader(&h));
        EXPECT_EQ(-1, h.m_nWidth) << "a refused header leaves the description alone";
        // A refusal also leaves the reader in its failed state.
        EXPECT_FALSE(reader.Ok());
    }
}

TEST(DibHeaderReader, FailureSticks)
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    DibHeaderReader reader(bytes, sizeof bytes);
    // Reads are little-endian: bytes 1, 2 give 0x0201, then bytes 3 to 6 give 0x06050403,
    // consuming all six.
    EXPECT_EQ(0x0201u, reader.Word());
    EXPECT_EQ(0x06050403u, reader.Dword());
    EXPECT_EQ(0u, reader.Left());
    // Skipping zero bytes at the very end still succeeds while the reader is healthy; the next
    // byte read fails and returns 0.
    EXPECT_TRUE(reader.Skip(0));
    EXPECT_EQ(0u, reader.Byte()) << "past the end";
    EXPECT_FALSE(reader.Ok());

    DibHeaderReader stuck(bytes, sizeof bytes);
    // Taking 7 of 6 bytes fails with null. After that every read fails, even Skip(0), and Left
    // reports 0 though all six bytes remain unread.
    EXPECT_EQ(nullptr, stuck.Take(7));
    EXPECT_EQ(0u, stuck.Byte()) << "the bytes that are left are not read after a failure";
    EXPECT_EQ(0u, stuck.Left());
    EXPECT_FALSE(stuck.Skip(0));
}

} // namespace
