// DIB sections: 24- and 32-bit BI_RGB bitmaps in our own memory, drawn on through a memory
// device context. File-mapping sections are not provided.
#include "platform/win32-posix/gdi32/GdiDibSource.h"

#include "platform/win32-posix/include/LastError.h"

#include <new>

using namespace quarn::win32;

// Besides the header checks, this refuses an hdc that names no device context and any section
// handle. *ppvBits is cleared first, so it is null on every failure.
HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                HANDLE hSection, DWORD /*offset*/)
{
    if (ppvBits)
        *ppvBits = nullptr;
    DibHeader header;
    if ((hdc && !FindDc(hdc)) || hSection || !ReadDibHeader(pbmi, &header) ||
        header.m_dwCompression != BI_RGB ||
        (header.m_nBitCount != 24 && header.m_nBitCount != 32) ||
        (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    try
    {
        auto bitmap = std::make_unique<Bitmap>();
        // The header check keeps stride * height below 2^32; the allocation may still throw
        // bad_alloc, which is caught below.
        bitmap->m_bits.assign(header.m_nStride * header.m_nHeight, 0);
        QuarnSurface& surface = bitmap->m_surface;
        const ptrdiff_t stride = static_cast<ptrdiff_t>(header.m_nStride);
        surface.m_nWidth = header.m_nWidth;
        surface.m_nHeight = header.m_nHeight;
        surface.m_nBitCount = header.m_nBitCount;
        // The surface is addressed from its top row. A bottom-up image keeps that row last in
        // memory and steps back a row at a time: with height 3 and stride 12, the top row is at
        // byte 24 and the stride is -12.
        surface.m_nStride = header.m_bTopDown ? stride : -stride;
        surface.m_pTopRow =
            bitmap->m_bits.data() + (header.m_bTopDown ? 0 : stride * (header.m_nHeight - 1));
        // The pointer is taken before the move empties bitmap; the vector's buffer stays with the
        // object that AddObject keeps.
        void* bits = bitmap->m_bits.data();
        HBITMAP hbm = static_cast<HBITMAP>(AddObject(std::move(bitmap)));
        if (hbm && ppvBits)
            *ppvBits = bits;
        return hbm;
    }
    catch (const std::bad_alloc&)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}
