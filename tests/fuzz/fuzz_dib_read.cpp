// COXDIB on arbitrary BMP file images: read from a memory file, painted unscaled, stretched and
// from a source rectangle inside the picture, then written back.
#include "image/COXDIB.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CDC.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/MemorySurface.h"

#include <cstddef>
#include <cstdint>

namespace
{

// Paints the picture three ways: at its own size, stretched over the whole surface, and from a
// source rectangle reaching from a quarter to just past the middle into a shifted target. For a 10
// by 8 picture that source is {2, 2, 6, 5}.
void PaintInto(COXDIB& dib, MemorySurface& surface)
{
    CDC dc;
    // The DC only borrows the surface's handle; Detach at the end hands it back, so the surface
    // stays its owner.
    dc.Attach(surface.hdc());
    const CSize size = dib.GetSize();
    RECT whole = {0, 0, size.cx, size.cy};
    RECT screen = {0, 0, surface.width(), surface.height()};
    dib.Paint(&dc, &whole, &whole);
    dib.Paint(&dc, &screen, &whole);
    RECT inside = {size.cx / 4, size.cy / 4, size.cx / 2 + 1, size.cy / 2 + 1};
    RECT shifted = {3, 5, 3 + surface.width() / 2, 5 + surface.height() / 3};
    dib.Paint(&dc, &shifted, &inside);
    dc.Detach();
}

void WriteBack(COXDIB& dib)
{
    CMemFile file;
    try
    {
        // The archive stores into memory; any CException it throws is deleted so the run goes on.
        CArchive ar(&file, CArchive::store);
        dib.Write(ar);
        ar.Close();
    }
    catch (CException* e)
    {
        e->Delete();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile file;
    fuzzsupport::LoadInput(file, data, size);
    COXDIB dib;
    // Input that does not read ends the run here; only a picture that reads is painted and written
    // back.
    if (!dib.ReadFromFile(&file))
        return 0;
    MemorySurface surface(24, 18);
    PaintInto(dib, surface);
    WriteBack(dib);
    return 0;
}
