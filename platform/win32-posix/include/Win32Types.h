// Win32's basic types, structures and constants, with their Windows names, sizes and values,
// for hosts without <windows.h>. Only what the launcher and its framework use is declared.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY

// BOOL is int, not C++ bool. It has int's size inside structures and can hold values other than
// TRUE and FALSE, so test it against zero.
typedef int BOOL;
typedef unsigned char BYTE;
// Fixed-width types give WORD, DWORD, LONG and ULONG Windows' sizes on any host: LONG stays 32
// bits even where the host's long has 64.
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int INT;
typedef unsigned int UINT;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef char CHAR;
// Text is narrow only. TCHAR and the T string types are char, so each ...A function and its
// unsuffixed macro take the same strings.
typedef char TCHAR;
typedef unsigned char UCHAR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef void* PVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* LPTSTR;
typedef const char* LPCTSTR;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef LONG* PLONG;
typedef LONG* LPLONG;
typedef BOOL* LPBOOL;
// These integers follow the host's pointer width, 4 bytes with 32-bit pointers and 8 with 64-bit
// ones, so a pointer fits in WPARAM, LPARAM and LRESULT without loss.
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef size_t SIZE_T;
// WPARAM is unsigned, while LPARAM and LRESULT are signed; all three are pointer-sized.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef WORD ATOM;
typedef DWORD COLORREF;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define MAX_PATH 260

// Handles are distinct opaque pointer types, as with STRICT on Windows.
#define QUARN_DECLARE_HANDLE(name)                                                                 \
    struct name##__                                                                                \
    {                                                                                              \
        int unused;                                                                                \
    };                                                                                             \
    typedef struct name##__* name

// HANDLE and the memory and GDI handles stay plain void pointers that convert freely. The handles
// made with QUARN_DECLARE_HANDLE below are distinct types, so passing an HDC where an HWND is
// expected does not compile.
typedef void* HANDLE;
typedef HANDLE* LPHANDLE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE HGDIOBJ;
QUARN_DECLARE_HANDLE(HINSTANCE);
// HMODULE is the same type as HINSTANCE, as HCURSOR is the same as HICON, so either name converts
// without a cast.
typedef HINSTANCE HMODULE;
QUARN_DECLARE_HANDLE(HWND);
QUARN_DECLARE_HANDLE(HDC);
QUARN_DECLARE_HANDLE(HPALETTE);
QUARN_DECLARE_HANDLE(HBITMAP);
QUARN_DECLARE_HANDLE(HBRUSH);
QUARN_DECLARE_HANDLE(HICON);
QUARN_DECLARE_HANDLE(HMENU);
typedef HICON HCURSOR;

// INVALID_HANDLE_VALUE has all bits set and is not NULL, so a function that returns it on failure
// must be checked against it, not against zero.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

// Passes a 16-bit id where a name pointer is expected. The value is cut to a WORD and becomes a
// pointer below 0x10000: MAKEINTRESOURCEA(32512) is the pointer value 32512, and 65537 becomes 1.
#define MAKEINTRESOURCEA(i) ((LPSTR)(ULONG_PTR)((WORD)(i)))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
// LOWORD and HIWORD take the low and high 16 bits of the low 32 bits: for 0x00050003, LOWORD gives
// 3 and HIWORD gives 5. Bits above 32 of a 64-bit value are dropped.
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
// RGB puts red in the low byte, green in the next byte and blue in the third, after cutting each
// part to a byte: RGB(1, 2, 3) is 0x030201.
#define RGB(r, g, b)                                                                               \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
// GetGValue casts to WORD before shifting, so 0x030201 becomes 0x0201 and then 0x02.
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

// Error codes (GetLastError).
#define ERROR_SUCCESS 0L
// Last-error codes with Win32's values, so code that compares GetLastError with them behaves as it
// does on Windows.
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_DRIVE 15L
#define ERROR_CURRENT_DIRECTORY 16L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_LOCK_VIOLATION 33L
#define ERROR_HANDLE_EOF 38L
#define ERROR_HANDLE_DISK_FULL 39L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_SEEK_ON_DEVICE 132L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_FILENAME_EXCED_RANGE 206L

// POINT, SIZE and RECT use 32-bit LONG fields, so their layout matches Windows' on any host; the
// asserts at the end check this.
typedef struct tagPOINT
{
    LONG x;
    LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagSIZE
{
    LONG cx;
    LONG cy;
} SIZE, *PSIZE, *LPSIZE;

// Width is right minus left and height is bottom minus top: {10, 20, 110, 70} is 100 by 50.
typedef struct tagRECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;

// Splits a 64-bit count into two DWORDs, low part first. Join them as ((uint64_t)dwHighDateTime <<
// 32) | dwLowDateTime.
typedef struct _FILETIME
{
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

static_assert(sizeof(POINT) == 8, "POINT is 8 bytes");
static_assert(sizeof(RECT) == 16, "RECT is 16 bytes");
