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
    size_t m_nHeaderSize = 0; // masks and version 4/5 fields included
    bool m_bCore = false;     // 12-byte header: RGBTRIPLE colours, no compression
    int m_nWidth = 0;
    int m_nHeight = 0; // rows, always positive
    bool m_bTopDown = false;
    int m_nPlanes = 0;
    int m_nBitCount = 0;
    DWORD m_dwCompression = BI_RGB;
    DWORD m_dwSizeImage = 0;  // as given; bounds run-length data
    UINT m_uColorCount = 0;   // entries used, for bit counts up to 8
    size_t m_nStride = 0;     // bytes of one uncompressed row, padded to 4
    size_t m_nImageBytes = 0; // stride * height, below 2^32

    size_t ColorTableOffset() const { return m_nHeaderSize; }
    size_t ColorTableBytes() const { return size_t(m_uColorCount) * (m_bCore ? 3 : 4); }
    size_t BitsOffset() const { return m_nHeaderSize + ColorTableBytes(); }
};

// Every read checks what is left. The first read that does not fit fails, and so does every
// read after it: callers may read a whole structure and check Ok() once. Failed reads give 0.
class DibHeaderReader
{
public:
    DibHeaderReader(const void* data, size_t size)
        : m_pData(static_cast<const uint8_t*>(data)), m_nSize(data ? size : 0)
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

    bool Ok() const { return m_bOk; }
    size_t Left() const { return m_bOk ? m_nSize - m_nPos : 0; }

private:
    bool Fail()
    {
        m_bOk = false;
        return false;
    }

    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
    bool m_bOk = true;
};

} // namespace quarn::win32
