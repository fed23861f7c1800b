// Laying out hotspots from a table.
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

void LayOutHotspots(const HotspotLayout* pLayout, size_t nCount)
{
    for (size_t i = 0; i < nCount; ++i)
    {
        const HotspotLayout& entry = pLayout[i];
        entry.m_pHotspot->m_rect = entry.m_rect;
        entry.m_pHotspot->LoadImages(GetPicturePath(entry.m_lpszNormal),
                                     GetPicturePath(entry.m_lpszPressed), "", "");
    }
}
