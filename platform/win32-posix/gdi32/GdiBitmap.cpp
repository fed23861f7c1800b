// DIB sections: 24- and 32-bit BI_RGB bitmaps in our own memory, drawn on through a memory
// device context. File-mapping sections are not provided.
#include "platform/win32-posix/gdi32/GdiDibSource.h"

#include "platform/win32-posix/include/LastError.h"

#include <new>

using namespace quarn::win32;

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                HANDLE hSection, DWORD /*offset*/)
{
    if (ppvBits)
        *ppvBits = nullptr;
    DibHeader header;
    if ((hdc && !FindDc(hdc)) || hSection || !ReadDibHeader(pbmi, &header) ||
        header.compression != BI_RGB || (header.bitCount != 24 && header.bitCount != 32) ||
        (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    try
    {
        auto bitmap = std::make_unique<Bitmap>();
        bitmap->m_bits.assign(header.stride * header.height, 0);
        QuarnSurface& surface = bitmap->m_surface;
        const ptrdiff_t stride = static_cast<ptrdiff_t>(header.stride);
        surface.width = header.width;
        surface.height = header.height;
        surface.bitCount = header.bitCount;
        surface.stride = header.topDown ? stride : -stride;
        surface.topRow =
            bitmap->m_bits.data() + (header.topDown ? 0 : stride * (header.height - 1));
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
