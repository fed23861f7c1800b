/*
 * Lays out a BMP file byte by byte from a BmpFixture. BuildBmp writes the 14-byte file header,
 * then either the fixture's raw infoHeader or one that PutInfoHeader builds from the fields, then
 * the colour table, the gap and the bits. Every multi-byte field goes through PutLE, least
 * significant byte first. The offsets come from headerSize and the vectors, never from the bytes
 * actually written, so a raw or inconsistent header keeps the offsets the fields claim.
 */
#include "tests/support/BmpBytes.h"

namespace
{
// Writes the low nBytes of value, so a wider value is cut: 0x12345 in 2 bytes gives 0x45, 0x23.
void PutLE(std::vector<uint8_t>& out, uint32_t value, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void PutInfoHeader(std::vector<uint8_t>& out, const BmpFixture& f)
{
    PutLE(out, f.headerSize, 4);
    if (f.headerSize == 12)
    {
        PutLE(out, uint32_t(f.width), 2);
        PutLE(out, uint32_t(f.height), 2);
        PutLE(out, f.planes, 2);
        PutLE(out, f.bitCount, 2);
        return;
    }
    PutLE(out, uint32_t(f.width), 4);
    PutLE(out, uint32_t(f.height), 4);
    PutLE(out, f.planes, 2);
    PutLE(out, f.bitCount, 2);
    PutLE(out, f.compression, 4);
    PutLE(out, f.sizeImage, 4);
    PutLE(out, uint32_t(f.xPels), 4);
    PutLE(out, uint32_t(f.yPels), 4);
    PutLE(out, f.clrUsed, 4);
    PutLE(out, f.clrImportant, 4);
    DWORD i = 40;
    for (DWORD mask : f.masks)
        if (f.headerSize == 40 || i + 4 <= f.headerSize)
            PutLE(out, mask, 4), i += 4;
    for (; i < f.headerSize; ++i)
        out.push_back(f.headerFill);
}
} // namespace

std::vector<uint8_t> BuildBmp(const BmpFixture& f)
{
    const bool core = f.headerSize == 12;
    const DWORD tableBytes = DWORD(f.colors.size()) * (core ? 3 : 4);
    // Masks add to the offset only after a 40-byte header; inside a longer one they already count
    // in headerSize.
    const DWORD maskBytes = f.headerSize == 40 ? DWORD(4 * f.masks.size()) : 0;
    const DWORD offBits = 14 + f.headerSize + maskBytes + tableBytes + DWORD(f.gap.size());
    std::vector<uint8_t> out;
    out.push_back(uint8_t(f.signature[0]));
    out.push_back(uint8_t(f.signature[1]));
    PutLE(out, offBits + DWORD(f.bits.size()), 4);
    PutLE(out, 0, 4);
    // offBitsShift changes only the stated offset, not where the bits are written or the size
    // field above.
    PutLE(out, offBits + uint32_t(f.offBitsShift), 4);
    if (f.infoHeader.empty())
        PutInfoHeader(out, f);
    else
        out.insert(out.end(), f.infoHeader.begin(), f.infoHeader.end());
    for (const RGBQUAD& c : f.colors)
    {
        out.push_back(c.rgbBlue);
        out.push_back(c.rgbGreen);
        out.push_back(c.rgbRed);
        if (!core)
            out.push_back(c.rgbReserved);
    }
    out.insert(out.end(), f.gap.begin(), f.gap.end());
    out.insert(out.end(), f.bits.begin(), f.bits.end());
    return out;
}
