// Runs one JPEG decompression from a COXJPEGStream into an image stream, with the caller's
// settings. Returns 0, or 2 when libjpeg output a message; failures throw COXJPEGException*.
#pragma once

#include "jpeg/COXImageStream.h"
#include "jpeg/COXJPEGProcessor.h"
#include "jpeg/COXJPEGStream.h"

class COXJPEGDecoder : public COXJPEGProcessor
{
public:
    COXJPEGDecoder();
    ~COXJPEGDecoder() override;

    void SetDitherMethod(int nDitherMethod) { m_nDitherMethod = nDitherMethod; }

    // Other exception types pass through, after the decompression object is destroyed and
    // unregistered.
    virtual short Decode(COXJPEGStream* pSource, COXImageStream* pDestination);
    // Writes the settings into a decompression object; later rules override earlier ones.
    virtual void ApplySettings(j_decompress_ptr cinfo);

    int m_nColors;
    BOOL m_bGrayscale;
    BOOL m_bFast;
    int m_nScale;
    int m_nDCTMethod;
    int m_nDitherMethod;
    BOOL m_bNoSmoothing;
    BOOL m_bOnePass;
    int m_nMaxMemory;
};
