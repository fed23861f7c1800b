// The GDI handle table, the stock objects and the calls that act on any object.
// The table is guarded by a mutex; the objects themselves belong to the one GUI thread.
#include "platform/win32-posix/gdi32/GdiObjects.h"

#include "platform/win32-posix/include/LastError.h"

#include <mutex>
#include <new>
#include <unordered_map>

namespace quarn::win32
{
namespace
{

// The twenty static colours of the default palette.
const PALETTEENTRY kDefaultPaletteEntries[20] = {
    {0x00, 0x00, 0x00, 0}, {0x80, 0x00, 0x00, 0}, {0x00, 0x80, 0x00, 0}, {0x80, 0x80, 0x00, 0},
    {0x00, 0x00, 0x80, 0}, {0x80, 0x00, 0x80, 0}, {0x00, 0x80, 0x80, 0}, {0xC0, 0xC0, 0xC0, 0},
    {0xC0, 0xDC, 0xC0, 0}, {0xA6, 0xCA, 0xF0, 0}, {0xFF, 0xFB, 0xF0, 0}, {0xA0, 0xA0, 0xA4, 0},
    {0x80, 0x80, 0x80, 0}, {0xFF, 0x00, 0x00, 0}, {0x00, 0xFF, 0x00, 0}, {0xFF, 0xFF, 0x00, 0},
    {0x00, 0x00, 0xFF, 0}, {0xFF, 0x00, 0xFF, 0}, {0x00, 0xFF, 0xFF, 0}, {0xFF, 0xFF, 0xFF, 0},
};

constexpr int kStockCount = DEFAULT_PALETTE + 1;

class Table
{
public:
    Table()
    {
        const COLORREF brushColors[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                        RGB(64, 64, 64), RGB(0, 0, 0)};
        for (int i = WHITE_BRUSH; i <= NULL_BRUSH; ++i)
        {
            auto brush = std::make_unique<Brush>();
            brush->m_bHollow = i == NULL_BRUSH;
            brush->m_crColor = brush->m_bHollow ? 0 : brushColors[i];
            m_stock[i] = AddStock(std::move(brush));
        }
        auto palette = std::make_unique<Palette>();
        palette->m_entries.assign(std::begin(kDefaultPaletteEntries),
                                  std::end(kDefaultPaletteEntries));
        m_stock[DEFAULT_PALETTE] = AddStock(std::move(palette));

        // A fresh memory device context draws on a single pixel, as on Windows.
        auto bitmap = std::make_unique<Bitmap>();
        bitmap->m_bits.assign(4, 0);
        bitmap->m_surface.m_pTopRow = bitmap->m_bits.data();
        bitmap->m_surface.m_nStride = 4;
        bitmap->m_surface.m_nWidth = 1;
        bitmap->m_surface.m_nHeight = 1;
        m_hDefaultBitmap = AddStock(std::move(bitmap));
    }

    HANDLE Add(std::unique_ptr<Object> object)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nNextHandle += 4;
        HANDLE handle = reinterpret_cast<HANDLE>(m_nNextHandle);
        m_objects.emplace(m_nNextHandle, std::move(object));
        return handle;
    }
    Object* Find(HANDLE handle)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_objects.find(reinterpret_cast<uintptr_t>(handle));
        return it == m_objects.end() ? nullptr : it->second.get();
    }
    void Remove(HANDLE handle)
    {
        std::unique_ptr<Object> doomed;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_objects.find(reinterpret_cast<uintptr_t>(handle));
            if (it == m_objects.end())
                return;
            doomed = std::move(it->second);
            m_objects.erase(it);
        }
    }
    HGDIOBJ Stock(int index) const
    {
        return index >= 0 && index < kStockCount ? m_stock[index] : nullptr;
    }
    HBITMAP DefaultBitmap() const { return static_cast<HBITMAP>(m_hDefaultBitmap); }

private:
    HANDLE AddStock(std::unique_ptr<Object> object)
    {
        object->m_bStock = true;
        return Add(std::move(object));
    }

    std::mutex m_mutex;
    uintptr_t m_nNextHandle = 0x10000;
    std::unordered_map<uintptr_t, std::unique_ptr<Object>> m_objects;
    HGDIOBJ m_stock[kStockCount] = {};
    HANDLE m_hDefaultBitmap = nullptr;
};

Table& TheTable()
{
    static Table table;
    return table;
}

} // namespace

QuarnSurface* Dc::Surface() const
{
    if (m_pExternal)
        return m_pExternal;
    Bitmap* selected = FindBitmap(m_hBitmap);
    return selected ? &selected->m_surface : nullptr;
}

HANDLE AddObject(std::unique_ptr<Object> object)
{
    try
    {
        return TheTable().Add(std::move(object));
    }
    catch (const std::bad_alloc&)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

Object* FindObject(HANDLE handle)
{
    return handle ? TheTable().Find(handle) : nullptr;
}

void RemoveObject(HANDLE handle)
{
    TheTable().Remove(handle);
}

HBITMAP DefaultBitmap()
{
    return TheTable().DefaultBitmap();
}
HPALETTE DefaultPalette()
{
    return static_cast<HPALETTE>(TheTable().Stock(DEFAULT_PALETTE));
}
HBRUSH DefaultBrush()
{
    return static_cast<HBRUSH>(TheTable().Stock(WHITE_BRUSH));
}

void Reselect(HGDIOBJ from, HGDIOBJ to)
{
    // Taking the new one first keeps an object reselected into the same context alive.
    if (Object* now = FindObject(to))
        ++now->m_nSelectCount;
    Object* old = FindObject(from);
    if (old && --old->m_nSelectCount == 0 && old->m_bDeletePending)
        RemoveObject(from);
}

void NotifyDrawn(QuarnSurface* surface, const RECT& rect)
{
    if (surface && surface->m_onDrawn && rect.left < rect.right && rect.top < rect.bottom)
        surface->m_onDrawn(rect);
}

} // namespace quarn::win32

using namespace quarn::win32;

HGDIOBJ WINAPI GetStockObject(int i)
{
    return TheTable().Stock(i);
}

BOOL WINAPI DeleteObject(HGDIOBJ ho)
{
    Object* object = FindObject(ho);
    // Device contexts go through DeleteDC.
    if (!object || object->m_kind == ObjectKind::Dc)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Stock objects outlive every caller; deleting one is harmless and changes nothing.
    if (object->m_bStock)
        return TRUE;
    // Win32 defers the deletion of a selected object until it is deselected, and says it worked.
    if (object->m_nSelectCount > 0)
    {
        object->m_bDeletePending = true;
        return TRUE;
    }
    RemoveObject(ho);
    return TRUE;
}

BOOL WINAPI GdiFlush()
{
    // Drawing is synchronous: every call has reached its surface when it returns.
    return TRUE;
}

bool QuarnGetBrushColor(HBRUSH brush, COLORREF* color)
{
    Brush* object = FindBrush(brush);
    if (!object || object->m_bHollow)
        return false;
    if (color)
        *color = object->m_crColor;
    return true;
}
