/*
 * Builds, writes and compares pictures held as 0x00RRGGBB vectors. SamePicture compares sizes and
 * pixels exactly. On a mismatch it writes both pictures as binary PPM into a per-process folder
 * under the temporary folder, which it does not remove. Its failure message gives both sizes, the
 * first differing pixel, the count of differing pixels and both paths.
 */
#include "tests/support/PictureCompare.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

Picture MakePicture(int width, int height, const std::function<uint32_t(int, int)>& color)
{
    Picture picture{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.At(x, y) = color(x, y) & 0xFFFFFFu;
    return picture;
}

bool WritePpm(const std::string& path, const Picture& picture)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width << ' ' << picture.height << "\n255\n";
    for (uint32_t pixel : picture.pixels)
        out << char(pixel >> 16) << char(pixel >> 8) << char(pixel);
    return bool(out);
}

testing::AssertionResult SamePicture(const Picture& actual, const Picture& expected,
                                     const std::string& name)
{
    if (actual.width == expected.width && actual.height == expected.height &&
        actual.pixels == expected.pixels)
        return testing::AssertionSuccess();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("quarn-picture-mismatch-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string file = name;
    for (char& c : file) // a file name on every system
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.')
            c = '_';
    const std::string actualPath = (folder / (file + "-actual.ppm")).string();
    const std::string expectedPath = (folder / (file + "-expected.ppm")).string();
    WritePpm(actualPath, actual);
    WritePpm(expectedPath, expected);
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << name << ": actual " << actual.width << "x" << actual.height << ", expected "
            << expected.width << "x" << expected.height;
    // Pixels are only walked when the sizes match, since only then are both vectors the same
    // length.
    if (actual.width == expected.width && actual.height == expected.height)
    {
        size_t nDifferent = 0;
        for (size_t i = 0; i < actual.pixels.size(); ++i)
        {
            if (actual.pixels[i] == expected.pixels[i])
                continue;
            // Only the first difference is described, mapped back as x = i % width, y = i / width;
            // with width 10, index 23 is (3, 2).
            if (nDifferent++ == 0)
            {
                char szFirst[96];
                std::snprintf(szFirst, sizeof szFirst, "; first at (%d, %d): %06x instead of %06x",
                              int(i % size_t(actual.width)), int(i / size_t(actual.width)),
                              unsigned(actual.pixels[i]), unsigned(expected.pixels[i]));
                failure << szFirst;
            }
        }
        failure << "; " << nDifferent << " pixels differ";
    }
    return failure << "\n  actual:   " << actualPath << "\n  expected: " << expectedPath;
}
