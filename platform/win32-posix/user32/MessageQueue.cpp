// The thread's message queue. Retrieval follows Windows's order: posted and input messages,
// then the quit message, then WM_PAINT for an invalid window, then due timers; GetMessage
// waits on the host's events (or the next timer) when there is nothing.
#include "platform/win32-posix/include/MessageQueue.h"

#include "platform/win32-posix/user32/Clock.h"
#include "platform/win32-posix/user32/HostInput.h"
#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/include/Window.h"
#include "platform/win32-posix/user32/WindowManager.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace quarn::win32;

namespace
{

// A null filter takes every message. Otherwise the walk starts at the message's window and climbs
// through parents while each window is a child, so filtering on a parent also takes its
// descendants' messages. A message whose window cannot be found matches no filter.
bool IsForWindow(const WindowManager& manager, HWND hMsgWnd, HWND hFilter)
{
    if (!hFilter)
        return true;
    for (WindowPtr pWindow = manager.FindQuietly(hMsgWnd); pWindow;
         pWindow = pWindow->IsChild() ? manager.FindQuietly(pWindow->m_hParent) : nullptr)
    {
        if (pWindow->m_hWnd == hFilter)
            return true;
    }
    return false;
}

// Both bounds zero means no range filter. Otherwise the range is inclusive, so uMin above uMax
// matches nothing.
bool IsInRange(UINT uMsg, UINT uMin, UINT uMax)
{
    return (uMin == 0 && uMax == 0) || (uMsg >= uMin && uMsg <= uMax);
}

bool IsMouseMessage(UINT uMsg)
{
    return uMsg >= WM_MOUSEFIRST && uMsg <= WM_MOUSELAST;
}

// The time is the tick at the moment the message is made, cut to a DWORD. The point is the cursor
// position the manager holds at that moment.
MSG MakeMessage(const WindowManager& manager, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.hwnd = hWnd;
    msg.message = uMsg;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = static_cast<DWORD>(GetTickNow());
    msg.pt = manager.m_ptCursor;
    return msg;
}

// The cursor is chosen as the mouse message is taken, as Windows does.
void SendSetCursor(const MSG& msg)
{
    // The window is looked up by handle, so a message whose window is already gone sends nothing.
    WindowPtr pWindow = WindowManager::Get().FindQuietly(msg.hwnd);
    if (!pWindow)
        return;
    // The hit-test code goes into the low word of WM_SETCURSOR and the mouse message into the high
    // word. The point is packed into two 16-bit halves.
    const LRESULT nHit = CallWindow(pWindow, WM_NCHITTEST, 0, MAKELPARAM(msg.pt.x, msg.pt.y));
    // The window is looked up again because the WM_NCHITTEST handler may have destroyed it.
    if (WindowManager::Get().FindQuietly(msg.hwnd))
        CallWindow(pWindow, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg.hwnd),
                   MAKELPARAM(static_cast<WORD>(nHit), msg.message));
}

// Host events are pumped first so that input that has already arrived is in the queue before the
// scan. The first matching queued message in front-to-back order wins.
bool RetrieveMessage(LPMSG lpMsg, HWND hWnd, UINT uMin, UINT uMax, bool bRemove)
{
    WindowManager& manager = WindowManager::Get();
    PumpHostEvents();
    for (auto it = manager.m_queue.begin(); it != manager.m_queue.end(); ++it)
    {
        if (IsInRange(it->message, uMin, uMax) && IsForWindow(manager, it->hwnd, hWnd))
        {
            *lpMsg = *it;
            if (bRemove)
            {
                manager.m_queue.erase(it);
                // WM_SETCURSOR is sent only when the message is removed, so peeking never changes
                // the cursor.
                if (IsMouseMessage(lpMsg->message))
                    SendSetCursor(*lpMsg);
            }
            // The message time is recorded for peeks too, so GetMessageTime reflects the last
            // message looked at.
            manager.m_dwMessageTime = lpMsg->time;
            return true;
        }
    }
    // Whatever the filter, as on Windows.
    if (manager.m_bQuit)
    {
        *lpMsg =
            MakeMessage(manager, nullptr, WM_QUIT, static_cast<WPARAM>(manager.m_nQuitCode), 0);
        // Without PM_REMOVE the quit flag stays set, and the same WM_QUIT is seen again.
        if (bRemove)
            manager.m_bQuit = false;
        return true;
    }
    if (IsInRange(WM_PAINT, uMin, uMax))
    {
        for (const WindowPtr& pWindow : manager.GetWindows())
        {
            if (pWindow->m_bInvalid && IsWindowVisible(pWindow->m_hWnd) &&
                IsForWindow(manager, pWindow->m_hWnd, hWnd))
            {
                *lpMsg = MakeMessage(manager, pWindow->m_hWnd, WM_PAINT, 0, 0);
                // WM_PAINT is never dequeued. It comes back on every retrieval until the window is
                // validated, normally by BeginPaint.
                return true;
            }
        }
    }
    if (IsInRange(WM_TIMER, uMin, uMax))
    {
        const uint64_t nNow = GetTickNow();
        for (Timer& timer : manager.m_timers)
        {
            if (timer.m_nDue <= nNow && IsForWindow(manager, timer.m_hWnd, hWnd))
            {
                *lpMsg = MakeMessage(manager, timer.m_hWnd, WM_TIMER, timer.m_nId,
                                     reinterpret_cast<LPARAM>(timer.m_pfnProc));
                // The next due time counts from now, not from the old due time, so a late timer
                // fires once rather than catching up. The first due timer in list order wins.
                if (bRemove)
                    timer.m_nDue = nNow + timer.m_uElapse;
                return true;
            }
        }
    }
    return false;
}

void WaitForInput()
{
    WindowManager& manager = WindowManager::Get();
    // The wait is in milliseconds until the earliest timer, 0 if one is overdue, or UINT64_MAX
    // with no timers. With timers due in 30 and 5 it is 5.
    uint64_t nWait = UINT64_MAX;
    const uint64_t nNow = GetTickNow();
    for (const Timer& timer : manager.m_timers)
        nWait = std::min(nWait, timer.m_nDue > nNow ? timer.m_nDue - nNow : 0);
    // If the host does not end the wait, a sleep stands in, capped at one second so the caller's
    // loop retries at least that often.
    if (GetHost().m_pfnWaitEvent(nWait))
        return;
    // Without windows only a timer can end the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint64_t>(nWait, 1000)));
}

} // namespace

// Returns -1 for a null MSG or an unknown filter window. It loops until a message is retrieved,
// and only WM_QUIT gives FALSE.
BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    if (!lpMsg)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (hWnd && !WindowManager::Get().Find(hWnd))
        return -1;
    while (!RetrieveMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true))
        WaitForInput();
    return lpMsg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg)
{
    if (!lpMsg)
        return FALSE;
    // Only the PM_REMOVE bit is looked at; other flags have no effect.
    return RetrieveMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0)
               ? TRUE
               : FALSE;
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg)
{
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN))
        return FALSE;
    // Layout-independent characters only: letters, digits and the control keys.
    const WPARAM nKey = lpMsg->wParam;
    WPARAM nChar = 0;
    // The case follows Shift XOR Caps Lock. 'A' with both held gives 'a'; with either one alone it
    // gives 'A'.
    if (nKey >= 'A' && nKey <= 'Z')
    {
        const HostKeyState state = GetHost().m_pfnGetKeyState();
        const bool bUpper = state.m_bShift != state.m_bCapsLock;
        nChar = bUpper ? nKey : nKey - 'A' + 'a';
    }
    else if ((nKey >= '0' && nKey <= '9') || nKey == VK_SPACE || nKey == VK_RETURN ||
             nKey == VK_ESCAPE || nKey == VK_BACK || nKey == VK_TAB)
        nChar = nKey == VK_RETURN ? '\r' : nKey;
    // Any other key gives no character, nothing is queued and the result is FALSE.
    if (!nChar)
        return FALSE;
    MSG msg = *lpMsg;
    msg.message = lpMsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    msg.wParam = nChar;
    // The character goes to the front so it is retrieved right after its key-down, ahead of
    // anything else already queued.
    WindowManager::Get().m_queue.push_front(msg);
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg)
{
    if (!lpMsg)
        return 0;
    // A WM_TIMER carrying a callback calls the callback directly with the current tick and never
    // reaches the window procedure.
    if (lpMsg->message == WM_TIMER && lpMsg->lParam)
    {
        reinterpret_cast<TIMERPROC>(lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam,
                                                   static_cast<DWORD>(GetTickNow()));
        return 0;
    }
    // Messages posted without a window are dropped here, returning 0.
    if (!lpMsg->hwnd)
        return 0;
    WindowPtr pWindow = WindowManager::Get().Find(lpMsg->hwnd);
    if (!pWindow)
        return 0;
    return CallWindow(pWindow, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    WindowManager& manager = WindowManager::Get();
    // A null window is allowed and queues a thread message. An unknown window fails.
    if (hWnd && !manager.Find(hWnd))
        return FALSE;
    manager.m_queue.push_back(MakeMessage(manager, hWnd, Msg, wParam, lParam));
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    // The window procedure is called at once, bypassing the queue. An unknown window gives 0.
    return pWindow ? CallWindow(pWindow, Msg, wParam, lParam) : 0;
}

void WINAPI PostQuitMessage(int nExitCode)
{
    WindowManager& manager = WindowManager::Get();
    // This only sets a flag, so repeated calls give one WM_QUIT, with the last exit code.
    manager.m_bQuit = true;
    manager.m_nQuitCode = nExitCode;
}

LONG WINAPI GetMessageTime()
{
    return static_cast<LONG>(WindowManager::Get().m_dwMessageTime);
}

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    WindowManager& manager = WindowManager::Get();
    if (hWnd && !manager.Find(hWnd))
        return 0;
    // The interval is clamped to the USER_TIMER_MINIMUM to USER_TIMER_MAXIMUM range.
    uElapse = std::max<UINT>(USER_TIMER_MINIMUM, std::min<UINT>(uElapse, USER_TIMER_MAXIMUM));
    auto it = std::find_if(manager.m_timers.begin(), manager.m_timers.end(),
                           [&](const Timer& timer)
                           { return timer.m_hWnd == hWnd && timer.m_nId == nIDEvent; });
    // A thread timer whose id matches no existing one gets a fresh id from the counter. An
    // existing thread timer id is reused and reset.
    if (!hWnd && it == manager.m_timers.end())
        nIDEvent = manager.m_nNextTimerId++;
    Timer timer{hWnd, nIDEvent, uElapse, lpTimerFunc, GetTickNow() + uElapse};
    // Setting an existing window-and-id pair replaces it and restarts its countdown.
    if (it != manager.m_timers.end())
        *it = timer;
    else
        manager.m_timers.push_back(timer);
    return hWnd ? (nIDEvent ? nIDEvent : 1) : nIDEvent;
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    WindowManager& manager = WindowManager::Get();
    // Both the window and the id must match exactly; otherwise FALSE with ERROR_INVALID_PARAMETER.
    auto it = std::find_if(manager.m_timers.begin(), manager.m_timers.end(),
                           [&](const Timer& timer)
                           { return timer.m_hWnd == hWnd && timer.m_nId == uIDEvent; });
    if (it == manager.m_timers.end())
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    manager.m_timers.erase(it);
    // A WM_TIMER already taken but not dispatched is harmless; queued ones do not exist.
    return TRUE;
}
