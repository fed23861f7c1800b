// The pixel surface a device context draws on, and the internal (non-Win32) entry that puts a
// device context over a surface someone else owns, such as a window's client area.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

// Pixels are 32-bit XRGB (blue in the lowest byte) or, for 24-bit DIB sections, BGR triples.
// A row is reached from the top row by a signed stride, so bottom-up storage needs no special case.
struct QuarnSurface
{
    uint8_t* m_pTopRow = nullptr;
    ptrdiff_t m_nStride = 0; // bytes from one row to the row below it
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBitCount = 32; // 32 or 24
    // Called after each drawing call with the rectangle it touched, so that a window can show
    // what was drawn at once. May be empty.
    std::function<void(const RECT&)> m_onDrawn;

    uint8_t* Row(int y) const { return m_pTopRow + static_cast<ptrdiff_t>(y) * m_nStride; }

    // Unchecked pixel access in XRGB; callers clip first. Hosts are little-endian.
    uint32_t Get(int x, int y) const
    {
        const uint8_t* p = Row(y) + x * (m_nBitCount / 8);
        return p[0] | (p[1] << 8) | (uint32_t(p[2]) << 16);
    }
    void Put(int x, int y, uint32_t xrgb) const
    {
        uint8_t* p = Row(y) + x * (m_nBitCount / 8);
        if (m_nBitCount == 32)
            std::memcpy(p, &xrgb, 4);
        else
        {
            p[0] = uint8_t(xrgb);
            p[1] = uint8_t(xrgb >> 8);
            p[2] = uint8_t(xrgb >> 16);
        }
    }
};

// A device context drawing on the surface. The surface is not owned and must outlive the
// device context; its fields may change between drawing calls (a window being resized).
// DeleteDC releases the device context. Bitmaps cannot be selected into it.
HDC QuarnCreateSurfaceDC(QuarnSurface* surface);

// The surface a device context currently draws on, or NULL for an invalid handle.
QuarnSurface* QuarnGetDCSurface(HDC hdc);

// The colour of a solid brush (stock or not); false for the null brush or an invalid handle.
bool QuarnGetBrushColor(HBRUSH brush, COLORREF* color);
