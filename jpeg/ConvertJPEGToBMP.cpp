// JPEG-to-BMP conversion with the launcher's fixed decoder settings: fast integer DCT, plain
// upsampling, no quantization, so colour files give 24-bit and grayscale files 8-bit images.
#include "jpeg/ConvertJPEGToBMP.h"

#include "jpeg/COXBMPStream.h"
#include "jpeg/COXJPEGDecoder.h"
#include "jpeg/COXJPEGException.h"
#include "jpeg/COXJPEGStream.h"
#include "platform/afx/AfxMessageBox.h"

namespace
{
const UINT kGrowBytes = 16384;
const UINT kMessageSize = 2048;
} // namespace

CMemFile* ConvertJPEGToBMP(LPCTSTR lpszPathName)
{
    return ConvertJPEGToBMP(lpszPathName, new CMemFile(kGrowBytes));
}

CMemFile* ConvertJPEGToBMP(LPCTSTR lpszPathName, CMemFile* pMemFile)
{
    try
    {
        COXBMPStream bmpStream(pMemFile);
        COXJPEGStream jpegStream(lpszPathName);
        COXJPEGDecoder decoder;
        decoder.m_bGrayscale = FALSE;
        decoder.m_bFast = TRUE;
        decoder.m_bNoSmoothing = TRUE;
        decoder.m_bOnePass = TRUE;
        decoder.SetDitherMethod(1);

        try
        {
            if (decoder.Decode(&jpegStream, &bmpStream) == 2)
                AfxMessageBox(decoder.GetMessages());
        }
        catch (COXJPEGException* e)
        {
            char szMessage[kMessageSize] = "";
            e->GetErrorMessage(szMessage, kMessageSize);
            e->Delete();
            AfxMessageBox(CString("Exception : ") + szMessage);
            delete pMemFile;
            pMemFile = nullptr;
        }
    }
    catch (...)
    {
        // The caller never gets a partial image, whatever the failure.
        delete pMemFile;
        throw;
    }
    return pMemFile;
}
