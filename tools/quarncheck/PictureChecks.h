// The fifteen pictures of the two screens, loaded as the launcher loads them.
#pragma once

#include "tools/quarncheck/CheckReport.h"

// A picture shrunk or enlarged by more than this on either axis draws a warning: nearest-pixel
// stretching then drops or repeats whole rows and columns, and a picture far larger than its
// place is decoded in full for nothing while the window waits.
const double kMaxStretchFactor = 2.0;

void CheckPictures(const CheckContext& context);
