// The decoder: opens both streams, drives libjpeg from header to end under this object's error
// manager, closes the streams, and turns file exceptions into COXJPEGException.
#include "jpeg/COXJPEGDecoder.h"

#include "jpeg/COXJPEGException.h"

namespace
{
// Room for the framework's file-error text: at most 255 characters.
const UINT kFileMessageSize = 256;

// Aborts both streams and replaces the file exception with a COXJPEGException.
[[noreturn]] void ThrowFromFileException(CFileException* e, COXJPEGStream* pSource,
                                         COXImageStream* pDestination)
{
    char szMessage[kFileMessageSize] = "";
    e->GetErrorMessage(szMessage, kFileMessageSize);
    const int nCause = e->m_cause;
    e->Delete();
    pDestination->Abort();
    pSource->Abort();
    throw new COXJPEGException(nCause, szMessage);
}
} // namespace

COXJPEGDecoder::COXJPEGDecoder()
    : m_nColors(0), m_bGrayscale(FALSE), m_bFast(FALSE), m_nScale(1), m_nDCTMethod(0),
      m_nDitherMethod(0), m_bNoSmoothing(FALSE), m_bOnePass(FALSE), m_nMaxMemory(0)
{
}

COXJPEGDecoder::~COXJPEGDecoder() = default;

void COXJPEGDecoder::ApplySettings(j_decompress_ptr cinfo)
{
    cinfo->err->trace_level = 0;

    if (m_nColors != 0)
    {
        cinfo->desired_number_of_colors = m_nColors;
        cinfo->quantize_colors = TRUE;
    }

    switch (m_nDCTMethod)
    {
        case 1:
            cinfo->dct_method = JDCT_ISLOW;
            break;
        case 2:
            cinfo->dct_method = JDCT_IFAST;
            break;
        case 3:
            cinfo->dct_method = JDCT_FLOAT;
            break;
        default:
            break;
    }

    switch (m_nDitherMethod)
    {
        case 1:
            cinfo->dither_mode = JDITHER_FS;
            break;
        case 2:
            cinfo->dither_mode = JDITHER_ORDERED;
            break;
        case 3:
            cinfo->dither_mode = JDITHER_NONE;
            break;
        default:
            break;
    }

    if (m_bFast)
    {
        // The preset keeps an explicit colour count but overrides the DCT and dither choices.
        cinfo->two_pass_quantize = FALSE;
        cinfo->dither_mode = JDITHER_ORDERED;
        if (!cinfo->quantize_colors)
            cinfo->desired_number_of_colors = 216;
        cinfo->dct_method = JDCT_IFAST;
        cinfo->do_fancy_upsampling = FALSE;
    }

    if (m_bGrayscale)
        cinfo->out_color_space = JCS_GRAYSCALE;

    if (m_nMaxMemory != 0)
        cinfo->mem->max_memory_to_use = static_cast<long>(m_nMaxMemory) * 1000L;

    if (m_bNoSmoothing)
        cinfo->do_fancy_upsampling = FALSE;

    if (m_bOnePass)
        cinfo->two_pass_quantize = FALSE;

    switch (m_nScale)
    {
        case 1:
            cinfo->scale_num = 1;
            cinfo->scale_denom = 1;
            break;
        case 2:
            cinfo->scale_num = 1;
            cinfo->scale_denom = 2;
            break;
        case 3:
            cinfo->scale_num = 1;
            cinfo->scale_denom = 4;
            break;
        case 4:
            cinfo->scale_num = 1;
            cinfo->scale_denom = 8;
            break;
        default:
            break;
    }
}

short COXJPEGDecoder::Decode(COXJPEGStream* pSource, COXImageStream* pDestination)
{
    try
    {
        pSource->Open(CFile::modeRead | CFile::shareDenyWrite);
        pDestination->Open(CFile::modeCreate | CFile::modeWrite);
    }
    catch (CFileException* e)
    {
        ThrowFromFileException(e, pSource, pDestination);
    }

    // Zeroed so that destroying it is harmless whatever point an exception left it at.
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    j_common_ptr pCommon = reinterpret_cast<j_common_ptr>(&cinfo);
    CMapPtrToPtr& map = GetProcessorMap();
    try
    {
        map.SetAt(pCommon, this);
        InitErrorMgr(&err);
        cinfo.err = &err;
        jpeg_create_decompress(&cinfo);
        // Only trace_level and max_memory_to_use outlive the header's reset of the parameters.
        ApplySettings(&cinfo);
        pSource->ReadHeader(&cinfo);
        ApplySettings(&cinfo);
        pDestination->InitOutput(&cinfo, 1);
        pSource->StartDecompress(&cinfo);
        pDestination->StartOutput(&cinfo);
        while (cinfo.output_scanline < cinfo.output_height)
        {
            const JDIMENSION nRows = pSource->ReadScanlines(&cinfo, pDestination->m_buffer,
                                                            pDestination->m_nBufferHeight);
            pDestination->PutPixelRows(&cinfo, nRows);
        }
        // Before finishing: the destination's image lives in the pool that finishing releases.
        pDestination->FinishOutput(&cinfo);
        pSource->FinishDecompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        map.RemoveKey(pCommon);
    }
    catch (COXJPEGException*)
    {
        // ErrorExit has already destroyed the library object.
        map.RemoveKey(pCommon);
        throw;
    }
    catch (...)
    {
        // Unregister first, so no callback made while destroying reaches this decoder.
        map.RemoveKey(pCommon);
        jpeg_destroy_decompress(&cinfo);
        throw;
    }

    try
    {
        pDestination->Close();
        pSource->Close();
    }
    catch (CFileException* e)
    {
        ThrowFromFileException(e, pSource, pDestination);
    }

    return GetMessages().IsEmpty() ? 0 : 2;
}
