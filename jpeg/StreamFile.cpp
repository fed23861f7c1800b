// The file rules the JPEG and image streams share.
#include "jpeg/StreamFile.h"

#include "platform/afx/CStdioFile.h"

#include <memory>

void OpenStreamFile(CFile*& pFile, const CString& strPath, UINT nOpenFlags)
{
    if (pFile != nullptr)
        return;
    if (strPath.IsEmpty())
        throw new CFileException(CFileException::badPath, -1);
    const UINT nFlags =
        (nOpenFlags & ~static_cast<UINT>(CFile::typeText)) | static_cast<UINT>(CFile::typeBinary);
    pFile = new CStdioFile(strPath, nFlags);
}

void ReleaseStreamFile(CFile*& pFile, const CString& strPath, BOOL bDetachOnClose, bool bAbort)
{
    if (pFile == nullptr)
        return;
    if (!strPath.IsEmpty())
    {
        // Forget the file before closing it, so a throwing close still deletes it once.
        std::unique_ptr<CFile> pOwned(pFile);
        pFile = nullptr;
        if (bAbort)
            pOwned->Abort();
        else
            pOwned->Close();
        return;
    }
    if (bDetachOnClose)
        pFile = nullptr;
}
