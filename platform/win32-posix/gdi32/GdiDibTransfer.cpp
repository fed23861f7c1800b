// SetDIBitsToDevice and StretchDIBits: a caller's DIB drawn onto a device context's surface,
// clipped to the surface and to the source, nearest-neighbour when stretched (every stretch
// mode, since surfaces are colour). Device coordinates whatever the mapping mode; SRCCOPY only.
// Source rows count from the picture's bottom row, top-down pictures included, as in Win32.
#include "platform/win32-posix/testhooks/GdiCallHook.h"
#include "platform/win32-posix/gdi32/GdiDibSource.h"

#include "platform/win32-posix/include/LastError.h"

#include <algorithm>
#include <climits>
#include <new>
#include <utility>
#include <cstring>
#include <vector>

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <tmmintrin.h>
#endif

using namespace quarn::win32;

namespace
{

using Pairs = std::vector<std::pair<int, int>>; // (source, destination) coordinates

// One axis of a transfer: a destination span and the source span it samples.
struct Axis
{
    int64_t m_nDestLo = 0;
    int64_t m_nDestSize = 0;
    int64_t m_nSrcLo = 0;
    int64_t m_nSrcSize = 0;
    bool m_bFlip = false;
    bool m_bVertical = false;

    // Win32's nearest-pixel choice, as measured under Wine. Enlarging takes the pixel under the
    // destination pixel's centre, ties going to the lower one. Shrinking rows rounds
    // i * src / dest half up; shrinking columns takes (i + 1) * src / dest - 1/2, rounded down.
    // Sizes are at most 2^31 when they differ, so the products stay inside 64 bits.
    int64_t SourceOf(int64_t dest) const
    {
        const uint64_t i = uint64_t(dest - m_nDestLo), src = uint64_t(m_nSrcSize),
                       dst = uint64_t(m_nDestSize);
        uint64_t k = i;
        if (src < dst)
            k = ((2 * i + 1) * src - 1) / (2 * dst);
        else if (src > dst)
            k = m_bVertical ? (2 * i * src + dst) / (2 * dst)
                            : (2 * (i + 1) * src - dst) / (2 * dst);
        return m_nSrcLo + (m_bFlip ? m_nSrcSize - 1 - int64_t(k) : int64_t(k));
    }
};

struct Span
{
    int64_t m_nLo;
    int64_t m_nSize;
    bool m_bFlip;
};

// A negative extent runs backwards from pos, pos included: the span is mirrored.
Span MakeSpan(int64_t pos, int64_t extent)
{
    return extent < 0 ? Span{pos + extent + 1, -extent, true} : Span{pos, extent, false};
}

bool Meets(int64_t lo, int64_t size, int64_t limit)
{
    return size > 0 && lo < limit && lo + size > 0;
}

// The destination pixels that are on the surface and sample a source pixel that exists.
Pairs MapAxis(const Axis& axis, int surfaceSize, int64_t srcBegin, int64_t srcEnd)
{
    Pairs pairs;
    const int64_t lo = std::max<int64_t>(axis.m_nDestLo, 0);
    const int64_t hi = std::min<int64_t>(axis.m_nDestLo + axis.m_nDestSize, surfaceSize);
    for (int64_t d = lo; d < hi; ++d)
    {
        const int64_t s = axis.SourceOf(d);
        if (s >= srcBegin && s < srcEnd)
            pairs.emplace_back(static_cast<int>(s), static_cast<int>(d));
    }
    return pairs;
}

uint32_t Expand5(uint32_t v)
{
    return (v << 3) | (v >> 2);
}

template <int Bits> uint32_t Fetch(const uint8_t* row, int x, const uint32_t* colors)
{
    switch (Bits)
    {
        case 1:
            return colors[(row[x >> 3] >> (7 - (x & 7))) & 1];
        case 4:
            return colors[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
        case 8:
            return colors[row[x]];
        case 16:
        {
            const uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
            return (Expand5((v >> 10) & 31) << 16) | (Expand5((v >> 5) & 31) << 8) |
                   Expand5(v & 31);
        }
        case 24:
            return row[3 * x] | (row[3 * x + 1] << 8) | (uint32_t(row[3 * x + 2]) << 16);
        default:
            return row[4 * x] | (row[4 * x + 1] << 8) | (uint32_t(row[4 * x + 2]) << 16);
    }
}

// Source and destination columns advancing together, one by one: an unscaled, unmirrored span.
bool IsUnitSpan(const Pairs& cols)
{
    for (size_t i = 1; i < cols.size(); ++i)
        if (cols[i].first != cols[0].first + int(i) || cols[i].second != cols[0].second + int(i))
            return false;
    return true;
}

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define QUARN_SHUFFLED_EXPAND 1

// Four pixels a shuffle; returns how many it stored, stopping where a 16-byte load would pass
// the row's end.
__attribute__((target("ssse3"))) size_t ExpandToXrgbShuffled(const uint8_t* pIn, uint8_t* pOut,
                                                             size_t nPixels)
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    size_t i = 0;
    for (; i + 6 <= nPixels; i += 4)
    {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pIn + 3 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pOut + 4 * i),
                         _mm_shuffle_epi8(pixels, spread));
    }
    return i;
}
#endif

void ExpandToXrgb(const uint8_t* pIn, uint8_t* pOut, size_t nPixels)
{
    size_t i = 0;
#ifdef QUARN_SHUFFLED_EXPAND
    if (__builtin_cpu_supports("ssse3"))
        i = ExpandToXrgbShuffled(pIn, pOut, nPixels);
#endif
    for (; i < nPixels; ++i)
    {
        const uint32_t xrgb = pIn[3 * i] | (pIn[3 * i + 1] << 8) | (uint32_t(pIn[3 * i + 2]) << 16);
        std::memcpy(pOut + 4 * i, &xrgb, 4);
    }
}

// The common case of a picture shown at its size on a window: whole rows of 24-bit pixels into
// 32-bit ones, without the per-pixel column table.
void CopyRowsUnscaled24(const DibSource& src, const QuarnSurface& surface, const Pairs& rows,
                        const Pairs& cols)
{
    for (const auto& [sy, dy] : rows)
        ExpandToXrgb(src.RowBits(sy) + 3 * size_t(cols[0].first),
                     surface.Row(dy) + 4 * size_t(cols[0].second), cols.size());
}

template <int Bits>
void CopyRows(const DibSource& src, const QuarnSurface& surface, const Pairs& rows,
              const Pairs& cols)
{
    if (Bits == 24 && surface.m_nBitCount == 32 && IsUnitSpan(cols))
    {
        CopyRowsUnscaled24(src, surface, rows, cols);
        return;
    }
    for (const auto& [sy, dy] : rows)
    {
        const uint8_t* bits = src.RowBits(sy);
        for (const auto& [sx, dx] : cols)
            surface.Put(dx, dy, Fetch<Bits>(bits, sx, src.m_colors));
    }
}

// Run-length data can only be read in stream order, bottom row first, so each source row is
// decoded once into a line of the sampled columns and then written to every row that shows
// it. Pixels the stream skips keep the destination, unless fillSkipped gives them the first
// colour of the table, as Win32 does when it scales or mirrors.
void DrawRle(const DibSource& src, const QuarnSurface& surface, Pairs rows, Pairs cols,
             bool fillSkipped)
{
    if (fillSkipped)
        for (const auto& row : rows)
            for (const auto& col : cols)
                surface.Put(col.second, row.second, src.m_colors[0]);

    std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::sort(cols.begin(), cols.end());
    std::vector<uint32_t> line(cols.size());
    std::vector<uint8_t> written(cols.size());
    int current = -1;
    bool pending = false;
    size_t rowCursor = 0;
    size_t colCursor = 0;

    auto flush = [&]()
    {
        if (!pending)
            return;
        while (rowCursor < rows.size() && rows[rowCursor].first > current)
            ++rowCursor;
        for (size_t r = rowCursor; r < rows.size() && rows[r].first == current; ++r)
            for (size_t k = 0; k < cols.size(); ++k)
                if (written[k])
                    surface.Put(cols[k].second, rows[r].second, line[k]);
        std::fill(written.begin(), written.end(), 0);
        pending = false;
    };

    const DibHeader& h = src.m_header;
    DecodeRle(src.m_pData, src.m_nDataSize, h.m_dwCompression == BI_RLE4, h.m_nWidth, h.m_nHeight,
              [&](int x, int yFromBottom, uint8_t index)
              {
                  const int row = h.m_nHeight - 1 - yFromBottom;
                  if (row != current)
                  {
                      flush();
                      current = row;
                      colCursor = 0;
                  }
                  while (colCursor < cols.size() && cols[colCursor].first < x)
                      ++colCursor;
                  for (size_t k = colCursor; k < cols.size() && cols[k].first == x; ++k)
                  {
                      line[k] = src.m_colors[index];
                      written[k] = 1;
                      pending = true;
                  }
              });
    flush();
}

void Draw(QuarnSurface* surface, const DibSource& src, const Axis& x, const Axis& y,
          bool fillSkipped = false)
{
    if (!surface || !surface->m_pTopRow)
        return;
    const Pairs cols = MapAxis(x, surface->m_nWidth, 0, src.m_header.m_nWidth);
    const Pairs rows =
        MapAxis(y, surface->m_nHeight, src.m_nFirstRow, src.m_nFirstRow + src.m_nRowCount);
    if (cols.empty() || rows.empty())
        return;
    if (src.IsRle())
        DrawRle(src, *surface, rows, cols, fillSkipped);
    else
    {
        switch (src.m_header.m_nBitCount)
        {
            case 1:
                CopyRows<1>(src, *surface, rows, cols);
                break;
            case 4:
                CopyRows<4>(src, *surface, rows, cols);
                break;
            case 8:
                CopyRows<8>(src, *surface, rows, cols);
                break;
            case 16:
                CopyRows<16>(src, *surface, rows, cols);
                break;
            case 24:
                CopyRows<24>(src, *surface, rows, cols);
                break;
            default:
                CopyRows<32>(src, *surface, rows, cols);
                break;
        }
    }
    auto bounds = [](const Pairs& pairs)
    {
        auto [lo, hi] = std::minmax_element(pairs.begin(), pairs.end(),
                                            [](auto& a, auto& b) { return a.second < b.second; });
        return std::make_pair(lo->second, hi->second + 1);
    };
    const auto [left, right] = bounds(cols);
    const auto [top, bottom] = bounds(rows);
    NotifyDrawn(surface, RECT{left, top, right, bottom});
}

// Everything both transfers check before touching a pixel.
bool Prepare(HDC hdc, const void* bits, const BITMAPINFO* bmi, UINT usage, Dc** dc, DibSource* src)
{
    *dc = FindDc(hdc);
    if (!*dc)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (!bits || !ReadDibHeader(bmi, &src->m_header) ||
        !BuildColors(bmi, src->m_header, usage, FindPalette((*dc)->m_hPalette), src->m_colors))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (src->IsRle())
    {
        src->m_pData = static_cast<const uint8_t*>(bits);
        src->m_nDataSize = src->m_header.m_dwSizeImage;
    }
    return true;
}

// The caller's uncompressed rows as the picture drawn from, row 0 at the top: the buffer's
// first row for a top-down image, its last for a bottom-up one.
void SetBand(DibSource* src, const uint8_t* bits, int lines)
{
    const DibHeader& h = src->m_header;
    const ptrdiff_t stride = static_cast<ptrdiff_t>(h.m_nStride);
    src->m_nFirstRow = 0;
    src->m_nRowCount = lines;
    src->m_pFirstRowBits = h.m_bTopDown ? bits : bits + (lines - 1) * stride;
    src->m_nStride = h.m_bTopDown ? stride : -stride;
}

} // namespace

int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                             UINT StartScan, UINT cLines, const void* lpvBits,
                             const BITMAPINFO* lpbmi, UINT ColorUse)
{
    ReportGdiCall(
        "SetDIBitsToDevice", hdc,
        {xDest, yDest, int(w), int(h), xSrc, ySrc, int(StartScan), int(cLines), int(ColorUse)});
    Dc* dc = nullptr;
    DibSource src;
    if (!Prepare(hdc, lpvBits, lpbmi, ColorUse, &dc, &src))
        return 0;
    const int height = src.m_header.m_nHeight;
    if (cLines == 0)
        return 0;
    int64_t lines = cLines;
    int64_t top = 0; // of the source rectangle, in the rows drawn from
    if (src.IsRle())
    {
        // Run-length data always holds the whole image, whatever the scan lines say.
        if (w == 0 || h == 0 || int64_t(xSrc) + w <= 0 || int64_t(ySrc) + h <= 0)
            return 0;
        lines = height;
        src.m_nRowCount = height;
        top = int64_t(height) - ySrc - h;
    }
    else
    {
        if (StartScan >= static_cast<UINT>(height))
            return 0;
        // The band's rows are counted from its bottom; a top-down band is not cut to the image
        // for the count, only for the rows read.
        const int64_t available = int64_t(height) - StartScan;
        if (!src.m_header.m_bTopDown)
            lines = std::min(lines, available);
        top = int64_t(StartScan) + lines - ySrc - h;
        if (top > 0 && src.m_header.m_bTopDown && top >= lines)
            return static_cast<int>(std::min<int64_t>(lines, INT_MAX));
        if (top > 0 && !src.m_header.m_bTopDown)
        {
            // Rows above the rectangle are not part of the transfer.
            if (top >= lines)
                return 0;
            lines -= top;
            top = 0;
        }
        SetBand(&src, static_cast<const uint8_t*>(lpvBits),
                static_cast<int>(std::min(lines, available)));
    }
    // Only the uncompressed transfer reports a rectangle that misses the picture.
    if (!src.IsRle() && (!Meets(xSrc, w, src.m_header.m_nWidth) || !Meets(top, h, src.m_nRowCount)))
        return 0;

    Axis x{xDest, w, xSrc, w, false};
    Axis y{yDest, h, top, h, false};
    try
    {
        Draw(dc->Surface(), src, x, y);
    }
    catch (const std::bad_alloc&)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    return static_cast<int>(std::min<int64_t>(lines, INT_MAX));
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
                         int ySrc, int SrcWidth, int SrcHeight, const void* lpBits,
                         const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop)
{
    ReportGdiCall("StretchDIBits", hdc,
                  {xDest, yDest, DestWidth, DestHeight, xSrc, ySrc, SrcWidth, SrcHeight,
                   int(iUsage), int(rop)});
    Dc* dc = nullptr;
    DibSource src;
    if (!Prepare(hdc, lpBits, lpbmi, iUsage, &dc, &src))
        return 0;
    if (rop != SRCCOPY || DestWidth == 0 || DestHeight == 0 || SrcWidth == 0 || SrcHeight == 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int height = src.m_header.m_nHeight;
    src.m_nFirstRow = 0;
    src.m_nRowCount = height;
    if (!src.IsRle())
        SetBand(&src, static_cast<const uint8_t*>(lpBits), height);

    const Span dx = MakeSpan(xDest, DestWidth);
    const Span sx = MakeSpan(xSrc, SrcWidth);
    const Span dy = MakeSpan(yDest, DestHeight);
    Span sy = MakeSpan(ySrc, SrcHeight);
    sy.m_nLo = height - sy.m_nLo - sy.m_nSize;
    if (!Meets(sx.m_nLo, sx.m_nSize, src.m_header.m_nWidth) || !Meets(sy.m_nLo, sy.m_nSize, height))
        return 0;
    Axis x{dx.m_nLo, dx.m_nSize, sx.m_nLo, sx.m_nSize, dx.m_bFlip != sx.m_bFlip, false};
    Axis y{dy.m_nLo, dy.m_nSize, sy.m_nLo, sy.m_nSize, dy.m_bFlip != sy.m_bFlip, true};
    const bool copy =
        dx.m_nSize == sx.m_nSize && dy.m_nSize == sy.m_nSize && !x.m_bFlip && !y.m_bFlip;
    try
    {
        Draw(dc->Surface(), src, x, y, !copy);
    }
    catch (const std::bad_alloc&)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    return height;
}
