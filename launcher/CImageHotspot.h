// A clickable rectangle of a window that shows a picture for each of its two states and flashes
// its pressed picture for a tenth of a second when clicked. The owner decides what a click does.
#pragma once

#include "image/COXDIB.h"
#include "platform/afx/afx.h"

class CImageHotspot : public CObject
{
public:
    CImageHotspot();
    ~CImageHotspot() override;

    CImageHotspot(const CImageHotspot&) = delete;
    CImageHotspot& operator=(const CImageHotspot&) = delete;

    // Normal, pressed and the two spare slots; an empty path or a missing file loads nothing.
    void LoadImages(LPCTSTR lpszNormal, LPCTSTR lpszPressed, LPCTSTR lpszSpare1,
                    LPCTSTR lpszSpare2);
    void LoadImageSlot(LPCTSTR lpszPath, COXDIB*& pSlot);

    void Draw(CDC* pDC);
    void DrawImage(CDC* pDC, COXDIB* pImage);
    BOOL HitTest(CPoint point) const;
    // Draws the pressed picture straight onto pWnd, whose client coordinates m_rect uses, waits
    // 100 ms without processing messages, then draws the normal picture back.
    void Flash(CWnd* pWnd);

    COXDIB* m_pImageNormal;
    COXDIB* m_pImagePressed;
    COXDIB* m_pImageSpare1;
    COXDIB* m_pImageSpare2;
    int m_nState;
    CRect m_rect;
};
