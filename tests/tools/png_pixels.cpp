// Prints a PNG's pixels as RRGGBB hex, one line per row from the top, so that shell tests can
// compare what the picture tool painted. Any PNG the library reads, shown as 8-bit RGB.

#include <png.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("usage: png_pixels file.png\n", stderr);
        return 2;
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1]))
    {
        std::fprintf(stderr, "png_pixels: %s\n", image.message);
        return 1;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    {
        std::fprintf(stderr, "png_pixels: %s\n", image.message);
        return 1;
    }
    const png_byte* p = pixels.data();
    for (png_uint_32 y = 0; y < image.height; ++y)
    {
        for (png_uint_32 x = 0; x < image.width; ++x, p += 3)
            std::printf(x == 0 ? "%02x%02x%02x" : " %02x%02x%02x", p[0], p[1], p[2]);
        std::printf("\n");
    }
    return 0;
}
