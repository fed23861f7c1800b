// Icon groups decoded by our Win32 subset: the 32 by 32 entry chosen, palette and mask decoded,
// alpha kept for 32-bit entries, damaged files refused. Linux only, as the decoder is ours.
#include "platform/win32-posix/user32/IconImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace
{

// Writes a 16-bit value little-endian, low byte first.
void PutWord(std::vector<uint8_t>& bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutDword(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// An .ico file with one square entry per size: 4-bit ones whose top-left pixel is colour 1
// (red) and the rest colour 2 (green), masked out in the right half; 32-bit ones with a
// half-transparent blue top row.
std::vector<uint8_t> MakeIconFile(const std::vector<int>& sizes, int nBitCount)
{
    // A 6-byte header, then one 16-byte entry per size, all allocated before any image is appended
    // so that images start after the whole directory. Offset 2 holds type 1 and offset 4 the
    // count.
    std::vector<uint8_t> file(6 + 16 * sizes.size());
    PutWord(file, 2, 1);
    PutWord(file, 4, static_cast<uint16_t>(sizes.size()));
    for (size_t i = 0; i < sizes.size(); ++i)
    {
        const int n = sizes[i];
        const size_t nColors = nBitCount == 4 ? 16 : 0;
        // Rows pad to 32 bits. For n = 32 at 4 bits, 128 bits give 16 bytes, and the 1-bit mask
        // row gives 4.
        const size_t nXorStride = ((static_cast<size_t>(n) * nBitCount + 31) / 32) * 4;
        const size_t nAndStride = ((static_cast<size_t>(n) + 31) / 32) * 4;
        // For n = 32 at 4 bits: 40 header + 64 table + 16 * 32 colour + 4 * 32 mask = 744 bytes.
        std::vector<uint8_t> image(40 + nColors * 4 + (nXorStride + nAndStride) * n);
        PutDword(image, 0, 40);
        PutDword(image, 4, static_cast<uint32_t>(n));
        // The recorded height counts colour and mask rows together.
        PutDword(image, 8, static_cast<uint32_t>(2 * n));
        PutWord(image, 12, 1);
        PutWord(image, 14, static_cast<uint16_t>(nBitCount));
        uint8_t* pColors = image.data() + 40;
        uint8_t* pXor = pColors + nColors * 4;
        uint8_t* pAnd = pXor + nXorStride * n;
        if (nBitCount == 4)
        {
            pColors[4 + 2] = 0xFF; // 1: red (blue, green, red order)
            pColors[8 + 1] = 0xFF; // 2: green
            // 0x22 gives both pixels of a byte colour 2. The high nibble is the left pixel, so
            // 0x12 below makes only the top-left pixel colour 1.
            std::memset(pXor, 0x22, nXorStride * n);
            pXor[nXorStride * (n - 1)] = 0x12; // bottom-up: the last row is the top one
            // Mask bits, most significant first in each byte, mark every row's right half as
            // masked out.
            for (int y = 0; y < n; ++y)
                for (int x = n / 2; x < n; ++x)
                    pAnd[nAndStride * y + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        else
        {
            for (int x = 0; x < n; ++x)
            {
                // Pixels are stored blue, green, red, alpha. The top row gets blue 0xFF at alpha
                // 0x80, and other rows stay zero.
                uint8_t* p = pXor + nXorStride * (n - 1) + x * 4;
                p[0] = 0xFF;
                p[3] = 0x80;
            }
        }
        const size_t at = 6 + 16 * i;
        file[at] = static_cast<uint8_t>(n);
        file[at + 1] = static_cast<uint8_t>(n);
        PutWord(file, at + 4, 1);
        PutWord(file, at + 6, static_cast<uint16_t>(nBitCount));
        PutDword(file, at + 8, static_cast<uint32_t>(image.size()));
        // The offset is the file size before the append, which is where this image lands.
        PutDword(file, at + 12, static_cast<uint32_t>(file.size()));
        file.insert(file.end(), image.begin(), image.end());
    }
    return file;
}

TEST(IconTest, DecodesThe32PixelEntryWithItsMask)
{
    const std::vector<uint8_t> file = MakeIconFile({16, 32}, 4);
    quarn::win32::IconImage icon;
    // Asking for 32 picks the second entry over the 16-pixel one.
    ASSERT_TRUE(quarn::win32::DecodeIconGroup(file.data(), file.size(), 32, &icon));
    ASSERT_EQ(32, icon.m_nWidth);
    ASSERT_EQ(32, icon.m_nHeight);
    EXPECT_EQ(0xFFFF0000u, icon.m_pixels[0]);       // red, opaque
    EXPECT_EQ(0xFF00FF00u, icon.m_pixels[1]);       // green
    // Pixel 31 is in the masked right half, so its alpha is 0.
    EXPECT_EQ(0u, icon.m_pixels[31] >> 24);         // masked out
    // Index 32 * 31 is column 0 of the bottom row, colour 2.
    EXPECT_EQ(0xFF00FF00u, icon.m_pixels[32 * 31]); // bottom-left
}

TEST(IconTest, KeepsTheAlphaOf32BitEntries)
{
    const std::vector<uint8_t> file = MakeIconFile({32}, 32);
    quarn::win32::IconImage icon;
    ASSERT_TRUE(quarn::win32::DecodeIconGroup(file.data(), file.size(), 32, &icon));
    EXPECT_EQ(0x800000FFu, icon.m_pixels[0]);
    // Pixel 32 begins the second row, stored as all zeros, and its zero alpha is kept as stored.
    EXPECT_EQ(0u, icon.m_pixels[32]);
}

TEST(IconTest, RefusesDamagedFiles)
{
    std::vector<uint8_t> file = MakeIconFile({32}, 4);
    quarn::win32::IconImage icon;
    // Cut short, an entry pointing past the end, a wrong file type.
    EXPECT_FALSE(quarn::win32::DecodeIconGroup(file.data(), 30, 32, &icon));
    std::vector<uint8_t> pastEnd = file;
    // Offset 18 is the entry's image offset. Set to the file's end, it leaves no image bytes after
    // it.
    PutDword(pastEnd, 6 + 12, static_cast<uint32_t>(file.size()));
    EXPECT_FALSE(quarn::win32::DecodeIconGroup(pastEnd.data(), pastEnd.size(), 32, &icon));
    std::vector<uint8_t> cursor = file;
    PutWord(cursor, 2, 2);
    EXPECT_FALSE(quarn::win32::DecodeIconGroup(cursor.data(), cursor.size(), 32, &icon));
}

// Offsets in a one-entry file: the directory entry, then the image's header.
constexpr size_t kEntryBytes = 6 + 8;
constexpr size_t kHeader = 6 + 16;

TEST(IconTest, RefusesHostileEntries)
{
    struct Case
    {
        const char* name;
        int nBitCount;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Each case damages one field of a fresh one-entry file. A recorded height of 1 halves to no
    // rows, 2 * 257 halves to 257 rows, and compression 2 is BI_RLE4.
    const std::vector<Case> cases = {
        {"no entries", 4, [](auto& f) { PutWord(f, 4, 0); }},
        {"more entries than bytes", 4, [](auto& f) { PutWord(f, 4, 0xFFFF); }},
        {"entry shorter than a header", 4, [](auto& f) { PutDword(f, kEntryBytes, 39); }},
        {"header size past the entry", 4, [](auto& f) { PutDword(f, kHeader, 0x7FFFFFFF); }},
        {"header size between the known ones", 4, [](auto& f) { PutDword(f, kHeader, 20); }},
        {"PNG entry", 32,
         [](auto& f)
         {
             const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
             std::memcpy(f.data() + kHeader, png, sizeof png);
         }},
        {"top-down", 4, [](auto& f) { PutDword(f, kHeader + 8, static_cast<uint32_t>(-64)); }},
        {"no rows", 4, [](auto& f) { PutDword(f, kHeader + 8, 1); }},
        {"wider than 256", 4, [](auto& f) { PutDword(f, kHeader + 4, 257); }},
        {"taller than 256", 4, [](auto& f) { PutDword(f, kHeader + 8, 2 * 257); }},
        {"two planes", 4, [](auto& f) { PutWord(f, kHeader + 12, 2); }},
        {"16 bits", 4, [](auto& f) { PutWord(f, kHeader + 14, 16); }},
        {"2 bits", 4, [](auto& f) { PutWord(f, kHeader + 14, 2); }},
        {"run-length", 4, [](auto& f) { PutDword(f, kHeader + 16, 2); }},
        {"mask cut short", 4,
         [](auto& f)
         {
             // Drops the last mask byte and shrinks the recorded size to match, so only the mask
             // comes up short.
             f.pop_back();
             PutDword(f, kEntryBytes, static_cast<uint32_t>(f.size() - kHeader));
         }},
        {"colour image cut short", 32,
         [](auto& f)
         {
             // One byte short of the 40-byte header plus 32 * 32 * 4 = 4096 bytes of colour rows,
             // with the recorded size matching.
             f.resize(kHeader + 40 + 32 * 32 * 4 - 1);
             PutDword(f, kEntryBytes, static_cast<uint32_t>(f.size() - kHeader));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = MakeIconFile({32}, c.nBitCount);
        c.damage(file);
        quarn::win32::IconImage icon;
        EXPECT_FALSE(quarn::win32::DecodeIconGroup(file.data(), file.size(), 32, &icon));
        // Refusal leaves the icon's width at 0.
        EXPECT_EQ(0, icon.m_nWidth);
    }
}

TEST(IconTest, ThirtyTwoBitEntriesMayLackTheirMask)
{
    std::vector<uint8_t> file = MakeIconFile({32}, 32);
    // Keeps the header and colour rows only, dropping the 128-byte mask, and records that size.
    file.resize(kHeader + 40 + 32 * 32 * 4);
    PutDword(file, kEntryBytes, static_cast<uint32_t>(file.size() - kHeader));
    quarn::win32::IconImage icon;
    ASSERT_TRUE(quarn::win32::DecodeIconGroup(file.data(), file.size(), 32, &icon));
    EXPECT_EQ(0x800000FFu, icon.m_pixels[0]);
    EXPECT_EQ(0u, icon.m_pixels[32]);
}

TEST(IconTest, PassesOverEntriesOutsideTheGroup)
{
    std::vector<uint8_t> file = MakeIconFile({32, 16}, 4);
    // Offset 18 belongs to the first, 32-pixel entry. Moved to the file's end, it is passed over,
    // and the 16-pixel entry is decoded instead.
    PutDword(file, 6 + 12, static_cast<uint32_t>(file.size())); // the 32-pixel entry's offset
    quarn::win32::IconImage icon;
    ASSERT_TRUE(quarn::win32::DecodeIconGroup(file.data(), file.size(), 32, &icon));
    EXPECT_EQ(16, icon.m_nWidth);
    EXPECT_EQ(0xFFFF0000u, icon.m_pixels[0]);
}

} // namespace
