// The global heap. A fixed block's handle is its address; a movable block's handle is the
// address of its bookkeeping record, never of its bytes. Blocks above 1 GiB are refused, as a
// 32-bit process could not have them, so no request can make the allocator abort.
#include "platform/win32-posix/include/GlobalMemory.h"

#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/kernel32/PosixError.h"

#include <cstring>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

using namespace quarn::win32;

namespace
{

// A picture passes through three image-sized buffers (the decoder's array, the memory file, the
// bitmap block), each freed before the next picture. glibc would map each afresh and unmap it
// on free, so every picture paid a page fault per 4 KiB again; like the Windows heap, ours
// keeps freed memory for the next block. Up to 32 MiB blocks come from the heap, and up to
// 64 MiB of free memory stays with the process.
struct HeapPolicy
{
    HeapPolicy()
    {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
    }
} g_heapPolicy;

constexpr SIZE_T kMaxBlockBytes = SIZE_T(1) << 30;
constexpr UINT kFlagDiscarded = 0x4000;
constexpr UINT kFlagInvalidHandle = 0x8000;
constexpr unsigned kMaxLockCount = GMEM_LOCKCOUNT;

struct Block
{
    std::unique_ptr<unsigned char[]> m_pData; // null once a movable block is discarded
    SIZE_T m_nSize = 0;
    SIZE_T m_nCapacity = 0;
    bool m_bMovable = false;
    bool m_bDiscardable = false;
    unsigned m_nLocks = 0;
};

struct GlobalHeap
{
    std::mutex m_mutex;
    std::unordered_map<const void*, std::unique_ptr<Block>> m_blocks; // by handle
    std::unordered_map<const void*, HGLOBAL> m_owners;                // handle by data address

    Block* Find(HGLOBAL hMem)
    {
        auto it = m_blocks.find(hMem);
        return it == m_blocks.end() ? nullptr : it->second.get();
    }
};

GlobalHeap& GetHeap()
{
    static GlobalHeap* pHeap = new GlobalHeap;
    return *pHeap;
}

std::unique_ptr<unsigned char[]> AllocateBytes(SIZE_T nBytes, bool bZero)
{
    // Zero-byte fixed blocks still need an address of their own.
    const SIZE_T nAllocated = nBytes ? nBytes : 1;
    unsigned char* pData = bZero ? new (std::nothrow) unsigned char[nAllocated]()
                                 : new (std::nothrow) unsigned char[nAllocated];
    return std::unique_ptr<unsigned char[]>(pData);
}

HGLOBAL FailInvalidHandle()
{
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

HGLOBAL FailNoMemory()
{
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

} // namespace

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    if (dwBytes > kMaxBlockBytes)
        return FailNoMemory();
    auto pBlock = std::make_unique<Block>();
    pBlock->m_bMovable = (uFlags & GMEM_MOVEABLE) != 0;
    pBlock->m_bDiscardable = pBlock->m_bMovable && (uFlags & GMEM_DISCARDABLE);
    // A zero-byte movable block is born discarded, as on Windows.
    if (!pBlock->m_bMovable || dwBytes > 0)
    {
        pBlock->m_pData = AllocateBytes(dwBytes, (uFlags & GMEM_ZEROINIT) != 0);
        if (!pBlock->m_pData)
            return FailNoMemory();
        pBlock->m_nSize = pBlock->m_nCapacity = dwBytes;
    }
    HGLOBAL hMem = pBlock->m_bMovable ? static_cast<HGLOBAL>(pBlock.get())
                                      : static_cast<HGLOBAL>(pBlock->m_pData.get());
    GlobalHeap& heap = GetHeap();
    std::lock_guard<std::mutex> lock(heap.m_mutex);
    if (pBlock->m_pData)
        heap.m_owners[pBlock->m_pData.get()] = hMem;
    heap.m_blocks[hMem] = std::move(pBlock);
    return hMem;
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags)
{
    GlobalHeap& heap = GetHeap();
    std::lock_guard<std::mutex> lock(heap.m_mutex);
    Block* pBlock = heap.Find(hMem);
    if (!pBlock)
        return FailInvalidHandle();
    if (uFlags & GMEM_MODIFY)
    {
        if (pBlock->m_bMovable)
            pBlock->m_bDiscardable = (uFlags & GMEM_DISCARDABLE) != 0;
        return hMem;
    }
    if (dwBytes > kMaxBlockBytes)
        return FailNoMemory();

    if (pBlock->m_bMovable && dwBytes == 0 && pBlock->m_nLocks == 0)
    {
        if (pBlock->m_pData)
            heap.m_owners.erase(pBlock->m_pData.get());
        pBlock->m_pData.reset();
        pBlock->m_nSize = pBlock->m_nCapacity = 0;
        return hMem;
    }
    if (pBlock->m_pData && dwBytes <= pBlock->m_nCapacity)
    {
        if ((uFlags & GMEM_ZEROINIT) && dwBytes > pBlock->m_nSize)
            std::memset(pBlock->m_pData.get() + pBlock->m_nSize, 0, dwBytes - pBlock->m_nSize);
        pBlock->m_nSize = dwBytes;
        return hMem;
    }

    // Growing always moves the bytes, so a pointer kept from before is caught at once by the
    // address checker. A locked movable or a fixed block moves only when the caller allows it.
    const bool bMayMove = (uFlags & GMEM_MOVEABLE) || (pBlock->m_bMovable && pBlock->m_nLocks == 0);
    if (!bMayMove)
        return FailNoMemory();
    std::unique_ptr<unsigned char[]> pData = AllocateBytes(dwBytes, (uFlags & GMEM_ZEROINIT) != 0);
    if (!pData)
        return FailNoMemory();
    if (pBlock->m_pData)
    {
        std::memcpy(pData.get(), pBlock->m_pData.get(), pBlock->m_nSize);
        heap.m_owners.erase(pBlock->m_pData.get());
    }
    pBlock->m_pData = std::move(pData);
    pBlock->m_nSize = pBlock->m_nCapacity = dwBytes;
    if (pBlock->m_bMovable)
    {
        heap.m_owners[pBlock->m_pData.get()] = hMem;
        return hMem;
    }
    // A fixed block's handle is its address, so it changes with it.
    HGLOBAL hNew = pBlock->m_pData.get();
    auto node = heap.m_blocks.extract(hMem);
    node.key() = hNew;
    heap.m_blocks.insert(std::move(node));
    heap.m_owners[hNew] = hNew;
    return hNew;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL hMem)
{
    if (!hMem)
        return nullptr;
    std::unique_ptr<Block> pFreed;
    GlobalHeap& heap = GetHeap();
    {
        std::lock_guard<std::mutex> lock(heap.m_mutex);
        auto it = heap.m_blocks.find(hMem);
        if (it == heap.m_blocks.end())
        {
            SetLastError(ERROR_INVALID_HANDLE);
            return hMem;
        }
        pFreed = std::move(it->second);
        heap.m_blocks.erase(it);
        if (pFreed->m_pData)
            heap.m_owners.erase(pFreed->m_pData.get());
    }
    return nullptr;
}

LPVOID WINAPI GlobalLock(HGLOBAL hMem)
{
    GlobalHeap& heap = GetHeap();
    std::lock_guard<std::mutex> lock(heap.m_mutex);
    Block* pBlock = heap.Find(hMem);
    if (!pBlock)
        return FailInvalidHandle();
    if (!pBlock->m_pData)
    {
        SetLastError(kErrorDiscarded);
        return nullptr;
    }
    // The count sticks at its maximum instead of wrapping.
    if (pBlock->m_bMovable && pBlock->m_nLocks < kMaxLockCount)
        ++pBlock->m_nLocks;
    return pBlock->m_pData.get();
}

BOOL WINAPI GlobalUnlock(HGLOBAL hMem)
{
    GlobalHeap& heap = GetHeap();
    std::lock_guard<std::mutex> lock(heap.m_mutex);
    Block* pBlock = heap.Find(hMem);
    if (!pBlock)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!pBlock->m_bMovable)
        return TRUE;
    if (pBlock->m_nLocks == 0)
    {
        SetLastError(kErrorNotLocked);
        return FALSE;
    }
    if (--pBlock->m_nLocks == 0)
    {
        // FALSE here means "now unlocked", told apart from failure by the last error.
        SetLastError(ERROR_SUCCESS);
        return FALSE;
    }
    return TRUE;
}

SIZE_T WINAPI GlobalSize(HGLOBAL hMem)
{
    GlobalHeap& heap = GetHeap();
    std::lock_guard<std::mutex> lock(heap.m_mutex);
    Block* pBlock = heap.Find(hMem);
    if (!pBlock)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return pBlock->m_nSize;
}

UINT WINAPI GlobalFlags(HGLOBAL hMem)
{
    GlobalHeap& heap = GetHeap();
    std::lock_guard<std::mutex> lock(heap.m_mutex);
    Block* pBlock = heap.Find(hMem);
    if (!pBlock)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return kFlagInvalidHandle;
    }
    UINT uFlags = pBlock->m_nLocks;
    if (pBlock->m_bDiscardable)
        uFlags |= GMEM_DISCARDABLE;
    if (pBlock->m_bMovable && !pBlock->m_pData)
        uFlags |= kFlagDiscarded;
    return uFlags;
}

HGLOBAL WINAPI GlobalHandle(LPCVOID pMem)
{
    GlobalHeap& heap = GetHeap();
    std::lock_guard<std::mutex> lock(heap.m_mutex);
    auto it = heap.m_owners.find(pMem);
    if (it != heap.m_owners.end())
        return it->second;
    // A movable handle names itself.
    if (pMem && heap.m_blocks.count(pMem))
        return const_cast<HGLOBAL>(pMem);
    return FailInvalidHandle();
}
