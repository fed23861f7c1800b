// BMP file images built byte by byte from their fields, for readers fed hand-made files.
#pragma once

#include "platform/win32api.h"

#include <cstdint>
#include <vector>

// Every field as written to the file; nothing is derived, so hostile values stay possible.
struct BmpFixture
{
    char signature[2] = {'B', 'M'};
    DWORD headerSize = 40;
    LONG width = 1;
    LONG height = 1;
    WORD planes = 1;
    WORD bitCount = 24;
    DWORD compression = BI_RGB;
    DWORD sizeImage = 0;
    DWORD clrUsed = 0;
    LONG xPels = 2835;
    LONG yPels = 2835;
    DWORD clrImportant = 0;
    // Colour masks: after a 40-byte header, inside a longer one at its byte 40.
    std::vector<DWORD> masks;
    std::vector<RGBQUAD> colors; // written as triples for a 12-byte header
    std::vector<uint8_t> gap;    // between the colour table and the bits
    std::vector<uint8_t> bits;
    uint8_t headerFill = 0xEE; // bytes of a header longer than 40 past its first 40 and masks
    LONG offBitsShift = 0;     // added to the pixel-data offset the file header gives
    // When not empty, written in place of the info header the fields make; the offsets still
    // count headerSize bytes for it.
    std::vector<uint8_t> infoHeader;
};

// The file header, the info header (a 12-byte one in its 16-bit layout, any other size in the
// 40-byte one), the masks, the colour table, the gap and the bits, in that order.
std::vector<uint8_t> BuildBmp(const BmpFixture& fixture);
