// The BMP image stream. Writer: decoded rows kept in a libjpeg virtual array, then one complete
// Windows BMP file (24-bit, or 8-bit with a 256-entry colour table) written bottom row first.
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
    // Ours: width or height 0, negative or beyond what the rows and the 32-bit file size can
    // hold; refused before any array is requested.
    OXBMP_BAD_DIMENSIONS = 1100
};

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
    typedef void (COXBMPStream::*PutRowsProc)(j_decompress_ptr cinfo, JDIMENSION nRows);

    // Writer.
    void PutGrayRows(j_decompress_ptr cinfo, JDIMENSION nRows);
    void PutRGBRows(j_decompress_ptr cinfo, JDIMENSION nRows);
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
    PutRowsProc m_pfnPutRows;
};
