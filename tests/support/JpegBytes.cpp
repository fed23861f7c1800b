/*
 * Carries Picture pixels through libjpeg in memory. EncodeJpeg compresses 0xRRGGBB values as
 * 3-component RGB into a buffer that jpeg_mem_dest allocates, and DecodeJpeg reads such bytes back
 * into a Picture of the size the stream declares. Both use libjpeg's standard error manager, whose
 * fatal-error handler exits the process instead of returning.
 */
#include "tests/support/JpegBytes.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

std::vector<unsigned char> EncodeJpeg(const Picture& picture, int nQuality, bool bSubsampleChroma)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows the buffer and sets size at finish; the bytes are copied out and
    // the buffer freed below.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(picture.width);
    cinfo.image_height = JDIMENSION(picture.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // jpeg_set_defaults must come after in_color_space is set, since it picks the components and
    // sampling from it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, nQuality, TRUE);
    // Forcing every component to 1x1 keeps chroma at full resolution (4:4:4) instead of the
    // defaults' subsampled chroma.
    if (!bSubsampleChroma)
    {
        for (int i = 0; i < cinfo.num_components; ++i)
            cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(picture.width) * 3);
    while (cinfo.next_scanline < cinfo.image_height)
    {
        for (int x = 0; x < picture.width; ++x)
        {
            // Red from bits 23..16, green from 15..8, blue from 7..0; each JSAMPLE cast keeps the
            // low byte.
            const uint32_t pixel = picture.At(x, int(cinfo.next_scanline));
            row[3 * size_t(x)] = JSAMPLE(pixel >> 16);
            row[3 * size_t(x) + 1] = JSAMPLE(pixel >> 8);
            row[3 * size_t(x) + 2] = JSAMPLE(pixel);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

Picture DecodeJpeg(const std::vector<unsigned char>& bytes)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    // The fast integer DCT and plain upsampling trade accuracy for speed, so decoded pixels may
    // differ slightly from libjpeg's default methods.
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&cinfo);
    Picture picture{int(cinfo.output_width), int(cinfo.output_height),
                    std::vector<uint32_t>(size_t(cinfo.output_width) * cinfo.output_height)};
    std::vector<JSAMPLE> row(size_t(cinfo.output_width) * 3);
    while (cinfo.output_scanline < cinfo.output_height)
    {
        // y is taken before reading, because jpeg_read_scanlines advances output_scanline.
        const int y = int(cinfo.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (int x = 0; x < picture.width; ++x)
            picture.At(x, y) = (uint32_t(row[3 * size_t(x)]) << 16) |
                               (uint32_t(row[3 * size_t(x) + 1]) << 8) | row[3 * size_t(x) + 2];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return picture;
}
