/*
 * Parses a DIB header out of a bounded byte range. ReadHeader reads the core or info layout field
 * by field through Word, Dword and Long, all of which go through Take, the one place that checks
 * bounds and latches failure. Normalise then turns the signed height into a row count and a
 * top-down flag, refuses what cannot be drawn, and derives the stride, image size and colour
 * count. Since failed reads yield 0 and clear m_bOk, ReadHeader checks the reader's state once,
 * after every field has been read.
 */
#include "platform/win32-posix/gdi32/DibHeaderReader.h"

#include <climits>

namespace quarn::win32
{
namespace
{

// Only these depths are drawable; a 2-bit image, for instance, is refused.
bool IsDrawableBitCount(int bitCount)
{
    switch (bitCount)
    {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            return true;
        default:
            return false;
    }
}

// Fills in what follows from the fields read; false for what we cannot draw.
bool Normalise(DibHeader& h, int64_t height, DWORD clrUsed)
{
    // The height is kept in 64 bits so that negating the most negative header value, -2147483648,
    // gives 2147483648, which the INT_MAX test below then refuses.
    h.m_bTopDown = height < 0;
    if (h.m_bTopDown)
        height = -height;
    if (h.m_nWidth <= 0 || height == 0 || height > INT_MAX)
        return false;
    h.m_nHeight = static_cast<int>(height);

    switch (h.m_dwCompression)
    {
        case BI_RGB:
            // Core headers have no compression field, so they always land here, and they may only
            // carry 1, 4, 8 or 24 bits.
            if (!IsDrawableBitCount(h.m_nBitCount) ||
                (h.m_bCore && (h.m_nBitCount == 16 || h.m_nBitCount == 32)))
                return false;
            break;
        case BI_RLE8:
        case BI_RLE4:
            // Run-length data always runs from the bottom row up.
            if (h.m_bTopDown || h.m_nBitCount != (h.m_dwCompression == BI_RLE8 ? 8 : 4))
                return false;
            break;
        default:
            return false;
    }

    // Divided rather than multiplied, so that no product can wrap.
    const uint64_t stride = (uint64_t(h.m_nWidth) * uint64_t(h.m_nBitCount) + 31) / 32 * 4;
    // Refusing any stride above UINT32_MAX / height keeps stride * height within 32 bits. Example:
    // width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes per row.
    if (stride > UINT32_MAX / uint64_t(h.m_nHeight))
        return false;
    h.m_nStride = static_cast<size_t>(stride);
    h.m_nImageBytes = static_cast<size_t>(stride * uint64_t(h.m_nHeight));

    if (h.m_nBitCount <= 8)
    {
        // A count of 0, or one beyond what the depth can index, means the full table. At 4 bits,
        // clrUsed 20 gives 16 and clrUsed 5 gives 5. Above 8 bits the count stays 0, so no colour
        // table is accounted for.
        const UINT full = 1u << h.m_nBitCount;
        h.m_uColorCount = clrUsed == 0 || clrUsed > full ? full : clrUsed;
    }
    return true;
}

} // namespace

bool DibHeaderReader::ReadHeader(DibHeader* header)
{
    const DWORD size = Dword();
    DibHeader h;
    h.m_nHeaderSize = size;
    int64_t height = 0;
    DWORD clrUsed = 0;
    // Sizes between 12 and 40 bytes fall through to the final else and fail.
    if (size == sizeof(BITMAPCOREHEADER))
    {
        h.m_bCore = true;
        h.m_nWidth = Word();
        // Core dimensions are unsigned 16-bit, so a core image is never top-down.
        height = Word();
        h.m_nPlanes = Word();
        h.m_nBitCount = Word();
    }
    else if (size >= sizeof(BITMAPINFOHEADER))
    {
        h.m_nWidth = Long();
        height = Long();
        h.m_nPlanes = Word();
        h.m_nBitCount = Word();
        h.m_dwCompression = Dword();
        h.m_dwSizeImage = Dword();
        Skip(8); // resolution
        clrUsed = Dword();
        Skip(4); // important colours
        // Steps past the masks and version 4/5 fields so the reader ends right after the header;
        // for a 124-byte header this skips 84 bytes, and a range too short for them fails the
        // reader.
        Skip(size - sizeof(BITMAPINFOHEADER));
    }
    else
        return Fail();
    // A single test of m_bOk covers every read above; *header is written only when all of them
    // succeeded.
    if (!m_bOk || !Normalise(h, height, clrUsed))
        return Fail();
    *header = h;
    return true;
}

uint8_t DibHeaderReader::Byte()
{
    const uint8_t* p = Take(1);
    return p ? p[0] : 0;
}

uint16_t DibHeaderReader::Word()
{
    const uint8_t* p = Take(2);
    return p ? static_cast<uint16_t>(p[0] | (p[1] << 8)) : 0;
}

uint32_t DibHeaderReader::Dword()
{
    const uint8_t* p = Take(4);
    // The top byte is widened to uint32_t before the shift by 24, so the shift is done unsigned.
    return p ? p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24) : 0;
}

int32_t DibHeaderReader::Long()
{
    return static_cast<int32_t>(Dword());
}

bool DibHeaderReader::Skip(size_t count)
{
    // Skip(0) must succeed on a healthy reader even when Take(0) yields nullptr, which happens
    // when the data pointer was null and the size therefore 0.
    return Take(count) != nullptr || (m_bOk && count == 0);
}

const uint8_t* DibHeaderReader::Take(size_t count)
{
    // Written as a subtraction so that a huge count cannot wrap the sum. m_nPos never passes
    // m_nSize, so m_nSize - m_nPos cannot go below zero. Once the reader has failed, every later
    // read fails as well.
    if (!m_bOk || count > m_nSize - m_nPos)
    {
        Fail();
        return nullptr;
    }
    const uint8_t* p = m_pData + m_nPos;
    m_nPos += count;
    return p;
}

} // namespace quarn::win32
