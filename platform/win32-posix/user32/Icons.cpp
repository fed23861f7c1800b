// Icons from the program's icon groups, decoded once per group with the GDI's DIB transfer,
// and a drawn stock application icon. Every icon here is shared: DestroyIcon leaves it alive.
#include "platform/win32-posix/include/Icons.h"

#include "platform/win32-posix/gdi32/DibHeaderReader.h"
#include "platform/win32-posix/include/Gdi.h"
#include "platform/win32-posix/user32/IconImage.h"
#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/include/Module.h"
#include "platform/win32-posix/kernel32/PosixError.h"
#include "platform/win32-posix/user32/Resources.h"
#include "platform/win32-posix/gdi32/Surface.h"
#include "platform/win32-posix/include/SystemMetrics.h"
#include "platform/win32-posix/user32/WindowManager.h"

#include <cstdlib>
#include <cstring>

using namespace quarn::win32;

namespace
{

constexpr DWORD kErrorInvalidCursorHandle = 1402;
constexpr size_t kEntrySize = 16;
constexpr int kMaxIconSide = 256;

// The stock application icon: a small window, white with a blue title bar and a black edge.
std::unique_ptr<IconImage> DrawApplicationIcon()
{
    auto pIcon = std::make_unique<IconImage>();
    pIcon->m_nWidth = pIcon->m_nHeight = 32;
    pIcon->m_pixels.assign(32 * 32, 0);
    for (int y = 3; y < 29; ++y)
    {
        for (int x = 1; x < 31; ++x)
        {
            const bool bEdge = x == 1 || x == 30 || y == 3 || y == 28;
            uint32_t uColor = 0xFFFFFFFF;
            if (bEdge)
                uColor = 0xFF000000;
            else if (y < 9)
                uColor = 0xFF0A246A;
            pIcon->m_pixels[static_cast<size_t>(y * 32 + x)] = uColor;
        }
    }
    return pIcon;
}

// One image of an icon group, inside the group's bytes.
struct IconEntry
{
    int m_nWidth;
    int m_nBitCount;
    const uint8_t* m_pData;
    size_t m_nBytes;
};

// The colour image and the AND mask of an entry, located after its header.
struct IconBits
{
    DibHeader m_header;
    int m_nRows; // the header's height counts both images
    const uint8_t* m_pColors;
    const uint8_t* m_pImage;
    const uint8_t* m_pMask; // nullptr: a 32-bit image relying on alpha alone
};

size_t GetMaskStride(int nWidth)
{
    return ((static_cast<size_t>(nWidth) + 31) / 32) * 4;
}

// The entry nearest in size to nWanted, then the deepest. Entries that do not fit in the
// group are passed over.
bool ChooseIconEntry(const uint8_t* pData, size_t nSize, int nWanted, IconEntry* pEntry)
{
    DibHeaderReader dir(pData, nSize);
    const uint16_t nReserved = dir.Word();
    const uint16_t nType = dir.Word();
    const size_t nCount = dir.Word();
    if (!dir.Ok() || nReserved != 0 || nType != 1 || nCount == 0 ||
        dir.Left() < nCount * kEntrySize)
        return false;
    bool bFound = false;
    for (size_t i = 0; i < nCount; ++i)
    {
        const uint8_t nWidth = dir.Byte();
        dir.Skip(7); // height, colours, reserved, planes, bit count
        const uint32_t nBytes = dir.Dword();
        const uint32_t nOffset = dir.Dword();
        if (nOffset > nSize || nBytes > nSize - nOffset || nBytes < sizeof(BITMAPINFOHEADER))
            continue;
        IconEntry entry{nWidth ? nWidth : 256, 0, pData + nOffset, nBytes};
        // The directory's bit count may be 0; the image's own header tells.
        DibHeaderReader image(entry.m_pData, entry.m_nBytes);
        image.Skip(14);
        entry.m_nBitCount = image.Word();
        const int nDistance = std::abs(entry.m_nWidth - nWanted);
        const int nBestDistance = std::abs(pEntry->m_nWidth - nWanted);
        if (!bFound || nDistance < nBestDistance ||
            (nDistance == nBestDistance && entry.m_nBitCount > pEntry->m_nBitCount))
            *pEntry = entry;
        bFound = true;
    }
    return bFound;
}

// An icon image's header: bottom-up, uncompressed, one plane, at most 256 pixels a side, and
// twice as tall as the image for the mask. PNG entries fail here: their first bytes are no
// header size.
bool ReadIconHeader(DibHeaderReader& reader, IconBits* pBits)
{
    DibHeader& h = pBits->m_header;
    if (!reader.ReadHeader(&h))
        return false;
    pBits->m_nRows = h.m_nHeight / 2;
    return !h.m_bCore && !h.m_bTopDown && h.m_nPlanes == 1 && h.m_dwCompression == BI_RGB &&
           h.m_nBitCount != 16 && h.m_nWidth <= kMaxIconSide && pBits->m_nRows > 0 &&
           pBits->m_nRows <= kMaxIconSide;
}

// The colour table, the colour image, then the mask, which only 32-bit images may lack.
bool LocateIconBits(DibHeaderReader& reader, IconBits* pBits)
{
    const DibHeader& h = pBits->m_header;
    const size_t nRows = static_cast<size_t>(pBits->m_nRows);
    pBits->m_pColors = reader.Take(h.ColorTableBytes());
    pBits->m_pImage = reader.Take(h.m_nStride * nRows);
    if (!reader.Ok())
        return false;
    const size_t nMaskBytes = GetMaskStride(h.m_nWidth) * nRows;
    pBits->m_pMask = reader.Left() >= nMaskBytes ? reader.Take(nMaskBytes) : nullptr;
    return pBits->m_pMask || h.m_nBitCount == 32;
}

// The colour image drawn opaque into pixels, top row first, through the GDI's DIB transfer.
bool DrawIconColors(const IconBits& bits, std::vector<uint32_t>& pixels)
{
    const DibHeader& h = bits.m_header;
    const size_t nColorBytes = h.ColorTableBytes();
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + nColorBytes + sizeof(RGBQUAD));
    BITMAPINFOHEADER dibHeader{};
    dibHeader.biSize = sizeof dibHeader;
    dibHeader.biWidth = h.m_nWidth;
    dibHeader.biHeight = bits.m_nRows;
    dibHeader.biPlanes = 1;
    dibHeader.biBitCount = static_cast<WORD>(h.m_nBitCount);
    dibHeader.biCompression = BI_RGB;
    dibHeader.biClrUsed = h.m_uColorCount;
    std::memcpy(info.data(), &dibHeader, sizeof dibHeader);
    if (nColorBytes)
        std::memcpy(info.data() + sizeof dibHeader, bits.m_pColors, nColorBytes);

    QuarnSurface surface;
    surface.m_pTopRow = reinterpret_cast<uint8_t*>(pixels.data());
    surface.m_nStride = h.m_nWidth * 4;
    surface.m_nWidth = h.m_nWidth;
    surface.m_nHeight = bits.m_nRows;
    HDC hdc = QuarnCreateSurfaceDC(&surface);
    if (!hdc)
        return false;
    const int nLines = SetDIBitsToDevice(
        hdc, 0, 0, static_cast<DWORD>(h.m_nWidth), static_cast<DWORD>(bits.m_nRows), 0, 0, 0,
        static_cast<UINT>(bits.m_nRows), bits.m_pImage,
        reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    DeleteDC(hdc);
    return nLines == bits.m_nRows;
}

// Alpha from a 32-bit image that has any, else from the AND mask, else opaque.
void ApplyIconMask(const IconBits& bits, std::vector<uint32_t>& pixels)
{
    const DibHeader& h = bits.m_header;
    const int nWidth = h.m_nWidth;
    const int nRows = bits.m_nRows;
    bool bAlpha = false;
    if (h.m_nBitCount == 32)
    {
        for (int y = 0; y < nRows && !bAlpha; ++y)
        {
            const uint8_t* pRow = bits.m_pImage + h.m_nStride * static_cast<size_t>(y);
            for (int x = 0; x < nWidth && !bAlpha; ++x)
                bAlpha = pRow[x * 4 + 3] != 0;
        }
    }
    const size_t nMaskStride = GetMaskStride(nWidth);
    for (int y = 0; y < nRows; ++y)
    {
        const size_t nRowFromBottom = static_cast<size_t>(nRows - 1 - y);
        const uint8_t* pImage = bits.m_pImage + h.m_nStride * nRowFromBottom;
        const uint8_t* pMask = bits.m_pMask ? bits.m_pMask + nMaskStride * nRowFromBottom : nullptr;
        for (int x = 0; x < nWidth; ++x)
        {
            uint32_t& uPixel = pixels[static_cast<size_t>(y * nWidth + x)];
            uint32_t uAlpha = 0xFF;
            if (bAlpha)
                uAlpha = pImage[x * 4 + 3];
            else if (pMask && (pMask[x / 8] & (0x80 >> (x % 8))))
                uAlpha = 0;
            uPixel = (uPixel & 0x00FFFFFF) | (uAlpha << 24);
        }
    }
}

} // namespace

namespace quarn::win32
{

bool DecodeIconGroup(const uint8_t* pData, size_t nSize, int nWanted, IconImage* pImage)
{
    IconEntry entry{};
    if (!pData || !ChooseIconEntry(pData, nSize, nWanted, &entry))
        return false;
    DibHeaderReader reader(entry.m_pData, entry.m_nBytes);
    IconBits bits{};
    if (!ReadIconHeader(reader, &bits) || !LocateIconBits(reader, &bits))
        return false;
    std::vector<uint32_t> pixels(
        static_cast<size_t>(bits.m_header.m_nWidth) * static_cast<size_t>(bits.m_nRows), 0);
    if (!DrawIconColors(bits, pixels))
        return false;
    ApplyIconMask(bits, pixels);
    pImage->m_nWidth = bits.m_header.m_nWidth;
    pImage->m_nHeight = bits.m_nRows;
    pImage->m_pixels = std::move(pixels);
    return true;
}

const IconImage* FindIconImage(HICON hIcon)
{
    return hIcon ? WindowManager::Get().FindIcon(hIcon) : nullptr;
}

} // namespace quarn::win32

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName)
{
    WindowManager& manager = WindowManager::Get();
    const ULONG_PTR nName = reinterpret_cast<ULONG_PTR>(lpIconName);
    if (!hInstance)
    {
        if (nName != reinterpret_cast<ULONG_PTR>(IDI_APPLICATION))
        {
            SetLastError(kErrorResourceNameNotFound);
            return nullptr;
        }
        if (!manager.m_hApplicationIcon)
            manager.m_hApplicationIcon = manager.AddIcon(DrawApplicationIcon());
        return manager.m_hApplicationIcon;
    }
    // The executable is the one module with resources; names are numeric ids.
    if (hInstance != GetModuleHandleA(nullptr) || nName > 0xFFFF)
    {
        SetLastError(kErrorResourceNameNotFound);
        return nullptr;
    }
    const WORD nId = static_cast<WORD>(nName);
    auto it = manager.m_iconsByResource.find(nId);
    if (it != manager.m_iconsByResource.end())
        return it->second;
    const QuarnIconResource* pResource = QuarnFindIconResource(nId);
    if (!pResource)
    {
        SetLastError(kErrorResourceNameNotFound);
        return nullptr;
    }
    auto pImage = std::make_unique<IconImage>();
    if (!DecodeIconGroup(pResource->m_pData, pResource->m_nSize, GetSystemMetrics(SM_CXICON),
                         pImage.get()))
    {
        SetLastError(kErrorResourceDataNotFound);
        return nullptr;
    }
    HICON hIcon = manager.AddIcon(std::move(pImage));
    manager.m_iconsByResource[nId] = hIcon;
    return hIcon;
}

BOOL WINAPI DestroyIcon(HICON hIcon)
{
    if (!FindIconImage(hIcon))
    {
        SetLastError(kErrorInvalidCursorHandle);
        return FALSE;
    }
    return TRUE;
}
