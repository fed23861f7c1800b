// The image hotspot: loading, drawing, hit testing and the press flash.
#include "launcher/CImageHotspot.h"

#include "image/FilePath.h"
#include "image/LoadDIBFromFile.h"
#include "launcher/PaintPicture.h"

namespace
{
// The time the pressed picture stays on screen, with the UI thread blocked.
const DWORD kFlashMilliseconds = 100;
}

// State 0 shows the normal picture; the empty rectangle matches no point until it is laid out.
CImageHotspot::CImageHotspot()
    : m_pImageNormal(nullptr), m_pImagePressed(nullptr), m_pImageSpare1(nullptr),
      m_pImageSpare2(nullptr), m_nState(0), m_rect(0, 0, 0, 0)
{
}

// The hotspot owns all four pictures, which is why copying is deleted.
CImageHotspot::~CImageHotspot()
{
    delete m_pImageNormal;
    delete m_pImagePressed;
    delete m_pImageSpare1;
    delete m_pImageSpare2;
}

void CImageHotspot::LoadImages(LPCTSTR lpszNormal, LPCTSTR lpszPressed, LPCTSTR lpszSpare1,
                               LPCTSTR lpszSpare2)
{
    LoadImageSlot(lpszNormal, m_pImageNormal);
    LoadImageSlot(lpszPressed, m_pImagePressed);
    LoadImageSlot(lpszSpare1, m_pImageSpare1);
    LoadImageSlot(lpszSpare2, m_pImageSpare2);
}

void CImageHotspot::LoadImageSlot(LPCTSTR lpszPath, COXDIB*& pSlot)
{
    // A missing file keeps what the slot had; an existing one replaces it, even by nothing.
    if (lpszPath == nullptr || !FileExists(lpszPath))
        return;
    delete pSlot;
    pSlot = LoadDIBFromFile(lpszPath);
}

// Any nonzero state draws the pressed picture; a null picture draws nothing.
void CImageHotspot::Draw(CDC* pDC)
{
    if (m_nState == 0)
        DrawImage(pDC, m_pImageNormal);
    else
        DrawImage(pDC, m_pImagePressed);
}

void CImageHotspot::DrawImage(CDC* pDC, COXDIB* pImage)
{
    PaintPicture(pDC, pImage, m_rect);
}

// PtInRect leaves out the right and bottom edges: for a rectangle (10,10,50,30), the point (50,20)
// misses.
BOOL CImageHotspot::HitTest(CPoint point) const
{
    return m_rect.PtInRect(point);
}

// Draws through a client DC, bypassing WM_PAINT, so the press shows at once even while the message
// loop is blocked.
void CImageHotspot::Flash(CWnd* pWnd)
{
    m_nState = 1;
    CClientDC dc(pWnd);
    Draw(&dc);
    ::Sleep(kFlashMilliseconds);
    // Set back to 0 so later paints show the normal picture.
    m_nState = 0;
    Draw(&dc);
}
