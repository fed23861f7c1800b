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

void AfxCopyMessage(LPSTR lpszDest, LPCSTR lpszSrc, UINT nMax)
{
    if (lpszDest == nullptr || nMax == 0)
        return;
    if (lpszSrc == nullptr)
        lpszSrc = "";
    size_t n = std::strlen(lpszSrc);
    if (n > nMax - 1)
    {
        n = nMax - 1;
        // Do not leave half a UTF-8 character at the cut: back off to its first byte.
        size_t lead = n;
        while (lead > 0 && (static_cast<unsigned char>(lpszSrc[lead]) & 0xC0) == 0x80)
            --lead;
        if (lead < n && (static_cast<unsigned char>(lpszSrc[lead]) & 0xC0) == 0xC0)
            n = lead;
    }
    std::memcpy(lpszDest, lpszSrc, n);
    lpszDest[n] = '\0';
}
