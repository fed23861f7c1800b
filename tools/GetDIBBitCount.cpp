// Reads the depth from the stored header: COXDIB keeps its block as a packed DIB.
#include "tools/GetDIBBitCount.h"

#include <cstring>

WORD GetDIBBitCount(const COXDIB& dib)
{
    const BYTE* lpbi = static_cast<const BYTE*>(::GlobalLock(dib.GetDIBHandle()));
    if (lpbi == nullptr)
        return 0;
    BITMAPINFOHEADER bih;
    std::memcpy(&bih, lpbi, sizeof bih);
    ::GlobalUnlock(dib.GetDIBHandle());
    return bih.biBitCount;
}
