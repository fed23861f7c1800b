// The launcher's main window: a fixed 800 by 600 picture with the Install, About and Catalogue
// buttons and the product picture painted over a background, each click running its action.
#pragma once

#include "image/COXDIB.h"
#include "launcher/CImageHotspot.h"
#include "platform/afx/afx.h"

class CLauncherWnd : public CWnd
{
public:
    CLauncherWnd();
    ~CLauncherWnd() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OpenCatalogue();

    COXDIB* m_pBackground;
    CImageHotspot m_hotInstall;
    CImageHotspot m_hotAbout;
    CImageHotspot m_hotCatalogue;
    CImageHotspot m_hotSoftware;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void LoadScreen();
    void DrawScreen(CDC* pDC);
};
