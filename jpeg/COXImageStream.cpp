// Open, close and byte I/O shared by the image-file streams.
#include "jpeg/COXImageStream.h"

#include "platform/afx/CStdioFile.h"

#include <memory>

COXImageStream::COXImageStream(CFile* pFile)
    : m_buffer(nullptr), m_nBufferHeight(0), m_pFile(pFile), m_bDetachOnClose(TRUE)
{
}

COXImageStream::~COXImageStream()
{
    // A destructor must not throw: a failing close of our own file is dropped here.
    try
    {
        COXImageStream::Close();
    }
    catch (CException* e)
    {
        e->Delete();
    }
}

void COXImageStream::Open(UINT nOpenFlags)
{
    if (m_pFile != nullptr)
        return;
    if (m_strPath.IsEmpty())
        throw new CFileException(CFileException::badPath, -1);
    const UINT nFlags =
        (nOpenFlags & ~static_cast<UINT>(CFile::typeText)) | static_cast<UINT>(CFile::typeBinary);
    m_pFile = new CStdioFile(m_strPath, nFlags);
}

void COXImageStream::Close()
{
    Release(false);
}

void COXImageStream::Abort()
{
    Release(true);
}

void COXImageStream::Release(bool bAbort)
{
    if (m_pFile == nullptr)
        return;
    if (!m_strPath.IsEmpty())
    {
        // Forget the file before closing it, so a throwing close still deletes it once.
        std::unique_ptr<CFile> pOwned(m_pFile);
        m_pFile = nullptr;
        if (bAbort)
            pOwned->Abort();
        else
            pOwned->Close();
        return;
    }
    if (m_bDetachOnClose)
        m_pFile = nullptr;
}

UINT COXImageStream::ReadBytes(void* pBuf, UINT nCount)
{
    if (m_pFile == nullptr)
        return 0;
    try
    {
        return m_pFile->Read(pBuf, nCount);
    }
    catch (CFileException* e)
    {
        e->Delete();
        return 0;
    }
}

BOOL COXImageStream::WriteBytes(const void* pBuf, UINT nCount)
{
    if (m_pFile == nullptr)
        return FALSE;
    try
    {
        m_pFile->Write(pBuf, nCount);
        return TRUE;
    }
    catch (CFileException* e)
    {
        e->Delete();
        return FALSE;
    }
}
