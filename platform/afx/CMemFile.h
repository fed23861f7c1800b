// A file in memory that grows in steps of its growth increment.
#pragma once

#include "CFile.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

class CMemFile : public CFile
{
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    ~CMemFile() override;

    DWORD GetPosition() const override;
    LONG Seek(LONG lOff, UINT nFrom) override;
    DWORD GetLength() const override;
    void SetLength(DWORD dwNewLen) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    // Throws CMemoryException when the file cannot grow.
    void Write(const void* lpBuf, UINT nCount) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    // Room for dwSize bytes in all, in whole increments, so that writing a file of a known size
    // moves its bytes once at most; length and position are unchanged. Throws CMemoryException
    // when the memory cannot be had.
    void Reserve(DWORD dwSize);

    // The bytes written so far (GetLength of them) and the reserved size.
    const BYTE* GetData() const { return m_buffer.get(); }
    DWORD GetBufferSize() const { return m_nBufferSize; }
    UINT GetGrowBytes() const { return m_nGrowBytes; }

private:
    void GrowFile(DWORD dwNewLen);
    uint64_t RoundToIncrement(uint64_t nSize) const;
    void Reallocate(uint64_t nNewSize);

    UINT m_nGrowBytes;
    DWORD m_nPosition = 0;
    DWORD m_nFileSize = 0;
    DWORD m_nBufferSize = 0;
    // Grown with realloc, which moves large blocks by remapping pages instead of copying.
    struct FreeDeleter
    {
        void operator()(BYTE* p) const { std::free(p); }
    };
    std::unique_ptr<BYTE, FreeDeleter> m_buffer;
};
