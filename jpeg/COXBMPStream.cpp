// BMP writer side of COXBMPStream. Rows arrive top-down but a BMP stores them bottom-up, so the
// whole image waits in a libjpeg virtual array, in file layout, until FinishOutput writes it.
// The decoder writes each row straight into the array, in the file's byte order: a row copied
// from a buffer of its own would cost as much again as its decoding at large sizes.
#include "jpeg/COXBMPStream.h"

#include "jpeg/BMPStreamErrors.h"
#include "platform/afx/CMemFile.h"

#include <cstdint>
#include <cstring>

#ifndef JCS_EXTENSIONS
#error "the writer needs the JPEG library to decode into blue-green-red order"
#endif

namespace
{
const int kFileHeaderSize = 14;
const int kInfoHeaderSize = 40;
const int kColorTableEntries = 256;

static_assert(kFileHeaderSize + kInfoHeaderSize + 4 * kColorTableEntries + OXBMP_MAX_PIXEL_BYTES <=
                  0xFFFFFFFFULL,
              "the 32-bit file size field must hold every image the writer takes");

void PutWord(BYTE* p, unsigned nValue)
{
    p[0] = static_cast<BYTE>(nValue & 0xFF);
    p[1] = static_cast<BYTE>((nValue >> 8) & 0xFF);
}

void PutDWord(BYTE* p, DWORD nValue)
{
    PutWord(p, nValue & 0xFFFF);
    PutWord(p + 2, (nValue >> 16) & 0xFFFF);
}

bool IsEightBit(j_decompress_ptr cinfo)
{
    return cinfo->out_color_space != JCS_EXT_BGR;
}

DWORD DataOffset(j_decompress_ptr cinfo)
{
    return kFileHeaderSize + kInfoHeaderSize + (IsEightBit(cinfo) ? 4 * kColorTableEntries : 0);
}
} // namespace

COXBMPStream::COXBMPStream(CFile* pFile)
    : COXImageStream(pFile), m_pWholeImage(nullptr), m_nRowWidth(0), m_pCompressInfo(nullptr),
      m_colorMap(nullptr), m_nSourceRow(0), m_nBitsPerPixel(0), m_pfnGetRow(nullptr),
      m_nDataWidth(0), m_nPadBytes(0), m_nNextRow(0)
{
}

COXBMPStream::~COXBMPStream() = default;

BOOL COXBMPStream::InitOutput(j_decompress_ptr cinfo, int /*nUnused*/)
{
    // Grey levels and colour indexes are stored as they come; full colour in the file's order.
    // (A quantized image stays RGB: its colour map is written red last, whatever the order.)
    if (cinfo->out_color_space == JCS_RGB && !cinfo->quantize_colors)
        cinfo->out_color_space = JCS_EXT_BGR;
    else if (cinfo->out_color_space != JCS_GRAYSCALE && cinfo->out_color_space != JCS_RGB)
        RaiseBMPError(reinterpret_cast<j_common_ptr>(cinfo), OXBMP_BAD_COLORSPACE);

    jpeg_calc_output_dimensions(cinfo);

    // In 64 bits: the claimed size is anything a header can state.
    const unsigned long long nDataWidth =
        static_cast<unsigned long long>(cinfo->output_width) * cinfo->output_components;
    const unsigned long long nRowWidth = (nDataWidth + 3) & ~3ULL;
    if (cinfo->output_width == 0 || cinfo->output_height == 0)
        RaiseBMPError(reinterpret_cast<j_common_ptr>(cinfo), OXBMP_BAD_DIMENSIONS);
    if (nRowWidth * cinfo->output_height > OXBMP_MAX_PIXEL_BYTES)
    {
        cinfo->err->msg_parm.i[0] = static_cast<int>(cinfo->output_width);
        cinfo->err->msg_parm.i[1] = static_cast<int>(cinfo->output_height);
        RaiseBMPError(reinterpret_cast<j_common_ptr>(cinfo), OXBMP_TOO_LARGE);
    }

    m_nDataWidth = static_cast<JDIMENSION>(nDataWidth);
    m_nRowWidth = static_cast<JDIMENSION>(nRowWidth);
    m_nPadBytes = static_cast<int>(m_nRowWidth - m_nDataWidth);

    // Requested before decompression starts: the library realizes virtual arrays then.
    m_pWholeImage =
        cinfo->mem->request_virt_sarray(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, FALSE,
                                        m_nRowWidth, cinfo->output_height, 1);
    m_nNextRow = 0;
    m_nBufferHeight = 1;
    return TRUE;
}

BOOL COXBMPStream::StartOutput(j_decompress_ptr cinfo)
{
    // The array exists from here on: decompression has started.
    m_buffer = cinfo->mem->access_virt_sarray(reinterpret_cast<j_common_ptr>(cinfo), m_pWholeImage,
                                              0, 1, TRUE);
    return TRUE;
}

BOOL COXBMPStream::PutPixelRows(j_decompress_ptr cinfo, JDIMENSION nRows)
{
    if (nRows == 0)
        return TRUE;
    std::memset(m_buffer[0] + m_nDataWidth, 0, static_cast<size_t>(m_nPadBytes));
    // The decoder reads m_buffer before every call: the next row is where it writes next.
    if (++m_nNextRow < cinfo->output_height)
        m_buffer = cinfo->mem->access_virt_sarray(reinterpret_cast<j_common_ptr>(cinfo),
                                                  m_pWholeImage, m_nNextRow, 1, TRUE);
    return TRUE;
}

BOOL COXBMPStream::FinishOutput(j_decompress_ptr cinfo)
{
    // A memory file takes the whole image at once: grown row by row, it would copy what it
    // holds again at every step.
    if (m_pFile != nullptr && m_pFile->IsKindOf(RUNTIME_CLASS(CMemFile)))
    {
        CMemFile* pMemFile = static_cast<CMemFile*>(m_pFile);
        const uint64_t nEnd = uint64_t(pMemFile->GetPosition()) + DataOffset(cinfo) +
                              uint64_t(m_nRowWidth) * cinfo->output_height;
        if (nEnd <= 0xFFFFFFFFu)
            pMemFile->Reserve(static_cast<DWORD>(nEnd));
    }
    WriteHeader(cinfo);
    if (IsEightBit(cinfo))
        WriteColorTable(cinfo);

    bool bWriteFailed = false;
    try
    {
        for (JDIMENSION nRow = cinfo->output_height; nRow-- > 0;)
        {
            JSAMPARRAY row = cinfo->mem->access_virt_sarray(reinterpret_cast<j_common_ptr>(cinfo),
                                                            m_pWholeImage, nRow, 1, FALSE);
            m_pFile->Write(row[0], m_nRowWidth);
        }
    }
    catch (CFileException* e)
    {
        e->Delete();
        bWriteFailed = true;
    }
    // A half-written image must not pass for a picture: fail as a failed header write does.
    if (bWriteFailed)
        RaiseBMPError(reinterpret_cast<j_common_ptr>(cinfo), JERR_FILE_WRITE);
    return TRUE;
}

void COXBMPStream::WriteHeader(j_decompress_ptr cinfo)
{
    const bool bEightBit = IsEightBit(cinfo);
    const DWORD nColors = bEightBit ? kColorTableEntries : 0;
    const DWORD nDataOffset = DataOffset(cinfo);
    const DWORD nFileSize = nDataOffset + m_nRowWidth * cinfo->output_height;

    BYTE fileHeader[kFileHeaderSize] = {};
    BYTE infoHeader[kInfoHeaderSize] = {};
    fileHeader[0] = 'B';
    fileHeader[1] = 'M';
    PutDWord(fileHeader + 2, nFileSize);
    PutDWord(fileHeader + 10, nDataOffset);

    PutDWord(infoHeader + 0, kInfoHeaderSize);
    PutDWord(infoHeader + 4, cinfo->output_width);
    PutDWord(infoHeader + 8, cinfo->output_height);
    PutWord(infoHeader + 12, 1);
    PutWord(infoHeader + 14, bEightBit ? 8 : 24);
    if (cinfo->density_unit == 2)
    {
        // Dots per centimetre to pixels per metre; dots per inch are not converted.
        PutDWord(infoHeader + 24, cinfo->X_density * 100u);
        PutDWord(infoHeader + 28, cinfo->Y_density * 100u);
    }
    PutDWord(infoHeader + 32, nColors);

    if (!WriteBytes(fileHeader, kFileHeaderSize) || !WriteBytes(infoHeader, kInfoHeaderSize))
        RaiseBMPError(reinterpret_cast<j_common_ptr>(cinfo), JERR_FILE_WRITE);
}

void COXBMPStream::WriteColorTable(j_decompress_ptr cinfo)
{
    // Write failures here are caught by the pixel rows that follow.
    int nEntries = 0;
    auto putEntry = [this, &nEntries](JSAMPLE b, JSAMPLE g, JSAMPLE r)
    {
        const BYTE entry[4] = {b, g, r, 0};
        for (BYTE byte : entry)
            WriteBytes(&byte, 1);
        nEntries++;
    };

    if (cinfo->colormap != nullptr)
    {
        for (int i = 0; i < cinfo->actual_number_of_colors; ++i)
        {
            if (cinfo->out_color_components == 3)
                putEntry(cinfo->colormap[2][i], cinfo->colormap[1][i], cinfo->colormap[0][i]);
            else
                putEntry(cinfo->colormap[0][i], cinfo->colormap[0][i], cinfo->colormap[0][i]);
        }
    }
    else
    {
        for (int i = 0; i < kColorTableEntries; ++i)
            putEntry(static_cast<JSAMPLE>(i), static_cast<JSAMPLE>(i), static_cast<JSAMPLE>(i));
    }

    if (nEntries > kColorTableEntries)
    {
        cinfo->err->msg_parm.i[0] = nEntries;
        RaiseBMPError(reinterpret_cast<j_common_ptr>(cinfo), OXBMP_TOO_MANY_COLORS);
    }
    while (nEntries < kColorTableEntries)
        putEntry(0, 0, 0);
}
