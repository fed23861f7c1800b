// What a window class stands for beyond its WNDCLASSA: the colour its background brush paints.
#include "platform/win32-posix/user32/WindowClassObject.h"

#include "platform/win32-posix/include/Gdi.h"
#include "platform/win32-posix/gdi32/Surface.h"
#include "platform/win32-posix/include/SystemMetrics.h"

namespace quarn::win32
{

bool GetBackgroundColor(HBRUSH hbr, COLORREF* pColor)
{
    const ULONG_PTR nValue = reinterpret_cast<ULONG_PTR>(hbr);
    if (nValue >= 1 && nValue <= 31)
    {
        *pColor = GetSysColor(static_cast<int>(nValue - 1));
        return true;
    }
    return QuarnGetBrushColor(hbr, pColor);
}

} // namespace quarn::win32
