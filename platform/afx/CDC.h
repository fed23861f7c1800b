// The framework's device context: a wrapper over an HDC that it may own.
#pragma once

#include "CGdiObject.h"
#include "Geometry.h"

class CDC : public CObject
{
    DECLARE_DYNAMIC(CDC)
public:
    CDC() = default;
    // Deletes a device context made by CreateCompatibleDC; an attached one is left alone.
    ~CDC() override;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    int GetMapMode() const;
    int SetMapMode(int nMapMode);
    int SetStretchBltMode(int nStretchMode);
    int GetStretchBltMode() const;
    CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);
    UINT RealizePalette();

    HDC m_hDC = nullptr;

private:
    BOOL m_bOwnsDC = FALSE;
    // Wraps, without owning, the palette that SelectPalette replaced; valid until the next call.
    CPalette m_paletteReplaced;
};
