// The BMP image stream. Writer: decoded rows kept in a libjpeg virtual array, then one complete
// Windows BMP file (24-bit, or 8-bit with a 256-entry colour table) written bottom row first;
// at most OXBMP_MAX_PIXEL_BYTES of pixel data.
// Reader: uncompressed 8- and 24-bit BMP files (12-, 40- and 64-byte headers) handed to a
// compressor as RGB rows, top row first. No RLE, no bit fields, no top-down files.
#pragma once

#include "jpeg/COXImageStream.h"

// The stream's own message codes; the library has no text for them, so they read
// "Bogus message code %d".
enum
{
    OXBMP_BAD_COLORMAP = 1001,    // colour table longer than 256 entries, or bad entry size
    OXBMP_BAD_DEPTH = 1002,       // bits per pixel neither 8 nor 24
    OXBMP_BAD_HEADER = 1003,      // header size, or pixel data starting inside the headers
    OXBMP_BAD_PLANES = 1004,      // planes not 1
    OXBMP_BAD_COLORSPACE = 1005,  // decoded colour space neither grayscale nor RGB
    OXBMP_COMPRESSED = 1006,      // compressed pixel data
    OXBMP_NOT_BMP = 1007,         // no "BM" signature
    OXBMP_TRACE_24 = 1008,        // trace: 24-bit, Windows header
    OXBMP_TRACE_8 = 1009,         // trace: 8-bit, Windows header
    OXBMP_TRACE_OS2_24 = 1010,    // trace: 24-bit, OS/2 core header
    OXBMP_TRACE_OS2_8 = 1011,     // trace: 8-bit, OS/2 core header
    OXBMP_TOO_MANY_COLORS = 1039, // quantizer map longer than 256 entries
    // Ours, refused before any array is requested: width or height 0, negative or beyond what
    // the rows of the file or the compressor can hold.
    OXBMP_BAD_DIMENSIONS = 1100,
    // Ours: pixel data past OXBMP_MAX_PIXEL_BYTES. The one code with a text, as the user sees
    // it: "Image trop grande : %d x %d pixels", output width and height.
    OXBMP_TOO_LARGE = 1101
};

// Most pixel data (rows times padded row bytes) the writer takes. A few hundred bytes of JPEG
// can claim gigapixels and the library makes up the rows the file lacks, so the claim alone
// decides. The launcher's pictures are 800 x 600 (1.4 MB) and a 40-megapixel photograph still
// passes. At the cap, a progressive file's coefficients (2 bytes a sample), the library's array
// and the memory file (grown by half at a time) come to some 600 MB at once, which a 32-bit
// process can still find room for; twice that could not be counted on.
const unsigned long long OXBMP_MAX_PIXEL_BYTES = 128ULL * 1024 * 1024;

class COXBMPStream : public COXImageStream
{
public:
    explicit COXBMPStream(CFile* pFile);
    ~COXBMPStream() override;

    BOOL StartInput(j_compress_ptr cinfo) override;
    BOOL FinishInput(j_compress_ptr cinfo) override;
    JDIMENSION GetPixelRows(j_compress_ptr cinfo) override;
    BOOL StartOutput(j_decompress_ptr cinfo) override;
    BOOL FinishOutput(j_decompress_ptr cinfo) override;
    BOOL PutPixelRows(j_decompress_ptr cinfo, JDIMENSION nRows) override;
    BOOL InitInput(j_compress_ptr cinfo) override;
    BOOL InitOutput(j_decompress_ptr cinfo, int nUnused) override;

protected:
    typedef JDIMENSION (COXBMPStream::*GetRowProc)(j_compress_ptr cinfo);

    // Writer.
    void WriteHeader(j_decompress_ptr cinfo);
    void WriteColorTable(j_decompress_ptr cinfo);

    // Reader.
    int ReadByte();
    void ReadColorMap(int nEntries, int nEntrySize);
    JDIMENSION PreloadImage(j_compress_ptr cinfo);
    JDIMENSION Get8BitRow(j_compress_ptr cinfo);
    JDIMENSION Get24BitRow(j_compress_ptr cinfo);

    jvirt_sarray_ptr m_pWholeImage;
    JDIMENSION m_nRowWidth;
    j_compress_ptr m_pCompressInfo;
    JSAMPARRAY m_colorMap;
    JDIMENSION m_nSourceRow;
    int m_nBitsPerPixel;
    GetRowProc m_pfnGetRow;
    JDIMENSION m_nDataWidth;
    int m_nPadBytes;
    JDIMENSION m_nNextRow;
};
