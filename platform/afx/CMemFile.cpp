// CMemFile: a growable file in memory, limited to 32-bit sizes. Bytes between the old end and
// a later write or SetLength are zero, never left over from earlier use of the memory.
#include "platform/afx/CMemFile.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

namespace
{
const uint64_t kMaxSize = 0xFFFFFFFFu;
}

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes != 0 ? nGrowBytes : 1024)
{
}

CMemFile::~CMemFile()
{
    CMemFile::Close();
}

// Grows in whole increments, at least by half the current size: growing by one increment at a
// time would copy the whole file again at almost every step of a large picture. Throws and
// changes nothing when it cannot.
void CMemFile::GrowFile(DWORD dwNewLen)
{
    if (dwNewLen <= m_nBufferSize)
        return;
    const uint64_t nWanted = std::max<uint64_t>(dwNewLen, m_nBufferSize + m_nBufferSize / 2ull);
    uint64_t nNewSize = RoundToIncrement(nWanted);
    if (nNewSize > kMaxSize)
        nNewSize = RoundToIncrement(dwNewLen);
    Reallocate(nNewSize);
}

uint64_t CMemFile::RoundToIncrement(uint64_t nSize) const
{
    return (nSize + m_nGrowBytes - 1) / m_nGrowBytes * m_nGrowBytes;
}

void CMemFile::Reallocate(uint64_t nNewSize)
{
    if (nNewSize > kMaxSize)
        AfxThrowMemoryException();
    void* pNew = std::realloc(m_buffer.get(), static_cast<size_t>(nNewSize));
    if (pNew == nullptr)
        AfxThrowMemoryException();
    m_buffer.release(); // realloc has taken the old block over
    m_buffer.reset(static_cast<BYTE*>(pNew));
    m_nBufferSize = static_cast<DWORD>(nNewSize);
}

void CMemFile::Reserve(DWORD dwSize)
{
    if (dwSize > m_nBufferSize)
        Reallocate(RoundToIncrement(dwSize));
}

DWORD CMemFile::GetPosition() const
{
    return m_nPosition;
}

LONG CMemFile::Seek(LONG lOff, UINT nFrom)
{
    int64_t nNewPos = 0;
    switch (nFrom)
    {
        case begin:
            nNewPos = lOff;
            break;
        case current:
            nNewPos = static_cast<int64_t>(m_nPosition) + lOff;
            break;
        case end:
            nNewPos = static_cast<int64_t>(m_nFileSize) + lOff;
            break;
        default:
            AfxThrowFileException(CFileException::badSeek);
    }
    // The result must fit the LONG that reports it.
    if (nNewPos < 0 || nNewPos > 0x7FFFFFFF)
        AfxThrowFileException(CFileException::badSeek);
    m_nPosition = static_cast<DWORD>(nNewPos);
    return static_cast<LONG>(m_nPosition);
}

DWORD CMemFile::GetLength() const
{
    return m_nFileSize;
}

void CMemFile::SetLength(DWORD dwNewLen)
{
    GrowFile(dwNewLen);
    if (dwNewLen > m_nFileSize)
        std::memset(m_buffer.get() + m_nFileSize, 0, dwNewLen - m_nFileSize);
    m_nFileSize = dwNewLen;
    if (m_nPosition > dwNewLen)
        m_nPosition = dwNewLen;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0 || m_nPosition >= m_nFileSize)
        return 0;
    const UINT nRead = nCount < m_nFileSize - m_nPosition ? nCount : m_nFileSize - m_nPosition;
    std::memcpy(lpBuf, m_buffer.get() + m_nPosition, nRead);
    m_nPosition += nRead;
    return nRead;
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    const uint64_t nEnd = static_cast<uint64_t>(m_nPosition) + nCount;
    if (nEnd > kMaxSize)
        AfxThrowMemoryException();
    GrowFile(static_cast<DWORD>(nEnd));
    if (m_nPosition > m_nFileSize)
        std::memset(m_buffer.get() + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_buffer.get() + m_nPosition, lpBuf, nCount);
    m_nPosition = static_cast<DWORD>(nEnd);
    if (m_nPosition > m_nFileSize)
        m_nFileSize = m_nPosition;
}

void CMemFile::Flush()
{
}

void CMemFile::Close()
{
    m_buffer.reset();
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
}

void CMemFile::Abort()
{
    CMemFile::Close();
}
