// Logical palettes: creation, selection into device contexts, realization and queries.
// Surfaces are true colour, so realizing maps nothing and changes no pixel.
#include "platform/win32-posix/testhooks/GdiCallHook.h"
#include "platform/win32-posix/gdi32/GdiObjects.h"

#include "platform/win32-posix/include/LastError.h"

#include <algorithm>
#include <new>

using namespace quarn::win32;

namespace
{
// Win32's logical palettes hold at most this many entries.
constexpr UINT kMaxPaletteEntries = 1024;
} // namespace

HPALETTE WINAPI CreatePalette(const LOGPALETTE* plpal)
{
    if (!plpal || plpal->palVersion != 0x300 || plpal->palNumEntries == 0 ||
        plpal->palNumEntries > kMaxPaletteEntries)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    try
    {
        auto palette = std::make_unique<Palette>();
        palette->m_entries.assign(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
        return static_cast<HPALETTE>(AddObject(std::move(palette)));
    }
    catch (const std::bad_alloc&)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd)
{
    ReportGdiCall("SelectPalette", hdc, {hPal != nullptr, bForceBkgd});
    // Foreground and background differ only for the hardware palette, which true colour lacks.
    Dc* dc = FindDc(hdc);
    if (!dc || !FindPalette(hPal))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HPALETTE previous = dc->m_hPalette;
    dc->m_hPalette = hPal;
    Reselect(previous, hPal);
    return previous;
}

UINT WINAPI RealizePalette(HDC hdc)
{
    ReportGdiCall("RealizePalette", hdc, {});
    if (!FindDc(hdc))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return GDI_ERROR;
    }
    return 0;
}

UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries)
{
    Palette* palette = FindPalette(hpal);
    if (!palette)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const UINT count = static_cast<UINT>(palette->m_entries.size());
    if (!pPalEntries)
        return count;
    if (iStart >= count)
        return 0;
    const UINT copied = std::min(cEntries, count - iStart);
    std::copy_n(palette->m_entries.begin() + iStart, copied, pPalEntries);
    return copied;
}
