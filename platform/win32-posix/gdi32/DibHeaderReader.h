// The one reader of DIB headers: little-endian fields read from a byte range that is never
// overrun, and the header variants we accept turned into one canonical description. Painting
// reads the caller's BITMAPINFO through it; the icon decoder reads icon resources with it.
#pragma once

#include "platform/win32-posix/include/Gdi.h"

#include <cstddef>
#include <cstdint>

namespace quarn::win32
{

// A checked header. Offsets count from the header's first byte.
struct DibHeader
{
    size_t headerSize = 0; // masks and version 4/5 fields included
    bool core = false;     // 12-byte header: RGBTRIPLE colours, no compression
    int width = 0;
    int height = 0; // rows, always positive
    bool topDown = false;
    int planes = 0;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    DWORD sizeImage = 0;   // as given; bounds run-length data
    UINT colorCount = 0;   // entries used, for bit counts up to 8
    size_t stride = 0;     // bytes of one uncompressed row, padded to 4
    size_t imageBytes = 0; // stride * height, below 2^32

    size_t ColorTableOffset() const { return headerSize; }
    size_t ColorTableBytes() const { return size_t(colorCount) * (core ? 3 : 4); }
    size_t BitsOffset() const { return headerSize + ColorTableBytes(); }
};

// Every read checks what is left. The first read that does not fit fails, and so does every
// read after it: callers may read a whole structure and check Ok() once. Failed reads give 0.
class DibHeaderReader
{
public:
    DibHeaderReader(const void* data, size_t size)
        : m_data(static_cast<const uint8_t*>(data)), m_size(data ? size : 0)
    {
    }

    // A BITMAPCOREHEADER, or a BITMAPINFOHEADER followed by whatever its size says (colour
    // masks, version 4/5 fields), which is skipped. Refuses sizes between the two, empty
    // images, bit counts and compressions we cannot draw (bit fields included), run-length
    // data stored top-down, and images whose byte size does not fit 32 bits. A refused header
    // fails the reader.
    bool ReadHeader(DibHeader* header);

    uint8_t Byte();
    uint16_t Word();
    uint32_t Dword();
    int32_t Long();
    bool Skip(size_t count);
    // The next count bytes, or nullptr.
    const uint8_t* Take(size_t count);

    bool Ok() const { return m_ok; }
    size_t Left() const { return m_ok ? m_size - m_pos : 0; }

private:
    bool Fail()
    {
        m_ok = false;
        return false;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};

} // namespace quarn::win32
