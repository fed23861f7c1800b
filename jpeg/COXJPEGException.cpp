// The JPEG layer's exception: code and text, copied in at construction.
#include "jpeg/COXJPEGException.h"

IMPLEMENT_DYNAMIC(COXJPEGException, CException)

COXJPEGException::COXJPEGException(int nCode, LPCSTR lpszMessage)
    : m_nCode(nCode), m_strMessage(lpszMessage != nullptr ? lpszMessage : "")
{
}

BOOL COXJPEGException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* /*pnHelpContext*/)
{
    AfxCopyMessage(lpszError, m_strMessage, nMaxError);
    return TRUE;
}
