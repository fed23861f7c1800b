// The About dialog: a modal picture with three buttons, for the maker's web site, an e-mail to
// the maker and closing. Its pictures are read anew at every opening.
#pragma once

#include "image/COXDIB.h"
#include "launcher/CImageHotspot.h"
#include "platform/afx/afx.h"

class CAboutDialog : public CDialog
{
public:
    CAboutDialog();
    ~CAboutDialog() override;

    BOOL OnInitDialog() override;

    COXDIB* m_pBackground;
    CImageHotspot m_hotWebSite;
    CImageHotspot m_hotEmail;
    CImageHotspot m_hotClose;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
