// One icon image as the window code uses it: 32-bit ARGB pixels, top row first, decoded from
// the bytes of an .ico file (an icon group).
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarn::win32
{

struct IconImage
{
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<uint32_t> m_pixels; // ARGB, alpha 0 where the AND mask is set
};

// Picks the entry closest to nWanted by nWanted pixels (the largest bit count among equals) and
// decodes it: 1, 4 and 8-bit entries with colour tables, 24 and 32-bit ones, each with its AND
// mask; a 32-bit entry with any alpha uses its alpha. Entries stored as PNG are refused.
bool DecodeIconGroup(const uint8_t* pData, size_t nSize, int nWanted, IconImage* pImage);

// The image of an icon handle, or NULL.
const IconImage* FindIconImage(HICON hIcon);

} // namespace quarn::win32
