// The bit depth of a loaded picture, for the tools that report what the launcher made of a file.
#pragma once

#include "image/COXDIB.h"

// 0 when the picture holds no block.
WORD GetDIBBitCount(const COXDIB& dib);
