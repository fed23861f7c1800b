// Routing of window messages to CWnd objects. The records are per thread, as windows are;
// the launcher has one thread.
#include "platform/afx/AfxWndProc.h"

#include "platform/afx/CWnd.h"

namespace
{
thread_local MSG t_msgCurrent = {};
thread_local CWnd* t_pWndInit = nullptr;

// Makes a message the current one for the length of its handling, restoring the outer one
// afterwards, also when a handler throws.
class CurrentMessageScope
{
public:
    CurrentMessageScope(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
        : m_msgOuter(t_msgCurrent)
    {
        t_msgCurrent = MSG{};
        t_msgCurrent.hwnd = hWnd;
        t_msgCurrent.message = nMsg;
        t_msgCurrent.wParam = wParam;
        t_msgCurrent.lParam = lParam;
    }
    ~CurrentMessageScope() { t_msgCurrent = m_msgOuter; }
    CurrentMessageScope(const CurrentMessageScope&) = delete;
    CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

private:
    MSG m_msgOuter;
};
} // namespace

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr && t_pWndInit != nullptr)
    {
        pWnd = t_pWndInit;
        t_pWndInit = nullptr;
        pWnd->Attach(hWnd);
    }
    // A window of a framework class made without a CWnd gets the default treatment.
    if (pWnd == nullptr)
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);

    CurrentMessageScope scope(hWnd, nMsg, wParam, lParam);
    const LRESULT lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    if (nMsg == WM_NCDESTROY)
        pWnd->EndWindowLife();
    return lResult;
}

const MSG* AfxGetCurrentMessage()
{
    return &t_msgCurrent;
}

void AfxHookWindowCreate(CWnd* pWnd)
{
    t_pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate()
{
    const BOOL bWaiting = t_pWndInit != nullptr;
    t_pWndInit = nullptr;
    return bWaiting;
}
