// The framework's window: a CWnd object attached to an HWND, created through PreCreateWindow and
// CreateEx, with its messages dispatched through message maps. The HWND map holds only windows
// attached to an object (no temporary objects for foreign windows).
#pragma once

#include "CCmdTarget.h"
#include "CDC.h"
#include "CString.h"
#include "Geometry.h"

class CWnd : public CCmdTarget
{
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    // Destroys a window still attached. A CWnd made with new is not deleted by the framework
    // when its window goes (PostNcDestroy does nothing): its owner deletes it.
    ~CWnd() override;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object attached to a window, or NULL when there is none.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    // Attaches and routes the window's messages through AfxWndProc; the replaced procedure
    // gets what the message maps leave (DefWindowProc).
    BOOL SubclassWindow(HWND hWnd);

    // Called by CreateEx with the creation values, which it may change; FALSE cancels.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                  LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();

    enum AdjustType
    {
        adjustBorder = 0, // the client edge is left out of the account
        adjustOutside = 1
    };
    // Client rectangle in, window rectangle out, for this window's styles and no menu.
    virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder);

    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    BOOL ShowWindow(int nCmdShow);
    void UpdateWindow();
    void Invalidate(BOOL bErase = TRUE);
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    // A top-level window goes over the middle of its owner's window rectangle (or of the work
    // area without an owner) and is then moved inside the work area; a child window goes to
    // the middle of its parent's client area.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void GetWindowText(CString& rString) const;
    void SetWindowText(LPCTSTR lpszString);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // The message handling chain: WindowProc gives the message to OnWndMsg, which calls the
    // handler the message maps name; what no map handles goes to DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The replaced window procedure for a subclassed window, else ::DefWindowProcA.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // DefWindowProc with the message being handled.
    LRESULT Default();
    // Called once the window is gone and the object detached; nothing by default.
    virtual void PostNcDestroy();

    HWND m_hWnd = nullptr;

protected:
    // The default handlers give the message to Default().
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnClose();

    WNDPROC m_pfnSuper = nullptr; // the window procedure that subclassing replaced

private:
    friend LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    // After WM_NCDESTROY: detaches, ends the application's loop if this was its main window,
    // then PostNcDestroy.
    void EndWindowLife();
};

// The window-message entries of message maps, each binding its handler with its usual
// signature.
#define ON_WM_CREATE()                                                                             \
    QUARN_MSGMAP_ENTRY(WM_CREATE, 0, 0,                                                            \
                       return QUARN_HANDLER(OnCreate, int(ThisClass::*)(LPCREATESTRUCT))(          \
                           reinterpret_cast<LPCREATESTRUCT>(lParam));)

#define ON_WM_PAINT()                                                                              \
    QUARN_MSGMAP_ENTRY(WM_PAINT, 0, 0, QUARN_HANDLER(OnPaint, void (ThisClass::*)())(); return 0;)

// The erase message's device context belongs to the sender; the CDC only wraps it.
#define ON_WM_ERASEBKGND()                                                                         \
    QUARN_MSGMAP_ENTRY(WM_ERASEBKGND, 0, 0, CDC dc; dc.Attach(reinterpret_cast<HDC>(wParam));      \
                       return QUARN_HANDLER(OnEraseBkgnd, BOOL(ThisClass::*)(CDC*))(&dc);)

// Client coordinates, signed: with the mouse captured a point may lie left of or above the
// client area.
#define ON_WM_LBUTTONDOWN()                                                                        \
    QUARN_MSGMAP_ENTRY(WM_LBUTTONDOWN, 0, 0,                                                       \
                       QUARN_HANDLER(OnLButtonDown, void (ThisClass::*)(UINT, CPoint))(            \
                           static_cast<UINT>(wParam), CPoint(static_cast<short>(LOWORD(lParam)),   \
                                                             static_cast<short>(HIWORD(lParam)))); \
                       return 0;)

#define ON_WM_DESTROY()                                                                            \
    QUARN_MSGMAP_ENTRY(WM_DESTROY, 0, 0, QUARN_HANDLER(OnDestroy, void (ThisClass::*)())();        \
                       return 0;)

#define ON_WM_CLOSE()                                                                              \
    QUARN_MSGMAP_ENTRY(WM_CLOSE, 0, 0, QUARN_HANDLER(OnClose, void (ThisClass::*)())(); return 0;)
