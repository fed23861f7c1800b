// Pictures as plain pixel arrays, compared exactly; on a mismatch both are kept as PPM files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Pixels as 0x00RRGGBB, top row first.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

Picture MakePicture(int width, int height, const std::function<uint32_t(int, int)>& color);

// Binary PPM; returns whether it was written.
bool WritePpm(const std::string& path, const Picture& picture);

// Exact comparison. On a mismatch both pictures are kept as PPM files in a folder that
// outlives the test, and the message says where and names the first differing pixel.
testing::AssertionResult SamePicture(const Picture& actual, const Picture& expected,
                                     const std::string& name);
