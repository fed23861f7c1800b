// GDI object wrappers: CGdiObject owns and deletes its handle; CPalette makes palettes.
#include "platform/afx/CGdiObject.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

// Refuses to replace a handle it already owns, which would otherwise leak.
BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (hObject == nullptr || m_hObject != nullptr)
        return FALSE;
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    m_hObject = nullptr;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    return ::DeleteObject(Detach());
}

BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette)
{
    if (lpLogPalette == nullptr)
        return FALSE;
    // A second CreatePalette replaces the first palette instead of leaking it.
    DeleteObject();
    return Attach(::CreatePalette(lpLogPalette));
}

UINT CPalette::GetEntryCount() const
{
    if (m_hObject == nullptr)
        return 0;
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), 0, 0, nullptr);
}

UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries,
                                 LPPALETTEENTRY lpPaletteColors) const
{
    if (m_hObject == nullptr)
        return 0;
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries,
                               lpPaletteColors);
}
