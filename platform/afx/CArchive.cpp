// CArchive: a buffered stream of bytes, little-endian numbers and objects over a CFile.
// Reading past the end with >> throws CFileException endOfFile; a damaged or foreign object
// stream throws CFileException generic. No archive exception class of its own.
//
// Objects are written as a DWORD tag, then what the tag announces:
//   0x00000000            a null pointer
//   0xFFFFFFFF            a class met for the first time: DWORD schema, WORD name length,
//                         the name's bytes; then the object's own data (its Serialize)
//   0xFFFFFFFE, DWORD n   a class met before, by its index n; then the object's data
//   any other value n     the object stored before under index n
// Classes and objects share one index sequence, counted from 1 in the order first written.
#include "platform/afx/CArchive.h"

#include "platform/afx/CFileException.h"

#include <cstring>

namespace
{
const DWORD kNullTag = 0;
const DWORD kNewClassTag = 0xFFFFFFFF;
const DWORD kClassRefTag = 0xFFFFFFFE;
const int kDefaultBufSize = 4096;

template <typename T> T FromLittleEndian(const BYTE* p)
{
    T value = 0;
    for (size_t i = sizeof(T); i-- > 0;)
        value = static_cast<T>((value << 8) | p[i]);
    return value;
}

template <typename T> void ToLittleEndian(T value, BYTE* p)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        p[i] = static_cast<BYTE>((static_cast<DWORD>(value) >> (8 * i)) & 0xFF);
}
} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pFile(pFile), m_nMode(nMode), m_nBufSize(nBufSize > 0 ? nBufSize : kDefaultBufSize)
{
    if (lpBuf != nullptr && nBufSize > 0)
    {
        m_lpBufStart = static_cast<BYTE*>(lpBuf);
    }
    else
    {
        m_ownBuffer.resize(static_cast<size_t>(m_nBufSize));
        m_lpBufStart = m_ownBuffer.data();
    }
    m_lpBufCur = m_lpBufStart;
    // Loading starts empty; storing starts with the whole buffer free.
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
    // Index 0 is the null pointer.
    m_loadArray.push_back(nullptr);
    m_loadIsClass.push_back(FALSE);
}

CArchive::~CArchive()
{
    if (m_pFile != nullptr && IsStoring() && (m_nMode & bNoFlushOnDelete) == 0)
    {
        try
        {
            Flush();
        }
        catch (CException* e)
        {
            e->Delete();
        }
    }
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (m_pFile == nullptr || !IsLoading())
        AfxThrowFileException(CFileException::generic);
    BYTE* pDest = static_cast<BYTE*>(lpBuf);
    UINT nTotal = 0;
    while (nMax > 0)
    {
        const UINT nAvail = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
        if (nAvail > 0)
        {
            const UINT n = nAvail < nMax ? nAvail : nMax;
            std::memcpy(pDest, m_lpBufCur, n);
            m_lpBufCur += n;
            pDest += n;
            nTotal += n;
            nMax -= n;
            continue;
        }
        // Large requests skip the copy through the buffer.
        UINT nRead = 0;
        if (nMax >= static_cast<UINT>(m_nBufSize))
        {
            nRead = m_pFile->Read(pDest, nMax);
            pDest += nRead;
            nTotal += nRead;
            nMax -= nRead;
        }
        else
        {
            nRead = m_pFile->Read(m_lpBufStart, static_cast<UINT>(m_nBufSize));
            m_lpBufCur = m_lpBufStart;
            m_lpBufMax = m_lpBufStart + nRead;
        }
        if (nRead == 0)
            break;
    }
    return nTotal;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (m_pFile == nullptr || !IsStoring())
        AfxThrowFileException(CFileException::generic);
    const BYTE* pSrc = static_cast<const BYTE*>(lpBuf);
    while (nMax > 0)
    {
        if (m_lpBufCur == m_lpBufStart && nMax >= static_cast<UINT>(m_nBufSize))
        {
            m_pFile->Write(pSrc, nMax);
            return;
        }
        const UINT nFree = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
        const UINT n = nFree < nMax ? nFree : nMax;
        std::memcpy(m_lpBufCur, pSrc, n);
        m_lpBufCur += n;
        pSrc += n;
        nMax -= n;
        if (m_lpBufCur == m_lpBufMax)
            Flush();
    }
}

// Storing: hands the buffered bytes to the file. Loading: drops what was read ahead and moves
// the file back to where the archive's reader stands.
void CArchive::Flush()
{
    if (m_pFile == nullptr)
        return;
    if (IsStoring())
    {
        const UINT nPending = static_cast<UINT>(m_lpBufCur - m_lpBufStart);
        m_lpBufCur = m_lpBufStart;
        m_pFile->Write(m_lpBufStart, nPending);
    }
    else
    {
        const UINT nAhead = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
        m_lpBufCur = m_lpBufMax = m_lpBufStart;
        if (nAhead > 0)
            m_pFile->Seek(-static_cast<LONG>(nAhead), CFile::current);
    }
}

void CArchive::Close()
{
    if (m_pFile != nullptr && IsStoring())
        Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
    m_pFile = nullptr;
}

// Makes nNeeded bytes (at most the buffer's size) available, or throws endOfFile.
void CArchive::FillBuffer(UINT nNeeded)
{
    if (m_pFile == nullptr || !IsLoading())
        AfxThrowFileException(CFileException::generic);
    UINT nAvail = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    if (nAvail >= nNeeded)
        return;
    std::memmove(m_lpBufStart, m_lpBufCur, nAvail);
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = m_lpBufStart + nAvail;
    while (nAvail < nNeeded)
    {
        const UINT nRead = m_pFile->Read(m_lpBufMax, static_cast<UINT>(m_nBufSize) - nAvail);
        if (nRead == 0)
            AfxThrowFileException(CFileException::endOfFile, -1, m_pFile->GetFilePath());
        m_lpBufMax += nRead;
        nAvail += nRead;
    }
}

namespace
{
template <typename T> void StoreValue(CArchive& ar, T value)
{
    BYTE bytes[sizeof(T)];
    ToLittleEndian(value, bytes);
    ar.Write(bytes, sizeof(T));
}
} // namespace

CArchive& CArchive::operator<<(BYTE by)
{
    StoreValue(*this, by);
    return *this;
}
CArchive& CArchive::operator<<(WORD w)
{
    StoreValue(*this, w);
    return *this;
}
CArchive& CArchive::operator<<(LONG l)
{
    StoreValue(*this, static_cast<DWORD>(l));
    return *this;
}
CArchive& CArchive::operator<<(DWORD dw)
{
    StoreValue(*this, dw);
    return *this;
}

// Each >> reads its bytes through the buffer, which may need refilling first.
template <typename T> void CArchive::Extract(T& value)
{
    FillBuffer(sizeof(T));
    value = FromLittleEndian<T>(m_lpBufCur);
    m_lpBufCur += sizeof(T);
}

CArchive& CArchive::operator>>(BYTE& by)
{
    Extract(by);
    return *this;
}

CArchive& CArchive::operator>>(WORD& w)
{
    Extract(w);
    return *this;
}

CArchive& CArchive::operator>>(DWORD& dw)
{
    Extract(dw);
    return *this;
}

CArchive& CArchive::operator>>(LONG& l)
{
    DWORD dw = 0;
    *this >> dw;
    l = static_cast<LONG>(dw);
    return *this;
}

#ifdef _WIN32
CArchive& CArchive::operator<<(int i)
{
    return *this << static_cast<LONG>(i);
}
CArchive& CArchive::operator>>(int& i)
{
    LONG l = 0;
    *this >> l;
    i = static_cast<int>(l);
    return *this;
}
#endif

void CArchive::WriteObject(const CObject* pOb)
{
    if (pOb == nullptr)
    {
        *this << kNullTag;
        return;
    }
    const auto itObject = m_storeMap.find(pOb);
    if (itObject != m_storeMap.end())
    {
        *this << itObject->second;
        return;
    }
    const CRuntimeClass* pClass = pOb->GetRuntimeClass();
    if (pClass->m_wSchema == 0xFFFF)
        AfxThrowFileException(CFileException::generic, -1, m_pFile ? m_pFile->GetFilePath() : "");

    const auto itClass = m_storeMap.find(pClass);
    if (itClass != m_storeMap.end())
    {
        *this << kClassRefTag << itClass->second;
    }
    else
    {
        *this << kNewClassTag;
        pClass->Store(*this);
        m_storeMap[pClass] = static_cast<DWORD>(m_storeMap.size() + 1);
    }
    m_storeMap[pOb] = static_cast<DWORD>(m_storeMap.size() + 1);
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    const CString strFile = m_pFile ? m_pFile->GetFilePath() : CString();
    auto fail = [&]() { AfxThrowFileException(CFileException::generic, -1, strFile); };

    DWORD dwTag = 0;
    *this >> dwTag;
    if (dwTag == kNullTag)
        return nullptr;

    if (dwTag != kNewClassTag && dwTag != kClassRefTag)
    {
        if (dwTag >= m_loadArray.size() || m_loadIsClass[dwTag] || m_loadArray[dwTag] == nullptr)
            fail();
        CObject* pOb = static_cast<CObject*>(m_loadArray[dwTag]);
        if (pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested))
            fail();
        return pOb;
    }

    CRuntimeClass* pClass = nullptr;
    UINT nSchema = 0;
    if (dwTag == kNewClassTag)
    {
        pClass = CRuntimeClass::Load(*this, &nSchema);
        if (pClass == nullptr || nSchema != pClass->m_wSchema)
            fail();
        m_loadArray.push_back(pClass);
        m_loadIsClass.push_back(TRUE);
    }
    else
    {
        DWORD dwIndex = 0;
        *this >> dwIndex;
        if (dwIndex >= m_loadArray.size() || !m_loadIsClass[dwIndex])
            fail();
        pClass = static_cast<CRuntimeClass*>(m_loadArray[dwIndex]);
        nSchema = pClass->m_wSchema;
    }
    if (pClassRefRequested != nullptr && !pClass->IsDerivedFrom(pClassRefRequested))
        fail();

    CObject* pOb = pClass->CreateObject();
    if (pOb == nullptr)
        fail();
    // Registered before its data is read, so that the object may refer to itself.
    const size_t nIndex = m_loadArray.size();
    m_loadArray.push_back(pOb);
    m_loadIsClass.push_back(FALSE);
    const UINT nSchemaBefore = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try
    {
        pOb->Serialize(*this);
    }
    catch (...)
    {
        m_loadArray[nIndex] = nullptr;
        m_nObjectSchema = nSchemaBefore;
        delete pOb;
        throw;
    }
    m_nObjectSchema = nSchemaBefore;
    return pOb;
}

CArchive& operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& pOb)
{
    pOb = ar.ReadObject(RUNTIME_CLASS(CObject));
    return ar;
}
