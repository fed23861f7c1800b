// CDC over an HDC. Only a context made by CreateCompatibleDC is deleted; an attached one
// belongs to whoever attached it. SelectPalette's result is a member that wraps the replaced
// palette without owning it, valid until the next SelectPalette on the same CDC.
#include "platform/afx/CDC.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

CDC::~CDC()
{
    m_paletteReplaced.Detach();
    if (m_bOwnsDC)
        DeleteDC();
}

BOOL CDC::Attach(HDC hDC)
{
    if (hDC == nullptr || m_hDC != nullptr)
        return FALSE;
    m_hDC = hDC;
    m_bOwnsDC = FALSE;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    m_hDC = nullptr;
    m_bOwnsDC = FALSE;
    m_paletteReplaced.Detach();
    return hDC;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    if (m_hDC != nullptr)
        return FALSE;
    HDC hDC = ::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr);
    if (hDC == nullptr)
        return FALSE;
    m_hDC = hDC;
    m_bOwnsDC = TRUE;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr || !m_bOwnsDC)
        return FALSE;
    return ::DeleteDC(Detach());
}

int CDC::GetMapMode() const
{
    return ::GetMapMode(m_hDC);
}

int CDC::SetMapMode(int nMapMode)
{
    return ::SetMapMode(m_hDC, nMapMode);
}

int CDC::SetStretchBltMode(int nStretchMode)
{
    return ::SetStretchBltMode(m_hDC, nStretchMode);
}

int CDC::GetStretchBltMode() const
{
    return ::GetStretchBltMode(m_hDC);
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    if (m_hDC == nullptr)
        return nullptr;
    // Read the handle first: pPalette may be m_paletteReplaced itself, when a caller restores.
    HPALETTE hNew = pPalette != nullptr ? static_cast<HPALETTE>(pPalette->m_hObject) : nullptr;
    HPALETTE hOld = ::SelectPalette(m_hDC, hNew, bForceBackground);
    m_paletteReplaced.Detach();
    if (hOld == nullptr)
        return nullptr;
    m_paletteReplaced.Attach(hOld);
    return &m_paletteReplaced;
}

UINT CDC::RealizePalette()
{
    return ::RealizePalette(m_hDC);
}
