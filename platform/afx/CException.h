// The framework's exceptions: thrown as pointers made with new, released with Delete().
#pragma once

#include "CObject.h"

class CException : public CObject
{
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE);
    ~CException() override = default;

    // Deletes the object when it was made with new (auto-delete); static objects stay.
    void Delete();
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr);
    virtual int ReportError(UINT nType = 0x30 /* MB_OK | MB_ICONEXCLAMATION */,
                            UINT nMessageID = 0);

    BOOL m_bAutoDelete;
};

class CMemoryException : public CException
{
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException() = default;
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) override;
};

[[noreturn]] void AfxThrowMemoryException();

// Copies at most nMax - 1 bytes and a terminating zero, as lstrcpyn does. Where narrow text is
// UTF-8 (our POSIX subset, or Windows with the UTF-8 code page) a cut inside a character drops
// the whole character; under a single-byte code page every byte is a character of its own.
void AfxCopyMessage(LPSTR lpszDest, LPCSTR lpszSrc, UINT nMax);
// The same for text whose encoding the caller knows: UTF-8, or single bytes.
void AfxCopyMessage(LPSTR lpszDest, LPCSTR lpszSrc, UINT nMax, BOOL bUtf8);
