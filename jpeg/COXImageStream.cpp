// Open, close and byte I/O shared by the image-file streams.
#include "jpeg/COXImageStream.h"

#include "jpeg/StreamFile.h"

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
    OpenStreamFile(m_pFile, m_strPath, nOpenFlags);
}

void COXImageStream::Close()
{
    ReleaseStreamFile(m_pFile, m_strPath, m_bDetachOnClose, false);
}

void COXImageStream::Abort()
{
    ReleaseStreamFile(m_pFile, m_strPath, m_bDetachOnClose, true);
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
