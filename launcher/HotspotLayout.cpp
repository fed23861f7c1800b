// Laying out hotspots from a screen's table.
#include "launcher/HotspotLayout.h"

#include "launcher/ProgramPaths.h"

namespace
{
// An empty name stays empty: it must name no file, not the program folder itself.
CString GetPicturePath(LPCTSTR lpszName)
{
    return *lpszName != '\0' ? GetProgramFilePath(lpszName) : CString();
}
} // namespace

void LayOutHotspots(CImageHotspot* const* ppHotspots, const ScreenLayout& screen)
{
    for (size_t i = 0; i < screen.m_nHotspots; ++i)
    {
        const ScreenHotspot& entry = screen.m_pHotspots[i];
        CImageHotspot* pHotspot = ppHotspots[i];
        pHotspot->m_rect = CRect(entry.m_nLeft, entry.m_nTop, entry.m_nRight, entry.m_nBottom);
        pHotspot->LoadImages(GetPicturePath(entry.m_lpszNormal),
                             GetPicturePath(entry.m_lpszPressed), "", "");
    }
}
