// Checking a caller's bitmap header and turning its colour table into XRGB colours.
// BI_BITFIELDS and the compressed formats other than RLE are refused.
#include "GdiDibSource.h"

#include <climits>
#include <cstring>

namespace quarn::gdi
{
namespace
{

// The accepted header lengths; a first DWORD of any other value is refused.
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

// Packs the colour as 0x00RRGGBB, with the top byte left zero.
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
    // Every header kind begins with its own size, so that DWORD is copied out before the code
    // knows which struct follows.
    std::memcpy(&size, bmi, sizeof size);
    if (!IsValidHeaderSize(size))
        return false;

    DibHeader h;
    int64_t height = 0;
    DWORD clrUsed = 0;
    // Core headers have 16-bit fields, no compression field and 3-byte colour entries; 16-bit and
    // 32-bit core bitmaps are refused.
    if (size == sizeof(BITMAPCOREHEADER))
    {
        BITMAPCOREHEADER core;
        std::memcpy(&core, bmi, sizeof core);
        h.width = core.bcWidth;
        height = core.bcHeight;
        h.bitCount = core.bcBitCount;
        h.compression = BI_RGB;
        h.coreColors = true;
        if (h.bitCount == 16 || h.bitCount == 32)
            return false;
    }
    else
    {
        const BITMAPINFOHEADER& info = bmi->bmiHeader;
        h.width = info.biWidth;
        height = info.biHeight;
        h.bitCount = info.biBitCount;
        h.compression = info.biCompression;
        h.sizeImage = info.biSizeImage;
        clrUsed = info.biClrUsed;
    }
    // The height is held in 64 bits, so negating even INT_MIN cannot overflow, and the INT_MAX
    // test then covers both row orders.
    h.topDown = height < 0;
    if (h.topDown)
        height = -height;
    if (h.width <= 0 || height == 0 || height > INT_MAX)
        return false;
    h.height = static_cast<int>(height);

    switch (h.compression)
    {
        case BI_RGB:
            if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 16 &&
                h.bitCount != 24 && h.bitCount != 32)
                return false;
            break;
        case BI_RLE8:
        case BI_RLE4:
            // Run-length data always runs from the bottom row up.
            if (h.topDown || h.bitCount != (h.compression == BI_RLE8 ? 8 : 4))
                return false;
            break;
        default:
            return false;
    }

    // Rows are padded to whole DWORDs: a 10-pixel 24-bit row is 240 bits, and (240 + 31) / 32 * 4
    // gives 28 bytes. The whole image must fit in 32 bits.
    const uint64_t stride = (uint64_t(h.width) * uint64_t(h.bitCount) + 31) / 32 * 4;
    if (stride * uint64_t(h.height) > UINT32_MAX)
        return false;
    h.stride = static_cast<size_t>(stride);

    // Palette formats use biClrUsed entries, or the full 2^bitCount when biClrUsed is zero or too
    // large: at 4 bits, a biClrUsed of 20 gives 16.
    if (h.bitCount <= 8)
    {
        const UINT full = 1u << h.bitCount;
        h.colorCount = clrUsed == 0 || clrUsed > full ? full : clrUsed;
    }
    // The colour table starts right after the header, at the header's declared size.
    h.colorTable = reinterpret_cast<const uint8_t*>(bmi) + size;
    *header = h;
    return true;
}

bool BuildColors(const DibHeader& header, UINT usage, const Palette* dcPalette,
                 uint32_t colors[256])
{
    if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)
        return false;
    // Every colour beyond colorCount stays zero, which is black.
    std::memset(colors, 0, 256 * sizeof(uint32_t));
    for (UINT i = 0; i < header.colorCount; ++i)
    {
        // DIB_PAL_COLORS tables hold 16-bit indices into the DC's palette; an index outside it, or
        // a missing palette, leaves that colour black.
        if (usage == DIB_PAL_COLORS)
        {
            WORD index = 0;
            std::memcpy(&index, header.colorTable + 2 * i, sizeof index);
            if (dcPalette && index < dcPalette->entries.size())
            {
                const PALETTEENTRY& e = dcPalette->entries[index];
                colors[i] = ToXrgb(e.peRed, e.peGreen, e.peBlue);
            }
        }
        else
        {
            // Table entries are in blue, green, red order: 3 bytes each after a core header,
            // 4-byte RGBQUADs otherwise.
            const uint8_t* entry = header.colorTable + (header.coreColors ? 3 : 4) * i;
            colors[i] = ToXrgb(entry[2], entry[1], entry[0]);
        }
    }
    return true;
}

} // namespace quarn::gdi
