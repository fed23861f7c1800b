// COXDIB: BMP file images in and out of a packed DIB, its palette, and painting.
// Outside headers are checked and normalised once in ReadDIBHeader; everything after it
// trusts the canonical 40-byte form that it stores.

#include "image/COXDIB.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

IMPLEMENT_SERIAL(COXDIB, CObject, 1)

namespace
{

const WORD kBitmapMagic = 0x4D42; // "BM"
const DWORD kFileHeaderSize = sizeof(BITMAPFILEHEADER);
const DWORD kInfoHeaderSize = sizeof(BITMAPINFOHEADER);
const DWORD kCoreHeaderSize = sizeof(BITMAPCOREHEADER);
const DWORD kChunkSize = 16384;
// GetPaletteSize reports bytes in 16 bits: larger tables would misplace the bits.
const DWORD kMaxColors = 0xFFFF / sizeof(RGBQUAD);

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
    bool Skip(UINT nCount)
    {
        BYTE scratch[128];
        while (m_bOk && nCount > 0)
        {
            UINT n = std::min<UINT>(nCount, sizeof scratch);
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

// Image-size rule, widened so that overflow can be seen.
uint64_t RowBytes(const BITMAPINFOHEADER& bih)
{
    return (uint64_t(bih.biBitCount) * uint32_t(bih.biWidth) + 31) / 32 * 4;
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

// Fills in the computed fields; false for what the reader does not take: top-down rows, bit
// fields, RLE at the wrong depth, colour tables or sizes the 32-bit layout cannot hold, and
// bits shorter than the rows they must cover.
bool NormaliseInfoHeader(BITMAPINFOHEADER& bih)
{
    if (bih.biWidth <= 0 || bih.biHeight <= 0 || !IsSupportedBitCount(bih.biBitCount))
        return false;
    switch (bih.biCompression)
    {
        case BI_RGB:
            break;
        case BI_RLE8:
            if (bih.biBitCount != 8)
                return false;
            break;
        case BI_RLE4:
            if (bih.biBitCount != 4)
                return false;
            break;
        default:
            return false;
    }
    if (bih.biClrUsed > (bih.biBitCount <= 8 ? 256 : kMaxColors))
        return false;
    uint64_t nImageBytes = RowBytes(bih) * uint32_t(bih.biHeight);
    if (nImageBytes > UINT32_MAX)
        return false;
    if (bih.biSizeImage == 0)
        bih.biSizeImage = static_cast<DWORD>(nImageBytes);
    else if (bih.biCompression == BI_RGB && bih.biSizeImage < nImageBytes)
        return false;
    if (bih.biClrUsed == 0 && bih.biBitCount <= 8)
        bih.biClrUsed = DWORD(1) << bih.biBitCount;
    uint64_t nTotal = uint64_t(kInfoHeaderSize) + 4 * uint64_t(ColorCount(bih)) + bih.biSizeImage;
    return nTotal <= UINT32_MAX;
}

void FreeLockedBlock(HGLOBAL hBlock)
{
    ::GlobalUnlock(hBlock);
    ::GlobalFree(hBlock);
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
    LPBYTE lpbi = ReadDIBHeader(ar);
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

    DWORD nRead;
    try
    {
        nRead = ReadInChunks(ar, lpbi + nBitsOffset, nImageBytes);
    }
    catch (...)
    {
        ::GlobalUnlock(m_hDIB);
        Empty();
        throw;
    }
    if (nRead != nImageBytes)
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
    BoundedReader reader(ar);
    BITMAPFILEHEADER bfh;
    if (!reader.Read(&bfh, kFileHeaderSize) || bfh.bfType != kBitmapMagic)
        return nullptr;

    // Sized for the 40-byte header; a 12-byte one fills its start.
    BYTE header[kInfoHeaderSize] = {};
    DWORD dwHeaderSize;
    if (!reader.Read(header, sizeof dwHeaderSize))
        return nullptr;
    std::memcpy(&dwHeaderSize, header, sizeof dwHeaderSize);
    BITMAPINFOHEADER bih;
    std::memset(&bih, 0, sizeof bih);
    bool bCore = dwHeaderSize == kCoreHeaderSize;
    if (bCore)
    {
        if (!reader.Read(header + sizeof dwHeaderSize, kCoreHeaderSize - sizeof dwHeaderSize))
            return nullptr;
        BITMAPCOREHEADER bch;
        std::memcpy(&bch, header, sizeof bch);
        bih.biWidth = bch.bcWidth;
        bih.biHeight = bch.bcHeight;
        bih.biPlanes = bch.bcPlanes;
        bih.biBitCount = bch.bcBitCount;
    }
    else if (dwHeaderSize == kInfoHeaderSize || dwHeaderSize == 108 || dwHeaderSize == 124)
    {
        // The later headers begin with the 40-byte one; their colour masks and colour-space
        // data mean nothing without bit fields, which are refused.
        if (!reader.Read(header + sizeof dwHeaderSize, kInfoHeaderSize - sizeof dwHeaderSize) ||
            !reader.Skip(dwHeaderSize - kInfoHeaderSize))
            return nullptr;
        std::memcpy(&bih, header, sizeof bih);
    }
    else
    {
        return nullptr;
    }
    bih.biSize = kInfoHeaderSize;
    if (!NormaliseInfoHeader(bih))
        return nullptr;
    // Refuse bits that cannot be in the file before reserving memory for them.
    CFile* pFile = ar.GetFile();
    if (pFile != nullptr && bih.biSizeImage > pFile->GetLength())
        return nullptr;

    DWORD nColors = ColorCount(bih);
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
    if (nColors == 0)
        return lpbi;

    LPBYTE lpColors = lpbi + kInfoHeaderSize;
    bool bRead;
    try
    {
        bRead = reader.Read(lpColors, nColors * (bCore ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD)));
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
    if (bCore)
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
