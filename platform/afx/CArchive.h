// A buffered, one-direction stream of bytes and objects over a CFile.
#pragma once

#include "CFile.h"
#include "CObject.h"

#include <map>
#include <memory>
#include <vector>

class CArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2
    };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Flushes a storing archive unless it was aborted; never throws.
    ~CArchive();

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }
    int GetBufferSize() const { return m_nBufSize; }

    // Returns the bytes delivered; fewer than asked only at the end of the file.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    void Flush();
    void Close();
    void Abort();

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(LONG l);
    CArchive& operator<<(DWORD dw);
#ifdef _WIN32
    // Elsewhere LONG is int itself.
    CArchive& operator<<(int i);
#endif
    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(LONG& l);
    CArchive& operator>>(DWORD& dw);
#ifdef _WIN32
    CArchive& operator>>(int& i);
#endif

    // Objects travel with their class (name and schema); a repeated object is written as a
    // reference to its first occurrence.
    void WriteObject(const CObject* pOb);
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    UINT GetObjectSchema() const
    {
        return m_nObjectSchema;
    }

private:
    void FillBuffer(UINT nNeeded);
    template <typename T> void Extract(T& value);

    CFile* m_pFile;
    UINT m_nMode;
    int m_nBufSize;
    std::vector<BYTE> m_ownBuffer;
    BYTE* m_lpBufStart;
    BYTE* m_lpBufCur;
    BYTE* m_lpBufMax;
    UINT m_nObjectSchema = 0xFFFF;
    std::map<const void*, DWORD> m_storeMap;
    std::vector<void*> m_loadArray;
    // Parallel to m_loadArray: whether an entry is a class (TRUE) or an object.
    std::vector<BYTE> m_loadIsClass;
};

CArchive& operator<<(CArchive& ar, const CObject* pOb);
CArchive& operator>>(CArchive& ar, CObject*& pOb);
