// Icons from the program's icon groups, decoded once per group with the GDI's DIB transfer,
// and a drawn stock application icon. Every icon here is shared: DestroyIcon leaves it alive.
#include "platform/win32/Icons.h"

#include "platform/win32/Gdi.h"
#include "platform/win32/IconImage.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Module.h"
#include "platform/win32/PosixError.h"
#include "platform/win32/Resources.h"
#include "platform/win32/Surface.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/WindowManager.h"

#include <cstdlib>
#include <cstring>

using namespace quarn::win32;

namespace
{

constexpr DWORD kErrorInvalidCursorHandle = 1402;
// The group begins with three words (a zero, a one and the entry count), and each directory entry
// after them is 16 bytes.
constexpr size_t kDirSize = 6;
constexpr size_t kEntrySize = 16;

// Little-endian reads assembled byte by byte, so neither alignment nor the host's byte order
// matters.
uint16_t ReadWord(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ReadDword(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

// A directory entry as DecodeIconGroup ranks it; m_nOffset is from the start of the group data.
struct IconEntry
{
    int m_nWidth;
    uint32_t m_nBytes;
    uint32_t m_nOffset;
    int m_nBitCount;
};

// The stock application icon: a small window, white with a blue title bar and a black edge.
std::unique_ptr<IconImage> DrawApplicationIcon()
{
    // Pixels are ARGB, and the margin left at 0 is fully transparent. The icon spans x 1 to 30 and
    // y 3 to 28, and its title bar fills rows 4 to 8 inside the edge.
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

} // namespace

namespace quarn::win32
{

bool DecodeIconGroup(const uint8_t* pData, size_t nSize, int nWanted, IconImage* pImage)
{
    // The group must start with the words 0 and 1 and hold every entry its count claims.
    if (!pData || nSize < kDirSize || ReadWord(pData) != 0 || ReadWord(pData + 2) != 1)
        return false;
    const size_t nCount = ReadWord(pData + 4);
    if (nCount == 0 || nSize < kDirSize + nCount * kEntrySize)
        return false;
    // The entry nearest in size, then the deepest.
    bool bFound = false;
    IconEntry best{};
    for (size_t i = 0; i < nCount; ++i)
    {
        const uint8_t* p = pData + kDirSize + i * kEntrySize;
        IconEntry entry;
        // A width byte of 0 stands for 256.
        entry.m_nWidth = p[0] ? p[0] : 256;
        entry.m_nBitCount = ReadWord(p + 6);
        entry.m_nBytes = ReadDword(p + 8);
        entry.m_nOffset = ReadDword(p + 12);
        // The offset is tested first, so nSize - m_nOffset cannot wrap. An entry whose image lies
        // outside the data, or is too short for a BITMAPINFOHEADER, is skipped.
        if (entry.m_nOffset > nSize || entry.m_nBytes > nSize - entry.m_nOffset ||
            entry.m_nBytes < sizeof(BITMAPINFOHEADER))
            continue;
        // The directory's bit count may be 0; the image's own header tells.
        entry.m_nBitCount = ReadWord(pData + entry.m_nOffset + 14);
        // The first valid entry always becomes best. After that, for a wanted width of 32, entries
        // of 16, 32 and 48 pick the 32; when two entries are equally near, the later one wins only
        // if it is deeper.
        const int nDistance = std::abs(entry.m_nWidth - nWanted);
        const int nBestDistance = std::abs(best.m_nWidth - nWanted);
        if (!bFound || nDistance < nBestDistance ||
            (nDistance == nBestDistance && entry.m_nBitCount > best.m_nBitCount))
            best = entry;
        bFound = true;
    }
    if (!bFound)
        return false;

    const uint8_t* pImageData = pData + best.m_nOffset;
    BITMAPINFOHEADER header;
    std::memcpy(&header, pImageData, sizeof header);
    if (header.biSize < sizeof header || header.biSize > best.m_nBytes)
        return false; // also refuses PNG entries, whose first bytes are no header size
    const int nWidth = header.biWidth;
    // biHeight counts the colour image and the mask together, so a 32x32 icon stores 64.
    const int nHeight = header.biHeight / 2; // the XOR image above the AND mask
    const int nBitCount = header.biBitCount;
    if (nWidth <= 0 || nWidth > 256 || nHeight <= 0 || nHeight > 256 || header.biPlanes != 1 ||
        header.biCompression != BI_RGB ||
        (nBitCount != 1 && nBitCount != 4 && nBitCount != 8 && nBitCount != 24 && nBitCount != 32))
        return false;
    size_t nColors = 0;
    if (nBitCount <= 8)
        nColors = header.biClrUsed && header.biClrUsed < (1u << nBitCount) ? header.biClrUsed
                                                                           : (1u << nBitCount);
    // For a 32x32 4-bit icon with 16 colours and a 40-byte header: the colour stride is 16 and the
    // mask stride 4; colour data starts at 40 + 64 = 104, the mask at 104 + 16 * 32 = 616, and the
    // mask ends at 616 + 128 = 744.
    const size_t nXorStride = ((static_cast<size_t>(nWidth) * nBitCount + 31) / 32) * 4;
    const size_t nAndStride = ((static_cast<size_t>(nWidth) + 31) / 32) * 4;
    const size_t nColorBytes = nColors * sizeof(RGBQUAD);
    const size_t nXorOffset = header.biSize + nColorBytes;
    const size_t nAndOffset = nXorOffset + nXorStride * static_cast<size_t>(nHeight);
    // Some icons omit the mask of 32-bit images; they rely on alpha alone.
    const bool bHasMask = nAndOffset + nAndStride * static_cast<size_t>(nHeight) <= best.m_nBytes;
    // The colour image must end within the entry; an entry with no room for a mask is kept only at
    // 32 bits.
    if (nAndOffset > best.m_nBytes || (!bHasMask && nBitCount != 32))
        return false;

    // SetDIBitsToDevice gets a rebuilt header (standard size, half height, no image size, the
    // computed colour count), followed by the icon's own colour table.
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + nColorBytes + sizeof(RGBQUAD));
    BITMAPINFOHEADER dibHeader = header;
    dibHeader.biSize = sizeof dibHeader;
    dibHeader.biHeight = nHeight;
    dibHeader.biSizeImage = 0;
    dibHeader.biClrUsed = static_cast<DWORD>(nColors);
    std::memcpy(info.data(), &dibHeader, sizeof dibHeader);
    std::memcpy(info.data() + sizeof dibHeader, pImageData + header.biSize, nColorBytes);

    // The GDI draws straight into this vector through a surface DC, top row first with a stride of
    // width * 4 bytes; decoding fails unless every row is drawn.
    std::vector<uint32_t> pixels(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight), 0);
    QuarnSurface surface;
    surface.topRow = reinterpret_cast<uint8_t*>(pixels.data());
    surface.stride = nWidth * 4;
    surface.width = nWidth;
    surface.height = nHeight;
    HDC hdc = QuarnCreateSurfaceDC(&surface);
    if (!hdc)
        return false;
    const int nLines =
        SetDIBitsToDevice(hdc, 0, 0, static_cast<DWORD>(nWidth), static_cast<DWORD>(nHeight), 0, 0,
                          0, static_cast<UINT>(nHeight), pImageData + nXorOffset,
                          reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    DeleteDC(hdc);
    if (nLines != nHeight)
        return false;

    // Alpha comes from the 32-bit image only if some pixel has a nonzero alpha byte; when the
    // alpha channel is all zero, the mask decides instead.
    bool bAlpha = false;
    if (nBitCount == 32)
    {
        for (int y = 0; y < nHeight && !bAlpha; ++y)
        {
            const uint8_t* pRow = pImageData + nXorOffset + nXorStride * static_cast<size_t>(y);
            for (int x = 0; x < nWidth && !bAlpha; ++x)
                bAlpha = pRow[x * 4 + 3] != 0;
        }
    }
    // The stored rows run bottom-up, so pixel row y reads stored row nHeight-1-y. Only the alpha
    // byte is replaced here; the colour is what the GDI drew.
    for (int y = 0; y < nHeight; ++y)
    {
        const size_t nRowFromBottom = static_cast<size_t>(nHeight - 1 - y);
        const uint8_t* pXor = pImageData + nXorOffset + nXorStride * nRowFromBottom;
        const uint8_t* pAnd = pImageData + nAndOffset + nAndStride * nRowFromBottom;
        for (int x = 0; x < nWidth; ++x)
        {
            uint32_t& uPixel = pixels[static_cast<size_t>(y * nWidth + x)];
            uint32_t uAlpha = 0xFF;
            if (bAlpha)
                uAlpha = pXor[x * 4 + 3];
            else if (bHasMask && (pAnd[x / 8] & (0x80 >> (x % 8))))
                uAlpha = 0;
            uPixel = (uPixel & 0x00FFFFFF) | (uAlpha << 24);
        }
    }
    pImage->m_nWidth = nWidth;
    pImage->m_nHeight = nHeight;
    pImage->m_pixels = std::move(pixels);
    return true;
}

const IconImage* FindIconImage(HICON hIcon)
{
    // A null handle never resolves.
    return hIcon ? WindowManager::Get().FindIcon(hIcon) : nullptr;
}

} // namespace quarn::win32

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName)
{
    WindowManager& manager = WindowManager::Get();
    const ULONG_PTR nName = reinterpret_cast<ULONG_PTR>(lpIconName);
    // Without an instance, only the stock IDI_APPLICATION icon exists; it is drawn on the first
    // request and kept in m_hApplicationIcon for every later call.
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
    // Each resource id is decoded once; later loads get the same handle back from
    // m_iconsByResource.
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
    // The image nearest in width to SM_CXICON is chosen. A group that fails to decode sets a
    // different error than a missing one and is not cached, so the next call tries again.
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
    // Only checks that the handle names a known icon; a null or unknown handle fails with
    // kErrorInvalidCursorHandle.
    if (!FindIconImage(hIcon))
    {
        SetLastError(kErrorInvalidCursorHandle);
        return FALSE;
    }
    return TRUE;
}
