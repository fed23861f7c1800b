// Writes pixels as an 8-bit RGB PNG file, for the tools that show what the launcher paints.
#pragma once

#include <cstdint>

// Rows of 0x00RRGGBB pixels, top row first. False when the file cannot be written in full.
bool WritePng(const char* pszPath, const uint32_t* pPixels, int nWidth, int nHeight);
