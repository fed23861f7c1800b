// A device context on a window's client area, for drawing outside WM_PAINT: GetDC on
// construction, ReleaseDC on destruction. What is drawn shows at once.
#pragma once

#include "CDC.h"

class CWnd;

class CClientDC : public CDC
{
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};
