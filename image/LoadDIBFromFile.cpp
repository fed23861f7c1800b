// The one way pictures are loaded: JPEG through the conversion to a BMP file image in memory,
// BMP and DIB read directly, all under the application's wait cursor.

#include "image/LoadDIBFromFile.h"

#include "image/FilePath.h"
#include "jpeg/ConvertJPEGToBMP.h"

#include <memory>

namespace
{

// Tools and tests may run without an application object.
class CWaitCursorScope
{
public:
    CWaitCursorScope() : m_pApp(AfxGetApp())
    {
        if (m_pApp != nullptr)
            m_pApp->DoWaitCursor(1);
    }
    ~CWaitCursorScope()
    {
        if (m_pApp != nullptr)
            m_pApp->DoWaitCursor(-1);
    }
    CWaitCursorScope(const CWaitCursorScope&) = delete;
    CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;

private:
    CWinApp* m_pApp;
};

} // namespace

COXDIB* LoadDIBFromFile(LPCTSTR lpszPathName)
{
    if (!FileExists(lpszPathName))
        return nullptr;
    CString strExtension = GetFileExtension(lpszPathName);
    strExtension.MakeUpper();

    CWaitCursorScope waitCursor;
    // Owned here until returned, so that an exception from the decoder leaks nothing.
    std::unique_ptr<COXDIB> pDIB(new COXDIB);
    if (strExtension == ".JPG")
    {
        std::unique_ptr<CMemFile> pBitmapFile(ConvertJPEGToBMP(lpszPathName));
        if (pBitmapFile != nullptr)
        {
            pBitmapFile->Seek(0, CFile::begin);
            pDIB->ReadFromFile(pBitmapFile.get());
        }
    }
    else if (strExtension == ".BMP" || strExtension == ".DIB")
    {
        pDIB->ReadFromPath(lpszPathName);
    }
    else
    {
        return nullptr;
    }
    return pDIB.release();
}
