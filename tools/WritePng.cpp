// PNG output of the tools, through libpng.
#include "tools/WritePng.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

// No C++ object lives across the library's longjmp.
bool WritePng(const char* pszPath, const uint32_t* pPixels, int nWidth, int nHeight)
{
    // The file is opened first, so a path that cannot be opened returns false before libpng is
    // touched.
    std::FILE* fp = std::fopen(pszPath, "wb");
    if (fp == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // One reused row of 3 bytes per pixel.
    png_bytep row = static_cast<png_bytep>(std::malloc(size_t(nWidth) * 3));
    bool bOk = false;
    // An error inside libpng jumps back to this setjmp with a nonzero value, which skips to the
    // cleanup with bOk still false.
    if (png != nullptr && info != nullptr && row != nullptr && setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, fp);
        png_set_IHDR(png, info, png_uint_32(nWidth), png_uint_32(nHeight), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < nHeight; ++y)
        {
            const uint32_t* pRow = pPixels + size_t(y) * size_t(nWidth);
            for (int x = 0; x < nWidth; ++x)
            {
                // 0x00RRGGBB is split into R, G and B bytes: 0x00FF8000 gives 255, 128, 0.
                row[3 * x] = png_byte(pRow[x] >> 16);
                row[3 * x + 1] = png_byte(pRow[x] >> 8);
                row[3 * x + 2] = png_byte(pRow[x]);
            }
            png_write_row(png, row);
        }
        png_write_end(png, nullptr);
        bOk = true;
    }
    png_destroy_write_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr);
    std::free(row);
    // The fclose result counts too, so a failed final flush makes the write fail.
    return std::fclose(fp) == 0 && bOk;
}
