// A caller's bitmap header, checked by the DIB header reader, and its colour table as XRGB
// colours.
#include "platform/win32-posix/gdi32/GdiDibSource.h"

#include <cstring>

namespace quarn::win32
{
namespace
{

bool IsValidHeaderSize(DWORD size)
{
    switch (size)
    {
        case sizeof(BITMAPCOREHEADER):
        case sizeof(BITMAPINFOHEADER):
        case 52:  // with RGB masks
        case 56:  // with RGBA masks
        case 108: // version 4
        case 124: // version 5
            return true;
        default:
            return false;
    }
}

uint32_t ToXrgb(BYTE red, BYTE green, BYTE blue)
{
    return (uint32_t(red) << 16) | (uint32_t(green) << 8) | blue;
}

} // namespace

bool ReadDibHeader(const BITMAPINFO* bmi, DibHeader* header)
{
    if (!bmi || !header)
        return false;
    DWORD size = 0;
    std::memcpy(&size, bmi, sizeof size);
    if (!IsValidHeaderSize(size))
        return false;
    // The caller vouches for its header's bytes and no more.
    DibHeaderReader reader(bmi, size);
    return reader.ReadHeader(header);
}

bool BuildColors(const BITMAPINFO* bmi, const DibHeader& header, UINT usage,
                 const Palette* dcPalette, uint32_t colors[256])
{
    const uint8_t* table = reinterpret_cast<const uint8_t*>(bmi) + header.ColorTableOffset();
    if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)
        return false;
    std::memset(colors, 0, 256 * sizeof(uint32_t));
    for (UINT i = 0; i < header.m_uColorCount; ++i)
    {
        if (usage == DIB_PAL_COLORS)
        {
            WORD index = 0;
            std::memcpy(&index, table + 2 * i, sizeof index);
            if (dcPalette && index < dcPalette->m_entries.size())
            {
                const PALETTEENTRY& e = dcPalette->m_entries[index];
                colors[i] = ToXrgb(e.peRed, e.peGreen, e.peBlue);
            }
        }
        else
        {
            const uint8_t* entry = table + (header.m_bCore ? 3 : 4) * i;
            colors[i] = ToXrgb(entry[2], entry[1], entry[0]);
        }
    }
    return true;
}

} // namespace quarn::win32
