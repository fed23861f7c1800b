// BMP reader side of COXBMPStream: uncompressed 8- and 24-bit files as RGB rows for a
// compressor. Files store the bottom row first, so the whole pixel array is read at the first
// row fetch and handed out from the last file row down.
#include "jpeg/COXBMPStream.h"

#include "jpeg/BMPStreamErrors.h"

#include <cstring>

namespace
{
// The fixed file header: the signature is in its first two bytes and the pixel-data offset is at
// byte 10, as StartInput reads them.
const int kFileHeaderSize = 14;
// The largest info header accepted; the header buffer is sized by it, so the checked header size
// can never overrun it.
const int kMaxInfoHeaderSize = 64;
const int kMaxColors = 256;

// Little-endian 16-bit read: bytes {0x34, 0x12} give 0x1234.
unsigned GetWord(const BYTE* p)
{
    return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8);
}

DWORD GetDWord(const BYTE* p)
{
    return static_cast<DWORD>(GetWord(p)) | (static_cast<DWORD>(GetWord(p + 2)) << 16);
}

// Reinterprets the unsigned 32-bit value as signed, so 0xFFFFFFFF reads as -1; that is how a
// negative (top-down) height reaches the dimension check.
LONG GetLong(const BYTE* p)
{
    return static_cast<LONG>(GetDWord(p));
}

j_common_ptr Common(j_compress_ptr cinfo)
{
    return reinterpret_cast<j_common_ptr>(cinfo);
}
} // namespace

// Stores the compressor for ReadByte and ReadColorMap, which take no cinfo. It must run before
// StartInput, whose colour-table and gap reads raise their errors through it.
BOOL COXBMPStream::InitInput(j_compress_ptr cinfo)
{
    m_pCompressInfo = cinfo;
    return TRUE;
}

BOOL COXBMPStream::FinishInput(j_compress_ptr /*cinfo*/)
{
    return TRUE;
}

// Dispatches through m_pfnGetRow: PreloadImage on the first call, then the converter for the
// file's depth. Each call leaves one RGB row in m_buffer and returns 1.
JDIMENSION COXBMPStream::GetPixelRows(j_compress_ptr cinfo)
{
    return (this->*m_pfnGetRow)(cinfo);
}

int COXBMPStream::ReadByte()
{
    BYTE byte = 0;
    // ReadBytes returns 0 both at end of file and after a swallowed file exception, and both are
    // reported as input EOF.
    if (ReadBytes(&byte, 1) == 0)
        RaiseBMPError(Common(m_pCompressInfo), JERR_INPUT_EOF);
    return byte;
}

BOOL COXBMPStream::StartInput(j_compress_ptr cinfo)
{
    BYTE fileHeader[kFileHeaderSize];
    if (ReadBytes(fileHeader, kFileHeaderSize) != kFileHeaderSize)
        RaiseBMPError(Common(cinfo), JERR_INPUT_EOF);
    if (GetWord(fileHeader) != 0x4D42)
        RaiseBMPError(Common(cinfo), OXBMP_NOT_BMP);
    // Counted from the start of the file; nGap later checks it against the headers and the colour
    // table.
    const LONG nDataOffset = GetLong(fileHeader + 10);

    // The first 4 bytes give the header's own size, and that size picks the layout read below.
    BYTE infoHeader[kMaxInfoHeaderSize] = {};
    if (ReadBytes(infoHeader, 4) != 4)
        RaiseBMPError(Common(cinfo), JERR_INPUT_EOF);
    const LONG nHeaderSize = GetLong(infoHeader);
    if (nHeaderSize < 12 || nHeaderSize > kMaxInfoHeaderSize)
        RaiseBMPError(Common(cinfo), OXBMP_BAD_HEADER);
    // After the range check this is 8 to 60 bytes, which fits behind the 4 already read.
    const UINT nRest = static_cast<UINT>(nHeaderSize) - 4;
    if (ReadBytes(infoHeader + 4, nRest) != nRest)
        RaiseBMPError(Common(cinfo), JERR_INPUT_EOF);

    long long nWidth = 0;
    long long nHeight = 0;
    int nEntrySize = 0;
    LONG nColorsUsed = 0;
    // OS/2 core header: unsigned 16-bit sizes, so no negative height. There is no colours-used
    // field, so nColorsUsed stays 0 and a full 256-entry table of 3-byte entries is read.
    if (nHeaderSize == 12)
    {
        nWidth = GetWord(infoHeader + 4);
        nHeight = GetWord(infoHeader + 6);
        const unsigned nPlanes = GetWord(infoHeader + 8);
        m_nBitsPerPixel = static_cast<int>(GetWord(infoHeader + 10));
        if (m_nBitsPerPixel == 8)
        {
            nEntrySize = 3;
            TRACEMS2(cinfo, 1, OXBMP_TRACE_OS2_8, static_cast<int>(nWidth),
                     static_cast<int>(nHeight));
        }
        else if (m_nBitsPerPixel == 24)
        {
            TRACEMS2(cinfo, 1, OXBMP_TRACE_OS2_24, static_cast<int>(nWidth),
                     static_cast<int>(nHeight));
        }
        else
        {
            RaiseBMPError(Common(cinfo), OXBMP_BAD_DEPTH);
        }
        if (nPlanes != 1)
            RaiseBMPError(Common(cinfo), OXBMP_BAD_PLANES);
    }
    else if (nHeaderSize == 40 || nHeaderSize == 64)
    {
        nWidth = GetLong(infoHeader + 4);
        nHeight = GetLong(infoHeader + 8);
        const unsigned nPlanes = GetWord(infoHeader + 12);
        m_nBitsPerPixel = static_cast<int>(GetWord(infoHeader + 14));
        const DWORD nCompression = GetDWord(infoHeader + 16);
        const LONG nXPelsPerMeter = GetLong(infoHeader + 24);
        const LONG nYPelsPerMeter = GetLong(infoHeader + 28);
        nColorsUsed = GetLong(infoHeader + 32);
        if (m_nBitsPerPixel == 8)
        {
            nEntrySize = 4;
            TRACEMS2(cinfo, 1, OXBMP_TRACE_8, static_cast<int>(nWidth), static_cast<int>(nHeight));
        }
        else if (m_nBitsPerPixel == 24)
        {
            TRACEMS2(cinfo, 1, OXBMP_TRACE_24, static_cast<int>(nWidth), static_cast<int>(nHeight));
        }
        else
        {
            RaiseBMPError(Common(cinfo), OXBMP_BAD_DEPTH);
        }
        if (nPlanes != 1)
            RaiseBMPError(Common(cinfo), OXBMP_BAD_PLANES);
        if (nCompression != 0)
            RaiseBMPError(Common(cinfo), OXBMP_COMPRESSED);
        // Density is kept only when both values are positive. Pixels per metre divided by 100
        // gives dots per centimetre (unit 2): 2835 becomes 28.
        if (nXPelsPerMeter > 0 && nYPelsPerMeter > 0)
        {
            cinfo->density_unit = 2;
            cinfo->X_density = static_cast<UINT16>(nXPelsPerMeter / 100);
            cinfo->Y_density = static_cast<UINT16>(nYPelsPerMeter / 100);
        }
    }
    else
    {
        RaiseBMPError(Common(cinfo), OXBMP_BAD_HEADER);
    }

    // Zero, negative (top-down) and oversized images are refused before anything is allocated;
    // the compressor could not take more than JPEG_MAX_DIMENSION either.
    if (nWidth <= 0 || nHeight <= 0 || nWidth > JPEG_MAX_DIMENSION || nHeight > JPEG_MAX_DIMENSION)
        RaiseBMPError(Common(cinfo), OXBMP_BAD_DIMENSIONS);
    const JDIMENSION nImageWidth = static_cast<JDIMENSION>(nWidth);
    const JDIMENSION nImageHeight = static_cast<JDIMENSION>(nHeight);

    // Bytes between the info header and the pixel data. An offset of 54 with a 40-byte header
    // gives 0. For 8-bit files the table is subtracted too: 1078 - 40 - 14 - 256 * 4 = 0.
    long long nGap = static_cast<long long>(nDataOffset) - nHeaderSize - kFileHeaderSize;

    if (m_nBitsPerPixel == 8)
    {
        int nEntries = kMaxColors;
        if (nColorsUsed > kMaxColors)
            RaiseBMPError(Common(cinfo), OXBMP_BAD_COLORMAP);
        // A count of zero or below keeps the full 256 entries.
        if (nColorsUsed > 0)
            nEntries = static_cast<int>(nColorsUsed);
        // Always 256 entries, black past the file's table: every pixel byte indexes inside it.
        m_colorMap = cinfo->mem->alloc_sarray(Common(cinfo), JPOOL_IMAGE, kMaxColors, 3);
        for (int c = 0; c < 3; ++c)
            std::memset(m_colorMap[c], 0, kMaxColors);
        ReadColorMap(nEntries, nEntrySize);
        nGap -= static_cast<long long>(nEntries) * nEntrySize;
    }

    // A negative gap means the stated offset lies inside the headers or the colour table. A
    // positive gap is skipped one byte at a time.
    if (nGap < 0)
        RaiseBMPError(Common(cinfo), OXBMP_BAD_HEADER);
    while (nGap-- > 0)
        ReadByte();

    // File rows are padded to a multiple of 4 bytes: width 5 at 24-bit gives 15 data bytes and a
    // 16-byte row.
    const JDIMENSION nDataWidth = m_nBitsPerPixel == 24 ? nImageWidth * 3 : nImageWidth;
    m_nRowWidth = (nDataWidth + 3) & ~static_cast<JDIMENSION>(3);

    // Rows the file cannot hold would fail at the first row anyway; refusing them here keeps a
    // few header bytes from making the library reserve gigabytes for the whole-image array.
    const DWORD nLength = m_pFile != nullptr ? m_pFile->GetLength() : 0;
    const DWORD nPosition = m_pFile != nullptr ? m_pFile->GetPosition() : 0;
    // Bytes after the current position. The product is taken in 64 bits so it cannot wrap: 16-byte
    // rows and height 1000 need 16000 bytes left.
    const unsigned long long nLeft = nLength > nPosition ? nLength - nPosition : 0;
    if (static_cast<unsigned long long>(m_nRowWidth) * nImageHeight > nLeft)
        RaiseBMPError(Common(cinfo), JERR_INPUT_EOF);

    // One padded file row per image row, not pre-zeroed; PreloadImage fills every row before any
    // is read.
    m_pWholeImage = cinfo->mem->request_virt_sarray(Common(cinfo), JPOOL_IMAGE, FALSE, m_nRowWidth,
                                                    nImageHeight, 1);
    // The rows come bottom first, so the first fetch must load the whole pixel array.
    m_pfnGetRow = &COXBMPStream::PreloadImage;

    // One RGB row of width times 3 samples, read by the compressor after each GetPixelRows.
    m_buffer = cinfo->mem->alloc_sarray(Common(cinfo), JPOOL_IMAGE, nImageWidth * 3, 1);
    m_nBufferHeight = 1;

    cinfo->in_color_space = JCS_RGB;
    cinfo->input_components = 3;
    cinfo->data_precision = 8;
    cinfo->image_width = nImageWidth;
    cinfo->image_height = nImageHeight;
    return TRUE;
}

// Each file entry is blue, green, red (plus a pad byte for 4-byte entries). It is stored into rows
// 2, 1, 0, so row 0 holds red; entries past nEntries stay black.
void COXBMPStream::ReadColorMap(int nEntries, int nEntrySize)
{
    if (nEntrySize != 3 && nEntrySize != 4)
        RaiseBMPError(Common(m_pCompressInfo), OXBMP_BAD_COLORMAP);
    for (int i = 0; i < nEntries; ++i)
    {
        m_colorMap[2][i] = static_cast<JSAMPLE>(ReadByte());
        m_colorMap[1][i] = static_cast<JSAMPLE>(ReadByte());
        m_colorMap[0][i] = static_cast<JSAMPLE>(ReadByte());
        if (nEntrySize == 4)
            ReadByte();
    }
}

// Reads with m_pFile->Read directly rather than ReadBytes, so file exceptions are caught here and
// turned into input EOF.
JDIMENSION COXBMPStream::PreloadImage(j_compress_ptr cinfo)
{
    // Without a file the loop never runs, and input EOF is raised below.
    bool bReadFailed = m_pFile == nullptr;
    try
    {
        for (JDIMENSION nRow = 0; !bReadFailed && nRow < cinfo->image_height; ++nRow)
        {
            JSAMPARRAY row =
                cinfo->mem->access_virt_sarray(Common(cinfo), m_pWholeImage, nRow, 1, TRUE);
            if (m_pFile->Read(row[0], m_nRowWidth) != m_nRowWidth)
                RaiseBMPError(Common(cinfo), JERR_INPUT_EOF);
        }
    }
    catch (CFileException* e)
    {
        e->Delete();
        bReadFailed = true;
    }
    // Raised outside the handler, once the file exception is gone.
    if (bReadFailed)
        RaiseBMPError(Common(m_pCompressInfo), JERR_INPUT_EOF);

    if (m_nBitsPerPixel == 8)
        m_pfnGetRow = &COXBMPStream::Get8BitRow;
    else if (m_nBitsPerPixel == 24)
        m_pfnGetRow = &COXBMPStream::Get24BitRow;
    else
        RaiseBMPError(Common(cinfo), OXBMP_BAD_DEPTH);

    // The converters decrement before access, so the first row handed out is file row height - 1
    // (the top of the picture) and the last is row 0.
    m_nSourceRow = cinfo->image_height;
    return (this->*m_pfnGetRow)(cinfo);
}

JDIMENSION COXBMPStream::Get8BitRow(j_compress_ptr cinfo)
{
    m_nSourceRow--;
    JSAMPARRAY row =
        cinfo->mem->access_virt_sarray(Common(cinfo), m_pWholeImage, m_nSourceRow, 1, FALSE);
    const JSAMPLE* pIn = row[0];
    JSAMPLE* pOut = m_buffer[0];
    for (JDIMENSION x = 0; x < cinfo->image_width; ++x, pOut += 3)
    {
        // A byte from 0 to 255, always inside the 256-entry map.
        const int t = pIn[x];
        pOut[0] = m_colorMap[0][t];
        pOut[1] = m_colorMap[1][t];
        pOut[2] = m_colorMap[2][t];
    }
    return 1;
}

JDIMENSION COXBMPStream::Get24BitRow(j_compress_ptr cinfo)
{
    m_nSourceRow--;
    JSAMPARRAY row =
        cinfo->mem->access_virt_sarray(Common(cinfo), m_pWholeImage, m_nSourceRow, 1, FALSE);
    const JSAMPLE* pIn = row[0];
    JSAMPLE* pOut = m_buffer[0];
    for (JDIMENSION x = 0; x < cinfo->image_width; ++x, pIn += 3, pOut += 3)
    {
        // The file stores blue, green, red. The loop stops at the image width, so padding bytes
        // are never copied.
        pOut[0] = pIn[2];
        pOut[1] = pIn[1];
        pOut[2] = pIn[0];
    }
    return 1;
}
