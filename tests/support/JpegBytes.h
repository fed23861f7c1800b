// JPEG files made with libjpeg at test time, and decoded as the launcher decodes them.
#pragma once

#include "tests/support/PictureCompare.h"

#include <vector>

// Baseline JPEG of the picture; without chroma subsampling unless asked for.
std::vector<unsigned char> EncodeJpeg(const Picture& picture, int nQuality = 100,
                                      bool bSubsampleChroma = false);

// Decoded with the launcher's settings (fast integer DCT, plain upsampling), so the result is
// exactly what the launcher paints.
Picture DecodeJpeg(const std::vector<unsigned char>& bytes);
