// Movable global memory blocks with lock counts, as the Win32 global heap provides them.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
// GMEM_LOCKCOUNT is a mask, not an allocation flag: on Win32 it selects the low byte of
// GlobalFlags' result, which holds the block's lock count.
#define GMEM_LOCKCOUNT 0x00FF
// GHND asks for a zero-filled movable block, to be reached through GlobalLock, and GPTR asks for a
// zero-filled fixed one. GMEM_FIXED is 0, so GPTR equals GMEM_ZEROINIT alone.
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags);
HGLOBAL WINAPI GlobalFree(HGLOBAL hMem);
LPVOID WINAPI GlobalLock(HGLOBAL hMem);
BOOL WINAPI GlobalUnlock(HGLOBAL hMem);
SIZE_T WINAPI GlobalSize(HGLOBAL hMem);
UINT WINAPI GlobalFlags(HGLOBAL hMem);
HGLOBAL WINAPI GlobalHandle(LPCVOID pMem);
