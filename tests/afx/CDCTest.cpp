// CDC and CPalette over memory device contexts: ownership of the context and the palette
// that SelectPalette hands back.
#include "AfxTestSupport.h"

#include <vector>

namespace
{
// A logical palette of n grey entries.
std::vector<BYTE> MakeLogPalette(WORD n)
{
    // Allocates a LOGPALETTE header followed by room for n entries, as the variable-length palette
    // layout needs.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
    auto* pLog = reinterpret_cast<LOGPALETTE*>(block.data());
    pLog->palVersion = 0x300;
    pLog->palNumEntries = n;
    PALETTEENTRY* pEntries = pLog->palPalEntry;
    for (WORD i = 0; i < n; ++i)
        pEntries[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    return block;
}
} // namespace

TEST(CPalette, CreateQueryAndReplace)
{
    std::vector<BYTE> log16 = MakeLogPalette(16);
    CPalette palette;
    // A null palette description is refused rather than creating an empty palette.
    EXPECT_FALSE(palette.CreatePalette(nullptr));
    ASSERT_TRUE(palette.CreatePalette(reinterpret_cast<LOGPALETTE*>(log16.data())));
    EXPECT_EQ(16u, palette.GetEntryCount());
    PALETTEENTRY entries[2] = {};
    EXPECT_EQ(2u, palette.GetPaletteEntries(5, 2, entries));
    EXPECT_EQ(6, entries[1].peRed);

    std::vector<BYTE> log4 = MakeLogPalette(4);
    ASSERT_TRUE(palette.CreatePalette(reinterpret_cast<LOGPALETTE*>(log4.data())));
    // Creating a second palette on the same object replaces the first.
    EXPECT_EQ(4u, palette.GetEntryCount()) << "the second palette replaces the first";
    EXPECT_TRUE(palette.DeleteObject());
    EXPECT_EQ(nullptr, palette.GetSafeHandle());
    // Once deleted, the object has no handle and reports no entries.
    EXPECT_EQ(0u, palette.GetEntryCount());
}

TEST(CDC, SelectPaletteReturnsThePreviousOneWithoutOwningIt)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // A CDC that already holds a context refuses a second one instead of leaking the first.
    EXPECT_FALSE(dc.CreateCompatibleDC(nullptr)) << "already holds a context";

    std::vector<BYTE> log = MakeLogPalette(8);
    CPalette mine;
    ASSERT_TRUE(mine.CreatePalette(reinterpret_cast<LOGPALETTE*>(log.data())));
    // SelectPalette returns a CPalette that wraps the context's previous palette, not a palette
    // the test created.
    CPalette* pOld = dc.SelectPalette(&mine, FALSE);
    ASSERT_NE(nullptr, pOld);
    const HGDIOBJ hDefault = pOld->GetSafeHandle();
    EXPECT_NE(mine.GetSafeHandle(), hDefault);
    dc.RealizePalette();

    // Restoring with the returned object, which is the CDC's own.
    CPalette* pMine = dc.SelectPalette(pOld, FALSE);
    ASSERT_NE(nullptr, pMine);
    EXPECT_EQ(mine.GetSafeHandle(), pMine->GetSafeHandle());
    // Selecting our palette out again must not destroy it, because the CDC never owned it.
    EXPECT_NE(nullptr, mine.GetSafeHandle()) << "the wrapper must not delete our palette";

    // SetMapMode returns the previous mode, MM_TEXT for a new context.
    EXPECT_EQ(MM_TEXT, dc.SetMapMode(MM_TEXT));
    EXPECT_EQ(MM_TEXT, dc.GetMapMode());
    dc.SetStretchBltMode(COLORONCOLOR);
    EXPECT_EQ(COLORONCOLOR, dc.GetStretchBltMode());
    EXPECT_TRUE(dc.DeleteDC());
    EXPECT_EQ(nullptr, dc.GetSafeHdc());
}

TEST(CDC, AnAttachedContextIsNotDeleted)
{
    const HDC hDC = ::CreateCompatibleDC(nullptr);
    ASSERT_NE(nullptr, hDC);
    {
        CDC dc;
        ASSERT_TRUE(dc.Attach(hDC));
        // DeleteDC refuses an attached context and leaves it to whoever created it.
        EXPECT_FALSE(dc.DeleteDC());
    }
    EXPECT_EQ(MM_TEXT, ::GetMapMode(hDC)) << "still alive after the CDC is gone";
    EXPECT_TRUE(::DeleteDC(hDC));
}
