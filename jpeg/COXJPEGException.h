// The one exception the JPEG layer lets out: a libjpeg message code (or the cause of the file
// exception it replaces) and the complete message text. Thrown as a pointer made with new.
#pragma once

#include "platform/afx/CException.h"
#include "platform/afx/CString.h"

class COXJPEGException : public CException
{
    DECLARE_DYNAMIC(COXJPEGException)
public:
    COXJPEGException(int nCode, LPCSTR lpszMessage);
    ~COXJPEGException() override = default;

    // Copies at most nMaxError - 1 characters; the help context is left alone.
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) override;

    int m_nCode;
    CString m_strMessage;
};
