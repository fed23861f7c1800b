// GDI objects owned by the framework: CGdiObject deletes its handle; CPalette makes palettes.
#pragma once

#include "CObject.h"

// Owns the handle in m_hObject: the destructor deletes it, and Attach refuses a new one while one
// is held.
class CGdiObject : public CObject
{
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();

    // Null when empty; Detach hands ownership back to the caller.
    HGDIOBJ m_hObject = nullptr;
};

class CPalette : public CGdiObject
{
    DECLARE_DYNAMIC(CPalette)
public:
    CPalette() = default;
    BOOL CreatePalette(LPLOGPALETTE lpLogPalette);
    // Casts the held handle without checking that it is a palette.
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
    UINT GetEntryCount() const;
    UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries,
                           LPPALETTEENTRY lpPaletteColors) const;
};
