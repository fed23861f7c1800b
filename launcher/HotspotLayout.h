// A screen's hotspots as a table: where each lies and which pictures it shows, relative to the
// program folder. The spare picture slots stay empty.
#pragma once

#include "launcher/CImageHotspot.h"

struct HotspotLayout
{
    CImageHotspot* m_pHotspot;
    CRect m_rect;
    LPCTSTR m_lpszNormal;
    LPCTSTR m_lpszPressed; // "" for none
};

// Sets each hotspot's rectangle and loads its pictures, in table order.
void LayOutHotspots(const HotspotLayout* pLayout, size_t nCount);
