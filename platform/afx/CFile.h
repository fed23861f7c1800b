// Unbuffered binary files over Win32 file handles.
#pragma once

#include "CFileException.h"
#include "CObject.h"
#include "CString.h"

// Filled by CFile::GetStatus: a size clamped to 0x7FFFFFFF, the low byte of the attributes and the
// zero-terminated full path.
struct CFileStatus
{
    LONG m_size;
    BYTE m_attribute;
    char m_szFullName[MAX_PATH];
};

class CFile : public CObject
{
    DECLARE_DYNAMIC(CFile)
public:
    // Flags are combined with OR: the access goes in bits 0 and 1, the sharing in bits 4 to 6, and
    // the creation and inheritance flags above them.
    enum OpenFlags
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = (int)0x8000
    };
    // The values match the Win32 move methods, and CFile::Seek hands them to the system unchanged.
    enum SeekPosition
    {
        begin = 0x0,
        current = 0x1,
        end = 0x2
    };
    // Equal to INVALID_HANDLE_VALUE; a closed file holds it in m_hFile.
    static const HANDLE hFileNull;

    CFile();
    // Throws CFileException when the file cannot be opened.
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual DWORD GetPosition() const;
    virtual LONG Seek(LONG lOff, UINT nFrom);
    DWORD SeekToEnd();
    void SeekToBegin();
    virtual DWORD GetLength() const;
    virtual void SetLength(DWORD dwNewLen);
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void Flush();
    virtual void Close();
    // Closes without raising errors: for error paths.
    virtual void Abort();
    virtual CString GetFilePath() const { return m_strFileName; }

    static BOOL GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus);

    HANDLE m_hFile;

protected:
    // TRUE only after a successful Open; the destructor closes the handle only then.
    BOOL m_bCloseOnDelete;
    // Set by a successful Open and emptied by Close and Abort.
    CString m_strFileName;
};
