/*
 * Turns the surface and the expected canvas into pictures of one pixel form, each pixel passed
 * through MemorySurface::ToPixel, and hands both to SamePicture, whose verdict becomes a non-fatal
 * expectation under the given name.
 */
#include "GdiTestPictures.h"

#include "tests/support/PictureCompare.h"

namespace gditest
{

void ExpectSurface(const MemorySurface& surface, const Canvas& expected, const std::string& name)
{
    const ::Picture actual =
        ::MakePicture(surface.width(), surface.height(),
                      [&](int x, int y) { return MemorySurface::ToPixel(surface.At(x, y)); });
    const ::Picture wanted =
        ::MakePicture(expected.width, expected.height,
                      [&](int x, int y)
                      {
                          return MemorySurface::ToPixel(
                              expected.pixels[size_t(y) * size_t(expected.width) + size_t(x)]);
                      });
    EXPECT_TRUE(SamePicture(actual, wanted, name));
}

} // namespace gditest
