// Device contexts: memory ones over DIB sections and surface ones over someone else's pixels,
// their selected objects, modes and single pixels. Only MM_TEXT coordinates are honoured:
// other mapping modes are remembered and reported but drawing stays in device pixels.
#include "platform/win32-posix/testhooks/GdiCallHook.h"
#include "platform/win32-posix/gdi32/GdiObjects.h"

#include "platform/win32-posix/include/LastError.h"

using namespace quarn::win32;

namespace
{

// A new context starts with the default bitmap, palette and brush. Reselect(nullptr, h) records
// each of these selections, matching the Reselect(h, nullptr) calls in DeleteDC. It runs only
// after AddObject has succeeded, so a failed add records nothing.
HDC AddDc(QuarnSurface* external)
{
    auto dc = std::make_unique<Dc>();
    dc->m_pExternal = external;
    dc->m_hBitmap = DefaultBitmap();
    dc->m_hPalette = DefaultPalette();
    dc->m_hBrush = DefaultBrush();
    Dc* raw = dc.get();
    HDC hdc = static_cast<HDC>(AddObject(std::move(dc)));
    if (hdc)
    {
        Reselect(nullptr, raw->m_hBitmap);
        Reselect(nullptr, raw->m_hPalette);
        Reselect(nullptr, raw->m_hBrush);
    }
    return hdc;
}

// Sets ERROR_INVALID_HANDLE on a miss, so callers only need to test for null and return.
Dc* FindDcOrFail(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        SetLastError(ERROR_INVALID_HANDLE);
    return dc;
}

// Rejects a null surface, negative coordinates, and anything at or past the width or height.
bool Inside(const QuarnSurface* surface, int x, int y)
{
    // A window's surface may be sized before it has pixels.
    return surface && surface->m_pTopRow && x >= 0 && y >= 0 && x < surface->m_nWidth &&
           y < surface->m_nHeight;
}

// COLORREF stores 0x00BBGGRR and XRGB stores 0x00RRGGBB: RGB(0x12, 0x34, 0x56) is 0x00563412 and
// becomes 0x00123456.
uint32_t ToXrgb(COLORREF c)
{
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

COLORREF ToColorref(uint32_t xrgb)
{
    return RGB((xrgb >> 16) & 0xFF, (xrgb >> 8) & 0xFF, xrgb & 0xFF);
}

// A PALETTEINDEX colour names an entry of the selected palette; other flag bytes are dropped.
COLORREF ResolveColor(const Dc& dc, COLORREF color)
{
    // Flag byte 0x01 marks a palette index in the low 16 bits, so 0x01000005 names entry 5. A
    // missing palette or an index past its end gives black.
    if ((color >> 24) == 0x01)
    {
        const Palette* palette = FindPalette(dc.m_hPalette);
        UINT index = color & 0xFFFF;
        if (!palette || index >= palette->m_entries.size())
            return RGB(0, 0, 0);
        const PALETTEENTRY& e = palette->m_entries[index];
        return RGB(e.peRed, e.peGreen, e.peBlue);
    }
    return color & 0x00FFFFFF;
}

} // namespace

HDC WINAPI CreateCompatibleDC(HDC hdc)
{
    // The given hdc is only validated, never used; a null hdc is accepted.
    if (hdc && !FindDcOrFail(hdc))
        return nullptr;
    return AddDc(nullptr);
}

HDC QuarnCreateSurfaceDC(QuarnSurface* surface)
{
    if (!surface)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return AddDc(surface);
}

QuarnSurface* QuarnGetDCSurface(HDC hdc)
{
    // Unlike the other lookups, this one sets no error for an unknown handle.
    Dc* dc = FindDc(hdc);
    return dc ? dc->Surface() : nullptr;
}

BOOL WINAPI DeleteDC(HDC hdc)
{
    Dc* dc = FindDcOrFail(hdc);
    if (!dc)
        return FALSE;
    // The context's selections are released before it is removed, so the selected objects no
    // longer count it.
    Reselect(dc->m_hBitmap, nullptr);
    Reselect(dc->m_hPalette, nullptr);
    Reselect(dc->m_hBrush, nullptr);
    RemoveObject(hdc);
    return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h)
{
    Dc* dc = FindDcOrFail(hdc);
    Object* object = FindObject(h);
    if (!dc || !object)
        return nullptr;
    HGDIOBJ previous = nullptr;
    switch (object->m_kind)
    {
        case ObjectKind::Bitmap:
            // A surface context draws on external pixels and cannot take a bitmap.
            if (dc->m_pExternal)
                return nullptr;
            // Selecting the bitmap already selected returns it without counting it a second time.
            if (h == dc->m_hBitmap)
                return h;
            // A bitmap lives in one device context at a time; the shared 1x1 default excepted.
            if (object->m_nSelectCount > 0 && !object->m_bStock)
                return nullptr;
            previous = dc->m_hBitmap;
            dc->m_hBitmap = static_cast<HBITMAP>(h);
            break;
        case ObjectKind::Brush:
            previous = dc->m_hBrush;
            dc->m_hBrush = static_cast<HBRUSH>(h);
            break;
        default:
            // Palettes go through SelectPalette.
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
    // Moves the selection record from the previous object to the new one.
    Reselect(previous, h);
    return previous;
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type)
{
    Dc* dc = FindDcOrFail(hdc);
    if (!dc)
        return nullptr;
    // Only bitmaps, palettes and brushes are tracked; other types fail.
    switch (type)
    {
        case OBJ_BITMAP:
            return dc->m_hBitmap;
        case OBJ_PAL:
            return dc->m_hPalette;
        case OBJ_BRUSH:
            return dc->m_hBrush;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

int WINAPI SetStretchBltMode(HDC hdc, int mode)
{
    ReportGdiCall("SetStretchBltMode", hdc, {mode});
    Dc* dc = FindDcOrFail(hdc);
    // Valid modes run from BLACKONWHITE to HALFTONE. The previous mode is returned, and 0 signals
    // failure.
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE)
    {
        SetLastError(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return 0;
    }
    int previous = dc->m_nStretchMode;
    dc->m_nStretchMode = mode;
    return previous;
}

int WINAPI GetStretchBltMode(HDC hdc)
{
    Dc* dc = FindDcOrFail(hdc);
    return dc ? dc->m_nStretchMode : 0;
}

int WINAPI SetMapMode(HDC hdc, int iMode)
{
    Dc* dc = FindDcOrFail(hdc);
    // The mode is only stored; drawing ignores it.
    if (!dc || iMode < MM_TEXT || iMode > MM_ANISOTROPIC)
    {
        SetLastError(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return 0;
    }
    int previous = dc->m_nMapMode;
    dc->m_nMapMode = iMode;
    return previous;
}

int WINAPI GetMapMode(HDC hdc)
{
    Dc* dc = FindDcOrFail(hdc);
    return dc ? dc->m_nMapMode : 0;
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y)
{
    Dc* dc = FindDcOrFail(hdc);
    QuarnSurface* surface = dc ? dc->Surface() : nullptr;
    // Out-of-range points, or a surface without pixels yet, give CLR_INVALID.
    if (!Inside(surface, x, y))
        return CLR_INVALID;
    return ToColorref(surface->Get(x, y));
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    Dc* dc = FindDcOrFail(hdc);
    QuarnSurface* surface = dc ? dc->Surface() : nullptr;
    if (!Inside(surface, x, y))
        return CLR_INVALID;
    // The colour returned is the one actually written, after any palette lookup.
    COLORREF actual = ResolveColor(*dc, color);
    surface->Put(x, y, ToXrgb(actual));
    // The reported rectangle covers one pixel, with right and bottom exclusive.
    NotifyDrawn(surface, RECT{x, y, x + 1, y + 1});
    return actual;
}
