// COXDIB: BMP file images in and out of a packed DIB, its palette, and painting.
// Outside headers are checked and normalised once, on reading; everything after it trusts the
// canonical form that it stores: 40-byte header, no bit fields, rows bottom-up.

#include "image/COXDIB.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

IMPLEMENT_SERIAL(COXDIB, CObject, 1)

namespace
{

const WORD kBitmapMagic = 0x4D42; // "BM"
const DWORD kFileHeaderSize = sizeof(BITMAPFILEHEADER);
const DWORD kInfoHeaderSize = sizeof(BITMAPINFOHEADER);
const DWORD kCoreHeaderSize = sizeof(BITMAPCOREHEADER);
const DWORD kLargestHeaderSize = 124;
const DWORD kChunkSize = 16384;
// The most entries a logical palette takes: a larger table would load a picture whose palette
// cannot be made.
const DWORD kMaxColors = 1024;

// Reads exactly what is asked or fails, and stays failed.
class BoundedReader
{
public:
    explicit BoundedReader(CArchive& ar) : m_ar(ar) {}

    bool Read(void* lpBuf, UINT nCount)
    {
        if (m_bOk)
            m_bOk = m_ar.Read(lpBuf, nCount) == nCount;
        return m_bOk;
    }
    bool Skip(DWORD nCount)
    {
        BYTE scratch[512];
        while (m_bOk && nCount > 0)
        {
            UINT n = std::min<DWORD>(nCount, sizeof scratch);
            Read(scratch, n);
            nCount -= n;
        }
        return m_bOk;
    }

private:
    CArchive& m_ar;
    bool m_bOk = true;
};

BITMAPINFOHEADER LoadInfoHeader(const BYTE* lpbi)
{
    BITMAPINFOHEADER bih;
    std::memcpy(&bih, lpbi, sizeof bih);
    return bih;
}

DWORD LoadHeaderSize(const BYTE* lpbi)
{
    DWORD dwSize;
    std::memcpy(&dwSize, lpbi, sizeof dwSize);
    return dwSize;
}

DWORD LoadDword(const BYTE* p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

// Image-size rule, widened so that overflow can be seen.
uint64_t RowBytes(DWORD nBitCount, LONG nWidth)
{
    return (uint64_t(nBitCount) * uint32_t(nWidth) + 31) / 32 * 4;
}

uint64_t RowBytes(const BITMAPINFOHEADER& bih)
{
    return RowBytes(bih.biBitCount, bih.biWidth);
}

DWORD ImageBytes(const BITMAPINFOHEADER& bih)
{
    return static_cast<DWORD>(RowBytes(bih) * uint32_t(bih.biHeight));
}

// Colour-count rule.
DWORD ColorCount(const BITMAPINFOHEADER& bih)
{
    if (bih.biClrUsed != 0)
        return bih.biClrUsed;
    if (bih.biBitCount <= 8)
        return DWORD(1) << bih.biBitCount;
    return 0;
}

bool IsSupportedBitCount(WORD wBitCount)
{
    switch (wBitCount)
    {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            return true;
        default:
            return false;
    }
}

// One colour channel of a bit-field pixel, widened to 8 bits.
struct Channel
{
    DWORD dwMask = 0;
    int nShift = 0;
    int nWidth = 0;

    // False for a mask whose bits are not in one run.
    bool Set(DWORD mask)
    {
        dwMask = mask;
        nShift = nWidth = 0;
        if (mask == 0)
            return true;
        while ((mask & 1) == 0)
            mask >>= 1, ++nShift;
        while ((mask & 1) != 0)
            mask >>= 1, ++nWidth;
        return mask == 0;
    }
    // Narrow channels repeat their bits downwards, so that full scale stays full scale.
    BYTE Expand(DWORD pixel) const
    {
        if (nWidth == 0)
            return 0;
        DWORD value = (pixel & dwMask) >> nShift;
        if (nWidth >= 8)
            return BYTE(value >> (nWidth - 8));
        DWORD out = 0;
        for (int pos = 8 - nWidth;; pos -= nWidth)
        {
            out |= pos >= 0 ? value << pos : value >> -pos;
            if (pos <= 0)
                break;
        }
        return BYTE(out);
    }
};

// How the file's pixel bits become the stored ones: copied as they are, or row by row when
// the file stores its rows top-down or its pixels as bit fields.
struct PixelSource
{
    bool bTopDown = false;
    bool bBitFields = false;
    WORD wBitCount = 0;   // of the file's pixels
    DWORD dwRowBytes = 0; // of one row in the file
    Channel red, green, blue;

    bool IsPlain() const { return !bTopDown && !bBitFields; }

    // One stored row from one row of the file.
    void ConvertRow(const BYTE* lpSource, BYTE* lpDest, LONG nWidth) const
    {
        if (!bBitFields)
        {
            std::memcpy(lpDest, lpSource, dwRowBytes);
            return;
        }
        int nOut = wBitCount == 16 ? 3 : 4;
        for (LONG x = 0; x < nWidth; ++x)
        {
            DWORD pixel = wBitCount == 16 ? DWORD(lpSource[2 * x]) | DWORD(lpSource[2 * x + 1]) << 8
                                          : LoadDword(lpSource + 4 * x);
            BYTE* p = lpDest + nOut * x;
            p[0] = blue.Expand(pixel);
            p[1] = green.Expand(pixel);
            p[2] = red.Expand(pixel);
            if (nOut == 4)
                p[3] = 0;
        }
    }
};

// Turns the header into the stored one and says in `source` how the file's bits become the
// stored bits; false for what the reader does not take: RLE at the wrong depth or top-down,
// bit fields at other than 16 or 32 bits, colour tables a palette cannot hold, and sizes the
// 32-bit layout cannot hold.
bool NormaliseInfoHeader(BITMAPINFOHEADER& bih, PixelSource& source)
{
    if (bih.biHeight < 0 && bih.biHeight != INT32_MIN)
    {
        source.bTopDown = true;
        bih.biHeight = -bih.biHeight;
    }
    if (bih.biWidth <= 0 || bih.biHeight <= 0 || !IsSupportedBitCount(bih.biBitCount))
        return false;
    source.wBitCount = bih.biBitCount;
    switch (bih.biCompression)
    {
        case BI_RGB:
            break;
        case BI_RLE8:
        case BI_RLE4:
            // Run-length data always runs from the bottom row up.
            if (source.bTopDown || bih.biBitCount != (bih.biCompression == BI_RLE8 ? 8 : 4))
                return false;
            break;
        case BI_BITFIELDS:
            if (bih.biBitCount != 16 && bih.biBitCount != 32)
                return false;
            source.bBitFields = true;
            break;
        default:
            return false;
    }
    if (ColorCount(bih) > kMaxColors)
        return false;
    uint64_t nSourceRowBytes = RowBytes(bih);
    uint64_t nSourceBytes = nSourceRowBytes * uint32_t(bih.biHeight);
    if (nSourceBytes > UINT32_MAX)
        return false;
    source.dwRowBytes = static_cast<DWORD>(nSourceRowBytes);

    if (source.bBitFields)
    {
        // Stored as plain 24- or 32-bit pixels; the alpha channel is dropped, as painting
        // ignores it.
        bih.biCompression = BI_RGB;
        bih.biBitCount = bih.biBitCount == 16 ? 24 : 32;
    }
    uint64_t nImageBytes = RowBytes(bih) * uint32_t(bih.biHeight);
    if (nImageBytes > UINT32_MAX)
        return false;
    if (!source.IsPlain())
        bih.biSizeImage = static_cast<DWORD>(nImageBytes);
    else if (bih.biSizeImage == 0)
        bih.biSizeImage = static_cast<DWORD>(nImageBytes);
    else if (bih.biCompression == BI_RGB && bih.biSizeImage < nImageBytes)
        bih.biSizeImage = static_cast<DWORD>(nImageBytes); // writers that leave out the padding
    if (bih.biClrUsed == 0 && bih.biBitCount <= 8)
        bih.biClrUsed = DWORD(1) << bih.biBitCount;
    uint64_t nTotal = uint64_t(kInfoHeaderSize) + 4 * uint64_t(ColorCount(bih)) + bih.biSizeImage;
    return nTotal <= UINT32_MAX;
}

// The header layouts read: the OS/2 1.x core header, the Windows header alone, with colour
// masks (52, 56), the OS/2 2.x header (64) and versions 4 and 5 (108, 124). All but the core
// header begin with the 40-byte layout.
enum class HeaderKind
{
    Core,
    Info,
    InfoWithMasks,
    OS2,
    Unknown
};

HeaderKind KindOfHeader(DWORD dwSize)
{
    switch (dwSize)
    {
        case kCoreHeaderSize:
            return HeaderKind::Core;
        case kInfoHeaderSize:
            return HeaderKind::Info;
        case 52:
        case 56:
        case 108:
        case kLargestHeaderSize:
            return HeaderKind::InfoWithMasks;
        case 64:
            return HeaderKind::OS2;
        default:
            return HeaderKind::Unknown;
    }
}

void FreeLockedBlock(HGLOBAL hBlock)
{
    ::GlobalUnlock(hBlock);
    ::GlobalFree(hBlock);
}

// The file header, the information header in any of the layouts read and the colour table, as
// a new locked block in the stored form; `source` says how the file's bits become stored ones.
// Leaves the archive at the file's first pixel byte.
LPBYTE ReadHeaderBlock(CArchive& ar, PixelSource& source)
{
    BoundedReader reader(ar);
    BITMAPFILEHEADER bfh;
    if (!reader.Read(&bfh, kFileHeaderSize) || bfh.bfType != kBitmapMagic)
        return nullptr;
    DWORD dwOffBits = bfh.bfOffBits;

    BYTE header[kLargestHeaderSize] = {};
    DWORD dwHeaderSize;
    if (!reader.Read(header, sizeof dwHeaderSize))
        return nullptr;
    std::memcpy(&dwHeaderSize, header, sizeof dwHeaderSize);
    HeaderKind kind = KindOfHeader(dwHeaderSize);
    if (kind == HeaderKind::Unknown ||
        !reader.Read(header + sizeof dwHeaderSize, dwHeaderSize - sizeof dwHeaderSize))
        return nullptr;
    DWORD dwConsumed = kFileHeaderSize + dwHeaderSize;

    BITMAPINFOHEADER bih;
    std::memset(&bih, 0, sizeof bih);
    if (kind == HeaderKind::Core)
    {
        BITMAPCOREHEADER bch;
        std::memcpy(&bch, header, sizeof bch);
        bih.biWidth = bch.bcWidth;
        bih.biHeight = bch.bcHeight;
        bih.biPlanes = bch.bcPlanes;
        bih.biBitCount = bch.bcBitCount;
    }
    else
    {
        std::memcpy(&bih, header, sizeof bih);
    }
    // OS/2 gives compressions 3 and 4 other meanings (Huffman, 24-bit RLE), neither read.
    if (kind == HeaderKind::OS2 && bih.biCompression != BI_RGB && bih.biCompression != BI_RLE8 &&
        bih.biCompression != BI_RLE4)
        return nullptr;
    bih.biSize = kInfoHeaderSize;
    if (!NormaliseInfoHeader(bih, source))
        return nullptr;

    if (source.bBitFields)
    {
        // The 40-byte header is followed by its masks; the longer ones hold them.
        BYTE masks[12];
        if (kind == HeaderKind::Info)
        {
            if (!reader.Read(masks, sizeof masks))
                return nullptr;
            dwConsumed += sizeof masks;
        }
        else
        {
            std::memcpy(masks, header + kInfoHeaderSize, sizeof masks);
        }
        if (!source.red.Set(LoadDword(masks)) || !source.green.Set(LoadDword(masks + 4)) ||
            !source.blue.Set(LoadDword(masks + 8)))
            return nullptr;
        if (source.wBitCount == 16 &&
            ((source.red.dwMask | source.green.dwMask | source.blue.dwMask) >> 16) != 0)
            return nullptr;
    }
    DWORD nColors = ColorCount(bih);
    DWORD nTableBytes = nColors * (kind == HeaderKind::Core ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD));
    dwConsumed += nTableBytes;
    // The 12- and 40-byte headers take their bits right after the colour table; the later
    // ones follow the file's offset when it leaves a gap.
    DWORD dwGap = 0;
    if (kind != HeaderKind::Core && kind != HeaderKind::Info && dwOffBits > dwConsumed)
        dwGap = dwOffBits - dwConsumed;

    // Refuse bits that cannot be in the file before reserving memory for them.
    uint64_t nSourceBytes =
        source.IsPlain() ? bih.biSizeImage : uint64_t(source.dwRowBytes) * uint32_t(bih.biHeight);
    CFile* pFile = ar.GetFile();
    if (pFile != nullptr && uint64_t(dwGap) + nSourceBytes > pFile->GetLength())
        return nullptr;

    HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE, kInfoHeaderSize + 4 * nColors);
    if (hBlock == nullptr)
        return nullptr;
    LPBYTE lpbi = static_cast<LPBYTE>(::GlobalLock(hBlock));
    if (lpbi == nullptr)
    {
        ::GlobalFree(hBlock);
        return nullptr;
    }
    std::memcpy(lpbi, &bih, sizeof bih);

    LPBYTE lpColors = lpbi + kInfoHeaderSize;
    bool bRead;
    try
    {
        bRead = reader.Read(lpColors, nTableBytes) && reader.Skip(dwGap);
    }
    catch (...)
    {
        FreeLockedBlock(hBlock);
        throw;
    }
    if (!bRead)
    {
        FreeLockedBlock(::GlobalHandle(lpbi));
        return nullptr;
    }
    if (kind == HeaderKind::Core)
    {
        // Widen in place from the last entry down, so that no triple is overwritten unread.
        for (DWORD i = nColors; i-- > 0;)
        {
            RGBTRIPLE triple;
            std::memcpy(&triple, lpColors + i * sizeof(RGBTRIPLE), sizeof triple);
            RGBQUAD quad = {triple.rgbtBlue, triple.rgbtGreen, triple.rgbtRed, 0};
            std::memcpy(lpColors + i * sizeof(RGBQUAD), &quad, sizeof quad);
        }
    }
    return lpbi;
}

} // namespace

COXDIB::COXDIB() : m_hDIB(nullptr), m_pPalette(nullptr)
{
}

COXDIB::~COXDIB()
{
    Empty();
}

void COXDIB::Empty()
{
    if (m_hDIB == nullptr)
        return;
    ::GlobalFree(m_hDIB);
    m_hDIB = nullptr;
    delete m_pPalette;
    m_pPalette = nullptr;
}

CSize COXDIB::GetSize(LPBYTE lpbi) const
{
    if (lpbi == nullptr)
    {
        if (m_hDIB == nullptr)
            return CSize(0, 0);
        LPBYTE lpOwn = static_cast<LPBYTE>(::GlobalLock(m_hDIB));
        if (lpOwn == nullptr)
            return CSize(0, 0);
        CSize size = GetSize(lpOwn);
        ::GlobalUnlock(m_hDIB);
        return size;
    }
    if (LoadHeaderSize(lpbi) == kInfoHeaderSize)
    {
        BITMAPINFOHEADER bih = LoadInfoHeader(lpbi);
        return CSize(bih.biWidth, bih.biHeight);
    }
    BITMAPCOREHEADER bch;
    std::memcpy(&bch, lpbi, sizeof bch);
    return CSize(bch.bcWidth, bch.bcHeight);
}

WORD COXDIB::GetNumColors(LPBYTE lpbi) const
{
    WORD wBitCount;
    if (LoadHeaderSize(lpbi) == kInfoHeaderSize)
    {
        BITMAPINFOHEADER bih = LoadInfoHeader(lpbi);
        if (bih.biClrUsed != 0)
            return LOWORD(bih.biClrUsed);
        wBitCount = bih.biBitCount;
    }
    else
    {
        BITMAPCOREHEADER bch;
        std::memcpy(&bch, lpbi, sizeof bch);
        wBitCount = bch.bcBitCount;
    }
    switch (wBitCount)
    {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

WORD COXDIB::GetPaletteSize(LPBYTE lpbi) const
{
    WORD wEntrySize = LoadHeaderSize(lpbi) == kInfoHeaderSize ? sizeof(RGBQUAD) : sizeof(RGBTRIPLE);
    return static_cast<WORD>(GetNumColors(lpbi) * wEntrySize);
}

LPBYTE COXDIB::FindBits(LPBYTE lpbi) const
{
    return lpbi + LoadHeaderSize(lpbi) + GetPaletteSize(lpbi);
}

BOOL COXDIB::ReadFromPath(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException fileError;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fileError))
        return FALSE;
    if (!ReadFromFile(&file))
    {
        file.Abort();
        return FALSE;
    }
    return TRUE;
}

BOOL COXDIB::ReadFromFile(CFile* pFile)
{
    try
    {
        CArchive ar(pFile, CArchive::load, 4096);
        BOOL bResult = Read(ar);
        ar.Close();
        return bResult;
    }
    catch (CFileException* e)
    {
        e->Delete();
        Empty();
        return FALSE;
    }
}

BOOL COXDIB::Read(CArchive& ar)
{
    Empty();
    PixelSource source;
    LPBYTE lpbi = ReadHeaderBlock(ar, source);
    if (lpbi == nullptr)
        return FALSE;
    HGLOBAL hHeader = ::GlobalHandle(lpbi);
    BITMAPINFOHEADER bih = LoadInfoHeader(lpbi);
    DWORD nBitsOffset = kInfoHeaderSize + 4 * ColorCount(bih);
    DWORD nImageBytes = bih.biSizeImage;

    ::GlobalUnlock(hHeader);
    HGLOBAL hDIB = ::GlobalReAlloc(hHeader, nBitsOffset + nImageBytes, 0);
    if (hDIB == nullptr)
    {
        ::GlobalFree(hHeader);
        Empty();
        return FALSE;
    }
    m_hDIB = hDIB;
    lpbi = static_cast<LPBYTE>(::GlobalLock(m_hDIB));
    if (lpbi == nullptr)
    {
        Empty();
        return FALSE;
    }

    bool bComplete;
    try
    {
        if (source.IsPlain())
        {
            bComplete = ReadInChunks(ar, lpbi + nBitsOffset, nImageBytes) == nImageBytes;
        }
        else
        {
            // Row by row into the bottom-up stored rows.
            DWORD nRowBytes = static_cast<DWORD>(RowBytes(bih));
            std::vector<BYTE> row(source.dwRowBytes);
            std::memset(lpbi + nBitsOffset, 0, nImageBytes);
            bComplete = true;
            for (LONG y = 0; bComplete && y < bih.biHeight; ++y)
            {
                bComplete = ReadInChunks(ar, row.data(), source.dwRowBytes) == source.dwRowBytes;
                LONG nStored = source.bTopDown ? bih.biHeight - 1 - y : y;
                if (bComplete)
                    source.ConvertRow(row.data(), lpbi + nBitsOffset + size_t(nStored) * nRowBytes,
                                      bih.biWidth);
            }
        }
    }
    catch (...)
    {
        ::GlobalUnlock(m_hDIB);
        Empty();
        throw;
    }
    if (!bComplete)
    {
        FreeLockedBlock(m_hDIB);
        m_hDIB = nullptr;
        return FALSE;
    }
    if (!MakePalette(lpbi))
    {
        ::GlobalUnlock(m_hDIB);
        return FALSE;
    }
    ::GlobalUnlock(m_hDIB);
    return TRUE;
}

LPBYTE COXDIB::ReadDIBHeader(CArchive& ar)
{
    PixelSource source;
    return ReadHeaderBlock(ar, source);
}

BOOL COXDIB::MakePalette(LPBYTE lpbi)
{
    if (lpbi == nullptr)
        return FALSE;
    WORD nColors = GetNumColors(lpbi);
    if (nColors == 0)
        return TRUE;

    HGLOBAL hLogPal = ::GlobalAlloc(GHND, 8 + 4 * DWORD(nColors));
    if (hLogPal == nullptr)
        return FALSE;
    LPLOGPALETTE lpPal = static_cast<LPLOGPALETTE>(::GlobalLock(hLogPal));
    if (lpPal == nullptr)
    {
        ::GlobalFree(hLogPal);
        return FALSE;
    }
    lpPal->palVersion = 0x300;
    lpPal->palNumEntries = nColors;
    bool bWindows = LoadHeaderSize(lpbi) == kInfoHeaderSize;
    for (WORD i = 0; i < nColors; ++i)
    {
        PALETTEENTRY& entry = lpPal->palPalEntry[i];
        if (bWindows)
        {
            RGBQUAD quad;
            std::memcpy(&quad, lpbi + kInfoHeaderSize + i * sizeof(RGBQUAD), sizeof quad);
            entry.peRed = quad.rgbRed;
            entry.peGreen = quad.rgbGreen;
            entry.peBlue = quad.rgbBlue;
        }
        else
        {
            RGBTRIPLE triple;
            std::memcpy(&triple, lpbi + kCoreHeaderSize + i * sizeof(RGBTRIPLE), sizeof triple);
            entry.peRed = triple.rgbtRed;
            entry.peGreen = triple.rgbtGreen;
            entry.peBlue = triple.rgbtBlue;
        }
        entry.peFlags = 0;
    }

    // A palette made earlier by hand would otherwise be lost.
    delete m_pPalette;
    m_pPalette = new CPalette;
    BOOL bResult = m_pPalette->CreatePalette(lpPal);
    FreeLockedBlock(hLogPal);
    return bResult;
}

BOOL COXDIB::Write(CArchive& ar)
{
    if (m_hDIB == nullptr)
        return FALSE;
    LPBYTE lpbi = static_cast<LPBYTE>(::GlobalLock(m_hDIB));
    if (lpbi == nullptr)
        return FALSE;
    if (LoadHeaderSize(lpbi) != kInfoHeaderSize)
    {
        ::GlobalUnlock(m_hDIB);
        return FALSE;
    }

    BITMAPINFOHEADER bih = LoadInfoHeader(lpbi);
    DWORD nPaletteSize = GetPaletteSize(lpbi);
    DWORD nDIBSize = kInfoHeaderSize + nPaletteSize;
    if (bih.biCompression == BI_RLE8 || bih.biCompression == BI_RLE4)
    {
        nDIBSize += bih.biSizeImage;
    }
    else
    {
        DWORD nImageBytes = ImageBytes(bih);
        nDIBSize += nImageBytes;
        bih.biSizeImage = nImageBytes;
        std::memcpy(lpbi + offsetof(BITMAPINFOHEADER, biSizeImage), &bih.biSizeImage,
                    sizeof bih.biSizeImage);
    }

    BITMAPFILEHEADER bfh;
    bfh.bfType = kBitmapMagic;
    bfh.bfSize = nDIBSize + kFileHeaderSize;
    bfh.bfReserved1 = 0;
    bfh.bfReserved2 = 0;
    bfh.bfOffBits = kFileHeaderSize + kInfoHeaderSize + nPaletteSize;
    try
    {
        ar.Write(&bfh, kFileHeaderSize);
        WriteInChunks(ar, lpbi, nDIBSize);
    }
    catch (...)
    {
        ::GlobalUnlock(m_hDIB);
        throw;
    }
    ::GlobalUnlock(m_hDIB);
    return TRUE;
}

void COXDIB::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Write(ar);
    else
        Read(ar);
}

DWORD COXDIB::ReadInChunks(CArchive& ar, LPVOID lpBuf, DWORD dwCount)
{
    LPBYTE lpDest = static_cast<LPBYTE>(lpBuf);
    DWORD nDelivered = 0;
    while (nDelivered < dwCount)
    {
        UINT nChunk = std::min(dwCount - nDelivered, kChunkSize);
        UINT nGot = ar.Read(lpDest + nDelivered, nChunk);
        nDelivered += nGot;
        if (nGot < nChunk)
            break;
    }
    return nDelivered;
}

void COXDIB::WriteInChunks(CArchive& ar, LPCVOID lpBuf, DWORD dwCount)
{
    const BYTE* lpSource = static_cast<const BYTE*>(lpBuf);
    for (DWORD nDone = 0; nDone < dwCount;)
    {
        UINT nChunk = std::min(dwCount - nDone, kChunkSize);
        ar.Write(lpSource + nDone, nChunk);
        nDone += nChunk;
    }
}

int COXDIB::Paint(CDC* pDC, LPRECT lpDCRect, LPRECT lpDIBRect)
{
    if (m_hDIB == nullptr)
        return 0;
    LPBYTE lpbi = static_cast<LPBYTE>(::GlobalLock(m_hDIB));
    if (lpbi == nullptr)
        return 0;
    LPBYTE lpBits = FindBits(lpbi);
    LONG nHeight = GetSize(lpbi).cy;
    HDC hDC = pDC->m_hDC;

    HPALETTE hOldPalette = nullptr;
    if (m_pPalette != nullptr)
    {
        hOldPalette =
            ::SelectPalette(hDC, static_cast<HPALETTE>(m_pPalette->GetSafeHandle()), FALSE);
        ::RealizePalette(hDC);
    }
    ::SetStretchBltMode(hDC, COLORONCOLOR);

    int nDestX = lpDCRect->left;
    int nDestY = lpDCRect->top;
    int nDestWidth = lpDCRect->right - lpDCRect->left;
    int nDestHeight = lpDCRect->bottom - lpDCRect->top;
    int nSrcWidth = lpDIBRect->right - lpDIBRect->left;
    int nSrcHeight = lpDIBRect->bottom - lpDIBRect->top;
    const BITMAPINFO* lpbmi = reinterpret_cast<const BITMAPINFO*>(lpbi);
    int nResult;
    if (nDestWidth == nSrcWidth && nDestHeight == nSrcHeight && pDC->GetMapMode() == MM_TEXT)
    {
        // Source rows count from the bottom in a bottom-up DIB. Every scan line is handed over:
        // a count cut to 16 bits would leave the top of a taller picture undrawn.
        nResult = ::SetDIBitsToDevice(hDC, nDestX, nDestY, nDestWidth, nDestHeight, lpDIBRect->left,
                                      nHeight - lpDIBRect->top - nSrcHeight, 0, UINT(nHeight),
                                      lpBits, lpbmi, DIB_RGB_COLORS);
    }
    else
    {
        nResult = ::StretchDIBits(hDC, nDestX, nDestY, nDestWidth, nDestHeight, lpDIBRect->left,
                                  lpDIBRect->top, nSrcWidth, nSrcHeight, lpBits, lpbmi,
                                  DIB_RGB_COLORS, SRCCOPY);
    }
    ::GlobalUnlock(m_hDIB);

    if (hOldPalette != nullptr)
        ::SelectPalette(hDC, hOldPalette, TRUE);
    return nResult;
}
