// A caller's DIB as a transfer draws it, made once at the entry of the transfer: the canonical
// header, rows as a pointer plus signed stride, colours as XRGB; and the RLE decoder, which
// never reads past the bytes the header announces.
#pragma once

#include "platform/win32-posix/gdi32/DibHeaderReader.h"
#include "platform/win32-posix/gdi32/GdiObjects.h"

#include <cstddef>
#include <cstdint>

namespace quarn::win32
{

// Reads the caller's header through DibHeaderReader, bounded by the size the header gives,
// which must be one of the sizes Win32 knows (12, 40, 52, 56, 108 or 124 bytes).
bool ReadDibHeader(const BITMAPINFO* bmi, DibHeader* header);

// The colour table after bmi's header as XRGB, 256 entries, black past the table.
// DIB_PAL_COLORS tables index the device context's palette. Fails for other usages.
bool BuildColors(const BITMAPINFO* bmi, const DibHeader& header, UINT usage,
                 const Palette* dcPalette, uint32_t colors[256]);

// Pixels of one transfer. Rows are numbered from the top of the image; only the band
// [m_nFirstRow, m_nFirstRow + m_nRowCount) is present in the caller's data.
struct DibSource
{
    DibHeader m_header;
    uint32_t m_colors[256] = {};
    int m_nFirstRow = 0;
    int m_nRowCount = 0;
    const uint8_t* m_pFirstRowBits = nullptr; // uncompressed: the band's top row
    ptrdiff_t m_nStride = 0;                  // uncompressed: to the next row down
    const uint8_t* m_pData = nullptr;         // run-length: the whole stream
    size_t m_nDataSize = 0;

    bool IsRle() const { return m_header.m_dwCompression != BI_RGB; }
    const uint8_t* RowBits(int row) const
    {
        return m_pFirstRowBits + (row - m_nFirstRow) * m_nStride;
    }
};

// Decodes BI_RLE8 or BI_RLE4 data, calling emit(x, yFromBottom, index) for each pixel that
// lands inside width x height, in stream order: rows bottom to top, x rising within a row.
// Pixels the stream skips (delta, early end of line or of bitmap) are not emitted.
template <class Emit>
void DecodeRle(const uint8_t* data, size_t size, bool rle4, int width, int height, Emit&& emit)
{
    size_t pos = 0;
    auto read = [&](uint8_t& byte)
    {
        if (pos >= size)
            return false;
        byte = data[pos++];
        return true;
    };
    int64_t x = 0;
    int64_t y = 0;
    auto put = [&](uint8_t index)
    {
        if (x < width)
            emit(static_cast<int>(x), static_cast<int>(y), index);
        ++x;
    };
    uint8_t count = 0;
    uint8_t value = 0;
    while (y < height && read(count) && read(value))
    {
        if (count > 0)
        {
            for (int i = 0; i < count && x < width; ++i)
                put(rle4 ? ((i & 1) ? value & 0x0F : value >> 4) : value);
            continue;
        }
        switch (value)
        {
            case 0: // end of line
                x = 0;
                ++y;
                break;
            case 1: // end of bitmap
                return;
            case 2: // delta
            {
                uint8_t dx = 0;
                uint8_t dy = 0;
                if (!read(dx) || !read(dy))
                    return;
                x += dx;
                y += dy;
                break;
            }
            default: // absolute run, padded to a whole word
            {
                uint8_t byte = 0;
                for (int i = 0; i < value; ++i)
                {
                    if (!rle4 || (i & 1) == 0)
                    {
                        if (!read(byte))
                            return;
                    }
                    put(rle4 ? ((i & 1) ? byte & 0x0F : byte >> 4) : byte);
                }
                const size_t bytes = rle4 ? (value + 1u) / 2 : value;
                if (bytes & 1)
                    read(byte);
                break;
            }
        }
    }
}

} // namespace quarn::win32
