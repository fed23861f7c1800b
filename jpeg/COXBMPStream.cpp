// BMP writer side of COXBMPStream. Rows arrive top-down but a BMP stores them bottom-up, so the
// whole image waits in a libjpeg virtual array, in file layout, until FinishOutput writes it.
#include "jpeg/COXBMPStream.h"

#include "jpeg/BMPStreamErrors.h"
#include "platform/afx/CMemFile.h"

#include <cstdint>
#include <cstring>

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <tmmintrin.h>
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
    return !(cinfo->out_color_space == JCS_RGB && !cinfo->quantize_colors);
}

DWORD DataOffset(j_decompress_ptr cinfo)
{
    return kFileHeaderSize + kInfoHeaderSize + (IsEightBit(cinfo) ? 4 * kColorTableEntries : 0);
}
} // namespace

COXBMPStream::COXBMPStream(CFile* pFile)
    : COXImageStream(pFile), m_pWholeImage(nullptr), m_nRowWidth(0), m_pCompressInfo(nullptr),
      m_colorMap(nullptr), m_nSourceRow(0), m_nBitsPerPixel(0), m_pfnGetRow(nullptr),
      m_nDataWidth(0), m_nPadBytes(0), m_nNextRow(0), m_pfnPutRows(nullptr)
{
}

COXBMPStream::~COXBMPStream() = default;

BOOL COXBMPStream::InitOutput(j_decompress_ptr cinfo, int /*nUnused*/)
{
    if (cinfo->out_color_space == JCS_GRAYSCALE)
        m_pfnPutRows = &COXBMPStream::PutGrayRows;
    else if (cinfo->out_color_space == JCS_RGB)
        m_pfnPutRows =
            cinfo->quantize_colors ? &COXBMPStream::PutGrayRows : &COXBMPStream::PutRGBRows;
    else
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
    m_buffer = cinfo->mem->alloc_sarray(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                        m_nRowWidth, 1);
    m_nBufferHeight = 1;
    return TRUE;
}

BOOL COXBMPStream::StartOutput(j_decompress_ptr /*cinfo*/)
{
    return TRUE;
}

BOOL COXBMPStream::PutPixelRows(j_decompress_ptr cinfo, JDIMENSION nRows)
{
    (this->*m_pfnPutRows)(cinfo, nRows);
    return TRUE;
}

void COXBMPStream::PutGrayRows(j_decompress_ptr cinfo, JDIMENSION /*nRows*/)
{
    JSAMPARRAY row = cinfo->mem->access_virt_sarray(reinterpret_cast<j_common_ptr>(cinfo),
                                                    m_pWholeImage, m_nNextRow, 1, TRUE);
    m_nNextRow++;
    std::memcpy(row[0], m_buffer[0], cinfo->output_width);
    std::memset(row[0] + m_nDataWidth, 0, static_cast<size_t>(m_nPadBytes));
}

namespace
{
// The row store is the writer's hottest loop. Byte by byte it is bound by its three stores a
// pixel; where the processor can shuffle 16 bytes at once, five pixels take one store.
void StoreAsBGRBytes(const JSAMPLE* __restrict pIn, JSAMPLE* __restrict pOut, size_t nPixels)
{
    for (size_t i = 0; i < 3 * nPixels; i += 3)
    {
        pOut[i] = pIn[i + 2];
        pOut[i + 1] = pIn[i + 1];
        pOut[i + 2] = pIn[i];
    }
}

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define QUARN_SHUFFLED_BGR 1

// Returns how many pixels it stored: never the last one, so that each 16-byte load and store
// stays inside the row, and the byte past five pixels is rewritten by the pixels after it.
__attribute__((target("ssse3"))) size_t StoreAsBGRShuffled(const JSAMPLE* pIn, JSAMPLE* pOut,
                                                           size_t nPixels)
{
    const __m128i swap = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    size_t i = 0;
    for (; i + 6 <= nPixels; i += 5)
    {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pIn + 3 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pOut + 3 * i), _mm_shuffle_epi8(pixels, swap));
    }
    return i;
}

bool CanShuffleBytes()
{
    static const bool s_bSSSE3 = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return s_bSSSE3;
}
#endif

void StoreAsBGR(const JSAMPLE* pIn, JSAMPLE* pOut, size_t nPixels)
{
    size_t nDone = 0;
#ifdef QUARN_SHUFFLED_BGR
    if (CanShuffleBytes())
        nDone = StoreAsBGRShuffled(pIn, pOut, nPixels);
#endif
    StoreAsBGRBytes(pIn + 3 * nDone, pOut + 3 * nDone, nPixels - nDone);
}
} // namespace

void COXBMPStream::PutRGBRows(j_decompress_ptr cinfo, JDIMENSION /*nRows*/)
{
    JSAMPARRAY row = cinfo->mem->access_virt_sarray(reinterpret_cast<j_common_ptr>(cinfo),
                                                    m_pWholeImage, m_nNextRow, 1, TRUE);
    m_nNextRow++;
    StoreAsBGR(m_buffer[0], row[0], cinfo->output_width);
    std::memset(row[0] + m_nDataWidth, 0, static_cast<size_t>(m_nPadBytes));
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
