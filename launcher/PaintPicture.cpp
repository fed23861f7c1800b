// Whole pictures into rectangles, for the screens and their hotspots.
#include "launcher/PaintPicture.h"

void PaintPicture(CDC* pDC, COXDIB* pPicture, const CRect& rectDest)
{
    if (pPicture == nullptr)
        return;
    const CSize size = pPicture->GetSize();
    CRect rectSource(0, 0, size.cx, size.cy);
    CRect rectTarget(rectDest);
    pPicture->Paint(pDC, rectTarget, rectSource);
}
