// Conformance of the global heap: movable blocks and their lock counts, finding a block from
// its address, reallocation that keeps the contents, and sizes that cannot be had.
#include "platform/win32api.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace
{

// Locks the block, writes byte i as i*7+1 (byte 0 is 1, byte 7 is 50; the cast wraps, so i=37
// stores 4), then unlocks; later tests check this pattern. An ASSERT failure here returns only
// from Fill, not from the calling test.
void Fill(HGLOBAL hMem, SIZE_T nBytes)
{
    auto* pBytes = static_cast<unsigned char*>(GlobalLock(hMem));
    ASSERT_NE(nullptr, pBytes);
    for (SIZE_T i = 0; i < nBytes; ++i)
        pBytes[i] = static_cast<unsigned char>(i * 7 + 1);
    GlobalUnlock(hMem);
}

TEST(KernelGlobalMemoryTest, MovableBlocksCountTheirLocks)
{
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, 100);
    ASSERT_NE(nullptr, hMem);
    EXPECT_EQ(100u, GlobalSize(hMem));
    // GMEM_LOCKCOUNT masks the lock count out of the flags; a fresh block has no locks.
    EXPECT_EQ(0u, GlobalFlags(hMem) & GMEM_LOCKCOUNT);

    void* pFirst = GlobalLock(hMem);
    ASSERT_NE(nullptr, pFirst);
    EXPECT_NE(hMem, pFirst) << "a movable handle is not the block's address";
    void* pSecond = GlobalLock(hMem);
    EXPECT_EQ(pFirst, pSecond);
    EXPECT_EQ(2u, GlobalFlags(hMem) & GMEM_LOCKCOUNT);
    // GlobalHandle maps the locked address back to the movable handle that owns it.
    EXPECT_EQ(hMem, GlobalHandle(pFirst));

    EXPECT_TRUE(GlobalUnlock(hMem)) << "still locked once";
    EXPECT_EQ(1u, GlobalFlags(hMem) & GMEM_LOCKCOUNT);
    SetLastError(0xDEAD);
    // Releasing the last lock returns FALSE yet sets the last error to ERROR_SUCCESS over the
    // planted value. An unlock with no lock held also returns FALSE, but leaves a non-zero error.
    EXPECT_FALSE(GlobalUnlock(hMem)) << "now unlocked";
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
    EXPECT_EQ(0u, GlobalFlags(hMem) & GMEM_LOCKCOUNT);
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(GlobalUnlock(hMem)) << "not locked at all";
    EXPECT_NE(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());

    EXPECT_EQ(nullptr, GlobalFree(hMem));
}

TEST(KernelGlobalMemoryTest, FixedBlocksAreTheirOwnHandles)
{
    HGLOBAL hMem = GlobalAlloc(GPTR, 16);
    ASSERT_NE(nullptr, hMem);
    // GPTR is fixed and zeroed, so the handle is the address itself and locking returns it
    // unchanged.
    EXPECT_EQ(hMem, GlobalLock(hMem));
    EXPECT_EQ(hMem, GlobalHandle(hMem));
    const auto* pBytes = static_cast<const unsigned char*>(hMem);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(0, pBytes[i]) << "GPTR zeroes, byte " << i;
    GlobalUnlock(hMem);
    EXPECT_EQ(nullptr, GlobalFree(hMem));
}

TEST(KernelGlobalMemoryTest, ReAllocKeepsTheContents)
{
    struct Case
    {
        const char* pszName;
        UINT uAllocFlags;
        SIZE_T nFrom;
        SIZE_T nTo;
        UINT uReAllocFlags;
    };
    // Each row fills nFrom bytes, reallocates to nTo and checks the first min(nFrom, nTo) bytes.
    // With GMEM_ZEROINIT the rest up to nTo must be zero, e.g. 40 kept bytes then zeros to byte
    // 4999. The fixed row passes GMEM_MOVEABLE, so its block may get a new handle; only movable
    // blocks are held to keeping theirs.
    const Case cases[] = {
        {"movable grows", GMEM_MOVEABLE, 40, 100000, 0},
        {"movable grows zeroed", GMEM_MOVEABLE, 40, 5000, GMEM_ZEROINIT},
        {"movable shrinks", GMEM_MOVEABLE, 5000, 40, 0},
        {"movable grows after shrinking", GMEM_MOVEABLE, 5000, 40, GMEM_ZEROINIT},
        {"fixed moves when allowed", GMEM_FIXED, 40, 100000, GMEM_MOVEABLE | GMEM_ZEROINIT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        HGLOBAL hMem = GlobalAlloc(c.uAllocFlags, c.nFrom);
        ASSERT_NE(nullptr, hMem);
        Fill(hMem, c.nFrom);
        HGLOBAL hNew = GlobalReAlloc(hMem, c.nTo, c.uReAllocFlags);
        ASSERT_NE(nullptr, hNew);
        if (c.uAllocFlags & GMEM_MOVEABLE)
        {
            EXPECT_EQ(hMem, hNew) << "a movable block keeps its handle";
        }
        EXPECT_EQ(c.nTo, GlobalSize(hNew));

        auto* pBytes = static_cast<unsigned char*>(GlobalLock(hNew));
        ASSERT_NE(nullptr, pBytes);
        EXPECT_EQ(hNew, GlobalHandle(pBytes));
        const SIZE_T nKept = c.nFrom < c.nTo ? c.nFrom : c.nTo;
        for (SIZE_T i = 0; i < nKept; ++i)
        {
            // ASSERT stops at the first wrong byte instead of reporting up to 100000 failures.
            ASSERT_EQ(static_cast<unsigned char>(i * 7 + 1), pBytes[i]) << "kept byte " << i;
        }
        if (c.uReAllocFlags & GMEM_ZEROINIT)
        {
            for (SIZE_T i = nKept; i < c.nTo; ++i)
                ASSERT_EQ(0, pBytes[i]) << "grown byte " << i;
        }
        GlobalUnlock(hNew);
        EXPECT_EQ(nullptr, GlobalFree(hNew));
    }
}

TEST(KernelGlobalMemoryTest, ImpossibleSizesFailWithoutHarm)
{
    // Sizes no allocation here can satisfy; the extra entry is 2^30 + 1 bytes.
    const SIZE_T sizes[] = {
        std::numeric_limits<SIZE_T>::max(),
        std::numeric_limits<SIZE_T>::max() / 2,
#ifndef _WIN32
        // Our cap; a real 32-bit process may or may not find that much room.
        (SIZE_T(1) << 30) + 1,
#endif
    };
    HGLOBAL hKept = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_NE(nullptr, hKept);
    Fill(hKept, 8);
    for (SIZE_T nBytes : sizes)
    {
        SCOPED_TRACE(testing::Message() << nBytes << " bytes");
        // Fixed, movable and GHND requests must each fail with ERROR_NOT_ENOUGH_MEMORY.
        for (UINT uFlags : {UINT(GMEM_FIXED), UINT(GMEM_MOVEABLE), UINT(GHND)})
        {
            SetLastError(0);
            EXPECT_EQ(nullptr, GlobalAlloc(uFlags, nBytes)) << "flags " << uFlags;
            EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY), GetLastError());
        }
        SetLastError(0);
        // A failed reallocation must leave hKept as it was; its size is checked here and its bytes
        // after the loop.
        EXPECT_EQ(nullptr, GlobalReAlloc(hKept, nBytes, GMEM_MOVEABLE));
        EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY), GetLastError());
        EXPECT_EQ(8u, GlobalSize(hKept)) << "the block stays as it was";
    }
    const auto* pBytes = static_cast<const unsigned char*>(GlobalLock(hKept));
    ASSERT_NE(nullptr, pBytes);
    EXPECT_EQ(1, pBytes[0]);
    // Fill's pattern at byte 7 is 7*7+1 = 50.
    EXPECT_EQ(7 * 7 + 1, pBytes[7]);
    GlobalUnlock(hKept);
    GlobalFree(hKept);
}

} // namespace
