// The exception base and the out-of-memory exception. Texts are French and UTF-8.
#include "platform/afx/CException.h"

#include "platform/afx/AfxMessageBox.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete)
{
}

void CException::Delete()
{
    if (m_bAutoDelete > 0)
        delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError != nullptr && nMaxError > 0)
        *lpszError = '\0';
    return FALSE;
}

int CException::ReportError(UINT nType, UINT /*nMessageID*/)
{
    // There is no string table to take nMessageID from: an exception without text gets this one.
    char szText[512];
    if (!GetErrorMessage(szText, sizeof(szText)))
        AfxCopyMessage(szText, "Une erreur inattendue s'est produite.", sizeof(szText));
    return AfxMessageBox(szText, nType);
}

BOOL CMemoryException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    AfxCopyMessage(lpszError, "Mémoire insuffisante pour effectuer cette opération.", nMaxError);
    return TRUE;
}

void AfxThrowMemoryException()
{
    // Out of memory there may be no memory for a new exception: throw one static object, which
    // Delete() leaves alone.
    static CMemoryException s_memoryException;
    s_memoryException.m_bAutoDelete = FALSE;
    throw &s_memoryException;
}

namespace
{
BOOL IsNarrowTextUtf8()
{
#ifdef _WIN32
    // The Western code page has a character in every byte; only a UTF-8 code page has sequences.
    return ::GetACP() == CP_UTF8;
#else
    return TRUE; // our subset's narrow strings are UTF-8
#endif
}

// Bytes of the UTF-8 sequence that a byte starts: 0 for ASCII, continuation and invalid bytes.
size_t Utf8SequenceLength(unsigned char ch)
{
    if (ch >= 0xC2 && ch <= 0xDF)
        return 2;
    if (ch >= 0xE0 && ch <= 0xEF)
        return 3;
    if (ch >= 0xF0 && ch <= 0xF4)
        return 4;
    return 0;
}

// Moves a cut after n bytes back to the start of a sequence that the cut would split. Only the
// last three bytes can belong to it, so malformed text never costs more than its own bytes.
size_t BackOffUtf8Cut(LPCSTR lpsz, size_t n)
{
    for (size_t k = 1; k <= 3 && k <= n; ++k)
    {
        const unsigned char ch = static_cast<unsigned char>(lpsz[n - k]);
        if ((ch & 0xC0) == 0x80)
            continue;
        return Utf8SequenceLength(ch) > k ? n - k : n;
    }
    return n;
}
} // namespace

void AfxCopyMessage(LPSTR lpszDest, LPCSTR lpszSrc, UINT nMax)
{
    AfxCopyMessage(lpszDest, lpszSrc, nMax, IsNarrowTextUtf8());
}

void AfxCopyMessage(LPSTR lpszDest, LPCSTR lpszSrc, UINT nMax, BOOL bUtf8)
{
    if (lpszDest == nullptr || nMax == 0)
        return;
    if (lpszSrc == nullptr)
        lpszSrc = "";
    size_t n = std::strlen(lpszSrc);
    if (n > nMax - 1)
    {
        n = nMax - 1;
        if (bUtf8)
            n = BackOffUtf8Cut(lpszSrc, n);
    }
    std::memcpy(lpszDest, lpszSrc, n);
    lpszDest[n] = '\0';
}
