// CWnd: the HWND map, creation, the message chain and the thin wrappers over the window calls.
// The map is process-wide and not locked: windows live on the launcher's one thread.
#include "platform/afx/CWnd.h"

#include "platform/afx/AfxRegisterWndClass.h"
#include "platform/afx/AfxWndProc.h"
#include "platform/afx/CWinApp.h"

#include <unordered_map>
#include <vector>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace
{
// Maps each attached HWND to its one CWnd; Attach adds entries and Detach removes them, so no
// handle maps to two objects.
std::unordered_map<HWND, CWnd*>& GetHandleMap()
{
    static std::unordered_map<HWND, CWnd*> s_map;
    return s_map;
}

const char kDefaultClassName[] = "AfxWnd";

// The class of windows whose PreCreateWindow names none.
LPCTSTR RegisterDefaultClass()
{
    WNDCLASSA wc = {};
    // The system sends double-click messages only to windows whose class has CS_DBLCLKS.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kDefaultClassName;
    // Null when AfxRegisterClass reports failure; CreateEx then hands that null class name on to
    // CreateWindowExA.
    return AfxRegisterClass(&wc) ? kDefaultClassName : nullptr;
}
} // namespace

CWnd::~CWnd()
{
    // Only this class's handlers see the messages of this destruction: the derived parts are
    // gone already.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    // Only permanent entries exist: an unknown handle gives null rather than a temporary object.
    return FromHandlePermanent(hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    auto it = GetHandleMap().find(hWnd);
    return it == GetHandleMap().end() ? nullptr : it->second;
}

BOOL CWnd::Attach(HWND hWndNew)
{
    // Refuses a null handle, an object that already holds a window, and a handle already owned by
    // another object.
    if (hWndNew == nullptr || m_hWnd != nullptr || FromHandlePermanent(hWndNew) != nullptr)
        return FALSE;
    GetHandleMap()[hWndNew] = this;
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr)
        GetHandleMap().erase(hWnd);
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    // The old procedure is swapped for AfxWndProc and kept so that DefWindowProc can call it.
    const WNDPROC pfnOld = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    // A window of a framework class is already ours: nothing to chain to.
    m_pfnSuper = pfnOld != AfxWndProc ? pfnOld : nullptr;
    return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam)
{
    // One window per object.
    if (m_hWnd != nullptr)
        return FALSE;
    CREATESTRUCT cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs))
    {
        // PostNcDestroy is called for a refused creation too, as it is after a window's
        // destruction, so its code runs whichever way the window's life ends.
        PostNcDestroy();
        return FALSE;
    }
    if (cs.lpszClass == nullptr)
        cs.lpszClass = RegisterDefaultClass();

    // Cleared so that a procedure kept from an earlier window is never called for the new one.
    m_pfnSuper = nullptr;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                  static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // A class with another window procedure never reached AfxWndProc: take the window over now;
    // its creation messages went to that procedure alone.
    if (AfxUnhookWindowCreate() && hWnd != nullptr)
        SubclassWindow(hWnd);
    if (hWnd == nullptr)
    {
        // Creation refused after WM_NCDESTROY detached us, or before any message.
        Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    const BOOL bDestroyed = ::DestroyWindow(m_hWnd);
    // Normally WM_NCDESTROY has detached us already.
    if (bDestroyed && m_hWnd != nullptr)
        EndWindowLife();
    return bDestroyed;
}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    DWORD dwExStyle = GetExStyle();
    // With adjustBorder the client edge is left out, so the rectangle grows by the other frame
    // parts only.
    if (nAdjustType == adjustBorder)
        dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE));
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, pWndInsertAfter != nullptr ? pWndInsertAfter->m_hWnd : nullptr, x,
                          y, cx, cy, nFlags);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    ::GetWindowRect(m_hWnd, lpRect);
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    return ::ShowWindow(m_hWnd, nCmdShow);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    CRect rectWindow;
    GetWindowRect(rectWindow);
    CRect rectArea;
    CRect rectCenter;
    if ((GetStyle() & WS_CHILD) != 0)
    {
        // Child positions are in the parent's client coordinates.
        ::GetClientRect(::GetParent(m_hWnd), rectArea);
        rectCenter = rectArea;
    }
    else
    {
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, static_cast<LPRECT>(rectArea), 0);
        HWND hWndCenter =
            pAlternateOwner != nullptr ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
        if (hWndCenter != nullptr)
            ::GetWindowRect(hWndCenter, rectCenter);
        else
            rectCenter = rectArea;
    }

    const int cx = rectWindow.Width();
    const int cy = rectWindow.Height();
    // With a centring area 0 to 1000 wide and a window 300 wide, x = 500 - 150 = 350.
    int x = (rectCenter.left + rectCenter.right) / 2 - cx / 2;
    int y = (rectCenter.top + rectCenter.bottom) / 2 - cy / 2;
    // Inside the area; a window larger than the area keeps its top-left corner in it.
    if (x + cx > rectArea.right)
        x = rectArea.right - cx;
    // Tested after the right edge, so in an area 0 to 800 wide a window 1000 wide goes to x =
    // -200, then back to 0.
    if (x < rectArea.left)
        x = rectArea.left;
    if (y + cy > rectArea.bottom)
        y = rectArea.bottom - cy;
    if (y < rectArea.top)
        y = rectArea.top;
    // SWP_NOSIZE makes the system ignore the -1 sizes.
    SetWindowPos(nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::GetWindowText(CString& rString) const
{
    // This length can exceed what GetWindowTextA copies, so the copied count, not the length, sets
    // the result.
    const int nLength = ::GetWindowTextLengthA(m_hWnd);
    std::vector<char> text(static_cast<size_t>(nLength) + 1);
    const int nCopied = ::GetWindowTextA(m_hWnd, text.data(), nLength + 1);
    // A count of 0 on failure gives an empty string.
    rString = CString(text.data(), nCopied);
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    ::SetWindowTextA(m_hWnd, lpszString);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    // Messages without a map entry fall through to DefWindowProc, ending at the kept procedure or
    // the system.
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    UINT nCode = 0;
    UINT nID = 0;
    if (message == WM_COMMAND)
    {
        nID = LOWORD(wParam);
        // Menus and accelerators (no control window) are plain commands.
        nCode = lParam != 0 ? HIWORD(wParam) : 0;
    }
    // The code and id matter only for WM_COMMAND; every other message is looked up with 0 and 0.
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(message, nCode, nID);
    if (pEntry == nullptr)
        return FALSE;
    // The entry's adaptor gets the raw parameters, and its return value becomes the message
    // result.
    const LRESULT lResult = pEntry->pfnAdaptor(this, wParam, lParam);
    if (pResult != nullptr)
        *pResult = lResult;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed window's own procedure comes first, so its behaviour is kept.
    if (m_pfnSuper != nullptr)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Re-sends the message now being handled, so the handlers below keep the default behaviour by
    // calling it.
    const MSG* pMsg = AfxGetCurrentMessage();
    return DefWindowProc(pMsg->message, pMsg->wParam, pMsg->lParam);
}

void CWnd::PostNcDestroy()
{
}

void CWnd::EndWindowLife()
{
    // Detached first, so the map no longer finds this object for the dead handle.
    Detach();
    m_pfnSuper = nullptr;
    CWinApp* pApp = AfxGetApp();
    // Destroying the main window ends Run's message loop through WM_QUIT with code 0.
    if (pApp != nullptr && pApp->m_pMainWnd == this)
    {
        pApp->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // Called last, after the members have been used.
    PostNcDestroy();
}

int CWnd::OnCreate(LPCREATESTRUCT)
{
    // WM_CREATE's default result is 0, which lets creation go on; -1 would refuse it.
    return static_cast<int>(Default());
}

void CWnd::OnPaint()
{
    Default();
}

BOOL CWnd::OnEraseBkgnd(CDC*)
{
    // A nonzero result tells the system the background has been erased.
    return static_cast<BOOL>(Default());
}

void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnClose()
{
    // The system's default WM_CLOSE handling destroys the window.
    Default();
}
