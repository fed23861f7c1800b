// Laying out a screen's hotspots from its table (ScreenLayout.h).
#pragma once

#include "launcher/CImageHotspot.h"
#include "launcher/ScreenLayout.h"

// Sets each hotspot's rectangle and loads its pictures, in table order; ppHotspots holds one
// hotspot for each entry of the screen's table. The spare picture slots stay empty.
void LayOutHotspots(CImageHotspot* const* ppHotspots, const ScreenLayout& screen);
