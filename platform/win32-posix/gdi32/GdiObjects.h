// The typed objects behind GDI handles and the process-wide table that maps handles to them.
// Handles are never reused, so a stale handle is refused rather than aliasing a newer object.
#pragma once

#include "platform/win32-posix/include/Gdi.h"
#include "platform/win32-posix/gdi32/Surface.h"

#include <memory>
#include <vector>

namespace quarn::win32
{

enum class ObjectKind
{
    Dc,
    Bitmap,
    Palette,
    Brush,
};

struct Object
{
    explicit Object(ObjectKind k) : m_kind(k) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const ObjectKind m_kind;
    bool m_bStock = false;
    int m_nSelectCount = 0;        // device contexts holding this object
    bool m_bDeletePending = false; // deleted while selected: goes when the last one lets go
};

struct Bitmap : Object
{
    Bitmap() : Object(ObjectKind::Bitmap) {}
    std::vector<uint8_t> m_bits;
    QuarnSurface m_surface;
};

struct Palette : Object
{
    Palette() : Object(ObjectKind::Palette) {}
    std::vector<PALETTEENTRY> m_entries;
};

struct Brush : Object
{
    Brush() : Object(ObjectKind::Brush) {}
    COLORREF m_crColor = 0;
    bool m_bHollow = false;
};

struct Dc : Object
{
    Dc() : Object(ObjectKind::Dc) {}
    QuarnSurface* m_pExternal = nullptr; // set for a device context over someone else's surface
    HBITMAP m_hBitmap = nullptr;
    HPALETTE m_hPalette = nullptr;
    HBRUSH m_hBrush = nullptr;
    int m_nStretchMode = BLACKONWHITE;
    int m_nMapMode = MM_TEXT;

    // The surface drawing goes to: the external one, or the selected bitmap's.
    QuarnSurface* Surface() const;
};

// Registers a new object and gives its handle; NULL when memory runs out.
HANDLE AddObject(std::unique_ptr<Object> object);
// The live object behind a handle, or nullptr. The kind is checked by the typed lookups.
Object* FindObject(HANDLE handle);
// Unregisters and destroys the object.
void RemoveObject(HANDLE handle);

template <class T, ObjectKind K> T* Find(HANDLE handle)
{
    Object* object = FindObject(handle);
    return object && object->m_kind == K ? static_cast<T*>(object) : nullptr;
}
inline Dc* FindDc(HDC hdc)
{
    return Find<Dc, ObjectKind::Dc>(hdc);
}
inline Bitmap* FindBitmap(HANDLE h)
{
    return Find<Bitmap, ObjectKind::Bitmap>(h);
}
inline Palette* FindPalette(HANDLE h)
{
    return Find<Palette, ObjectKind::Palette>(h);
}
inline Brush* FindBrush(HANDLE h)
{
    return Find<Brush, ObjectKind::Brush>(h);
}

// What a fresh device context holds: the 1x1 default bitmap, DEFAULT_PALETTE, WHITE_BRUSH.
HBITMAP DefaultBitmap();
HPALETTE DefaultPalette();
HBRUSH DefaultBrush();

// Moves a device context's selection from one object to another, keeping the select counts;
// an object deleted while selected goes once no device context holds it.
void Reselect(HGDIOBJ from, HGDIOBJ to);

// Tells the surface's owner which rectangle a drawing call touched.
void NotifyDrawn(QuarnSurface* surface, const RECT& rect);

} // namespace quarn::win32
