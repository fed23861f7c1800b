// Paints a whole picture into a rectangle of a device context, stretched to fill it exactly
// (copied pixel for pixel when the sizes agree). A NULL picture paints nothing.
#pragma once

#include "image/COXDIB.h"
#include "platform/afx/afx.h"

void PaintPicture(CDC* pDC, COXDIB* pPicture, const CRect& rectDest);
