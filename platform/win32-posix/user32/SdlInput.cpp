// SDL2's events as window messages: mouse and keys for the window under them (or the capture
// and focus windows), dropped for disabled windows; exposure, size, position, activation and
// the close button of the SDL windows. Only top-level windows receive input.
#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/testhooks/TestHooks.h"
#include "platform/win32-posix/user32/WindowManager.h"

#include <SDL.h>

#include <algorithm>

namespace quarn::win32
{
namespace
{

struct KeyMapping
{
    SDL_Keycode m_sdlKey;
    WPARAM m_nVirtualKey;
};

const KeyMapping g_keys[] = {
    {SDLK_BACKSPACE, VK_BACK},  {SDLK_TAB, VK_TAB},       {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN}, {SDLK_LSHIFT, VK_SHIFT},  {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},   {SDLK_RCTRL, VK_CONTROL}, {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},       {SDLK_PAUSE, VK_PAUSE},   {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},     {SDLK_PAGEUP, VK_PRIOR},  {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},         {SDLK_HOME, VK_HOME},     {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},           {SDLK_RIGHT, VK_RIGHT},   {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},   {SDLK_DELETE, VK_DELETE}, {SDLK_F1, VK_F1},
    {SDLK_F2, VK_F2},           {SDLK_F3, VK_F3},         {SDLK_F4, VK_F4},
    {SDLK_F5, VK_F5},           {SDLK_F6, VK_F6},         {SDLK_F7, VK_F7},
    {SDLK_F8, VK_F8},           {SDLK_F9, VK_F9},         {SDLK_F10, VK_F10},
    {SDLK_F11, VK_F11},         {SDLK_F12, VK_F12},
};

WPARAM GetVirtualKey(SDL_Keycode sdlKey)
{
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z)
        return static_cast<WPARAM>('A' + (sdlKey - SDLK_a));
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9)
        return static_cast<WPARAM>('0' + (sdlKey - SDLK_0));
    for (const KeyMapping& key : g_keys)
    {
        if (key.m_sdlKey == sdlKey)
            return key.m_nVirtualKey;
    }
    return 0;
}

SDL_Keycode GetSdlKey(WPARAM nVirtualKey)
{
    if (nVirtualKey >= 'A' && nVirtualKey <= 'Z')
        return static_cast<SDL_Keycode>(SDLK_a + (nVirtualKey - 'A'));
    if (nVirtualKey >= '0' && nVirtualKey <= '9')
        return static_cast<SDL_Keycode>(SDLK_0 + (nVirtualKey - '0'));
    for (const KeyMapping& key : g_keys)
    {
        if (key.m_nVirtualKey == nVirtualKey)
            return key.m_sdlKey;
    }
    return SDLK_UNKNOWN;
}

void OffsetRectBy(RECT& rc, int dx, int dy)
{
    rc.left += dx;
    rc.right += dx;
    rc.top += dy;
    rc.bottom += dy;
}

bool AcceptsInput(const WindowManager& manager, const WindowPtr& pWindow)
{
    // A window whose top-level window is disabled gets no input either.
    return pWindow && pWindow->IsEnabled() && manager.GetTopLevel(pWindow)->IsEnabled();
}

// Every queued message, keys included, carries the screen cursor position last recorded in
// m_ptCursor, so TranslateMouse updates that field before it queues anything. The time is SDL's
// millisecond timestamp of the event.
void QueueInput(WindowManager& manager, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                Uint32 uTimestamp)
{
    MSG msg;
    msg.hwnd = hWnd;
    msg.message = uMsg;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = uTimestamp;
    msg.pt = manager.m_ptCursor;
    manager.m_queue.push_back(msg);
}

// Reads SDL's current modifier state, not the event's own. Only Shift and Ctrl have MK_ flags; Alt
// is not reported in mouse messages.
UINT GetKeyFlags()
{
    const SDL_Keymod mod = SDL_GetModState();
    UINT uFlags = 0;
    if (mod & KMOD_SHIFT)
        uFlags |= MK_SHIFT;
    if (mod & KMOD_CTRL)
        uFlags |= MK_CONTROL;
    return uFlags;
}

// Motion and button events keep their window id and coordinates in different members of the SDL
// union, so bMotion picks which ones to read. The coordinates are relative to the SDL window,
// which is the client area of the top-level window.
void TranslateMouse(WindowManager& manager, const SDL_Event& event)
{
    const bool bMotion = event.type == SDL_MOUSEMOTION;
    const Uint32 uWindowId = bMotion ? event.motion.windowID : event.button.windowID;
    WindowPtr pWindow = manager.FindBySdlId(uWindowId);
    if (!pWindow)
        return;
    POINT pt = {bMotion ? event.motion.x : event.button.x,
                bMotion ? event.motion.y : event.button.y};
    const POINT ptOrigin = manager.GetClientOriginOnScreen(*pWindow);
    // Screen position of the cursor: with a client origin of (100,50) and an event at (10,20),
    // m_ptCursor becomes (110,70). It is updated even when the event is dropped further down.
    manager.m_ptCursor = {pt.x + ptOrigin.x, pt.y + ptOrigin.y};

    UINT uMsg = WM_MOUSEMOVE;
    if (!bMotion)
    {
        const bool bDown = event.type == SDL_MOUSEBUTTONDOWN;
        UINT uButton = 0;
        UINT uDown = 0;
        UINT uUp = 0;
        UINT uDouble = 0;
        switch (event.button.button)
        {
            case SDL_BUTTON_LEFT:
                uButton = MK_LBUTTON;
                uDown = WM_LBUTTONDOWN, uUp = WM_LBUTTONUP, uDouble = WM_LBUTTONDBLCLK;
                break;
            case SDL_BUTTON_RIGHT:
                uButton = MK_RBUTTON;
                uDown = WM_RBUTTONDOWN, uUp = WM_RBUTTONUP, uDouble = WM_RBUTTONDBLCLK;
                break;
            case SDL_BUTTON_MIDDLE:
                uButton = MK_MBUTTON;
                uDown = WM_MBUTTONDOWN, uUp = WM_MBUTTONUP, uDouble = WM_MBUTTONDBLCLK;
                break;
            // Buttons other than left, right and middle are dropped here, before the button mask
            // changes.
            default:
                return;
        }
        // The held-button mask lives in the manager so that later WM_MOUSEMOVE messages carry the
        // MK_ flags of the buttons still down.
        if (bDown)
            manager.m_uMouseButtons |= uButton;
        else
            manager.m_uMouseButtons &= ~uButton;
        uMsg = bDown ? uDown : uUp;
        // Without CS_DBLCLKS a double click is two single clicks, as on Windows.
        WindowPtr pTarget = manager.FindQuietly(manager.m_hCapture);
        // The double-click test uses the class of the window that will receive the message: the
        // capture window if there is one, otherwise the window under the cursor.
        const WindowPtr& pClassOwner = pTarget ? pTarget : pWindow;
        // SDL counts clicks in a run as 1, 2, 3, 4 and so on. Only even counts turn into a double
        // click, so four quick presses give down, double, down, double.
        if (bDown && event.button.clicks >= 2 && event.button.clicks % 2 == 0 &&
            pClassOwner->m_pClass && (pClassOwner->m_pClass->m_wc.style & CS_DBLCLKS))
            uMsg = uDouble;
    }

    // With capture held by another window, the position is rebased to that window's client area. A
    // cursor at (110,70) and a capture origin of (200,0) give (-90,70); GET_X_LPARAM on the
    // receiving side restores the sign.
    WindowPtr pTarget = manager.FindQuietly(manager.m_hCapture);
    if (pTarget && pTarget != pWindow)
    {
        const POINT ptTarget = manager.GetClientOriginOnScreen(*pTarget);
        pt = {manager.m_ptCursor.x - ptTarget.x, manager.m_ptCursor.y - ptTarget.y};
    }
    else
        pTarget = pWindow;
    // Checked after redirection, so a disabled capture window receives nothing, even though the
    // window under the cursor may be enabled.
    if (!AcceptsInput(manager, pTarget))
        return;
    QueueInput(manager, pTarget->m_hWnd, uMsg, manager.m_uMouseButtons | GetKeyFlags(),
               MAKELPARAM(pt.x, pt.y), event.common.timestamp);
}

// Keys without a virtual key (GetVirtualKey returns 0) and events for unknown SDL windows are
// dropped before anything else is done.
void TranslateKey(WindowManager& manager, const SDL_Event& event)
{
    WindowPtr pWindow = manager.FindBySdlId(event.key.windowID);
    const WPARAM nVirtualKey = GetVirtualKey(event.key.keysym.sym);
    if (!pWindow || nVirtualKey == 0)
        return;
    // Keys go to the focus window of this top-level window, or to the window itself.
    WindowPtr pTarget = manager.FindQuietly(manager.m_hFocus);
    // A focus window that belongs to another top-level window is ignored, and the key goes to the
    // SDL window's own top-level window.
    if (!pTarget || manager.GetTopLevel(pTarget) != pWindow)
        pTarget = pWindow;
    if (!AcceptsInput(manager, pTarget))
        return;
    const bool bDown = event.type == SDL_KEYDOWN;
    // A key counts as a system key when Alt is held, when it is the Alt key itself, or when it is
    // F10 pressed alone. System keys become WM_SYSKEYDOWN and WM_SYSKEYUP.
    const bool bAlt = (event.key.keysym.mod & KMOD_ALT) != 0 || nVirtualKey == VK_MENU;
    const bool bSystem = bAlt || nVirtualKey == VK_F10;
    UINT uMsg = bDown ? (bSystem ? WM_SYSKEYDOWN : WM_KEYDOWN) : (bSystem ? WM_SYSKEYUP : WM_KEYUP);
    // Layout of lParam: repeat count 1 in bits 0 to 15, SDL's scancode (not a hardware one) in
    // bits 16 to 23, Alt in bit 29, previous state in bit 30 and release in bit 31. Releasing A
    // (SDL_SCANCODE_A = 4) gives 0xC0040001.
    LPARAM lParam = 1 | (static_cast<LPARAM>(event.key.keysym.scancode & 0xFF) << 16);
    if (bAlt)
        lParam |= 1L << 29;
    if (!bDown || event.key.repeat)
        lParam |= 1L << 30;
    // Built from an unsigned value because bit 31 is the sign bit of a 32-bit signed type.
    if (!bDown)
        lParam |= static_cast<LPARAM>(1UL << 31);
    // The DWORD cast keeps only the low 32 bits, so on a 64-bit LPARAM a key-up value stays
    // 0xC0040001 instead of being sign-extended.
    QueueInput(manager, pTarget->m_hWnd, uMsg, nVirtualKey,
               static_cast<LPARAM>(static_cast<DWORD>(lParam)), event.common.timestamp);
}

// The window that a click on a disabled owner should bring forward: its enabled popup.
WindowPtr FindEnabledPopup(const WindowManager& manager, HWND hOwner)
{
    // Searches depth first. A visible owned popup that is itself disabled, for example a dialog
    // that has opened a dialog of its own, is searched in turn for its enabled popups. Hidden
    // popups and everything they own are skipped. When several popups qualify, the order of
    // GetWindows decides which one is found.
    for (const WindowPtr& pWindow : manager.GetWindows())
    {
        if (pWindow->m_hOwner == hOwner && pWindow->IsVisible())
        {
            if (pWindow->IsEnabled())
                return pWindow;
            if (WindowPtr pDeeper = FindEnabledPopup(manager, pWindow->m_hWnd))
                return pDeeper;
        }
    }
    return nullptr;
}

void TranslateWindowEvent(WindowManager& manager, const SDL_WindowEvent& event)
{
    WindowPtr pWindow = manager.FindBySdlId(event.windowID);
    if (!pWindow)
        return;
    switch (event.event)
    {
        // The whole client surface is presented at once so the exposed area shows the last pixels.
        // The invalidation then makes the program repaint it through WM_PAINT.
        case SDL_WINDOWEVENT_EXPOSED:
            manager.Present(*pWindow, {0, 0, pWindow->ClientWidth(), pWindow->ClientHeight()});
            InvalidateClient(*pWindow, nullptr, true);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        {
            const int nOldWidth = pWindow->ClientWidth();
            const int nOldHeight = pWindow->ClientHeight();
            // Our own resizes come back as events (an empty client area as a 1-pixel SDL
            // window); a fixed-size window changes size only through us or by maximising.
            if (event.data1 == std::max(1, nOldWidth) && event.data2 == std::max(1, nOldHeight))
                break;
            // A size change that reaches a window without WS_THICKFRAME and that is not a maximise
            // is ignored, and the recorded rectangles keep their old size.
            const Uint32 uFlags = SDL_GetWindowFlags(pWindow->m_pSdlWindow.get());
            if (!(pWindow->m_dwStyle & WS_THICKFRAME) && !(uFlags & SDL_WINDOW_MAXIMIZED))
                break;
            // The deltas are taken against the true client size, not against the 1-pixel minimum:
            // a client 0 wide reported as 300 gives dx = 300. Both rectangles grow at the right
            // and bottom by the same amount, so the frame insets do not change.
            const int dx = event.data1 - nOldWidth;
            const int dy = event.data2 - nOldHeight;
            pWindow->m_rcClient.right += dx;
            pWindow->m_rcClient.bottom += dy;
            pWindow->m_rcWindow.right += dx;
            pWindow->m_rcWindow.bottom += dy;
            // The surface is resized before the invalidation so the invalid area refers to the new
            // size. WM_SIZE comes last, so its handler sees the updated rectangles and surface.
            manager.ResizeSurface(*pWindow);
            InvalidateClient(*pWindow, nullptr, true);
            const bool bMaximized = (uFlags & SDL_WINDOW_MAXIMIZED) != 0;
            CallWindow(pWindow, WM_SIZE, bMaximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                       MAKELPARAM(pWindow->ClientWidth(), pWindow->ClientHeight()));
            break;
        }
        case SDL_WINDOWEVENT_MOVED:
        {
            // SDL reports the position of the SDL window, which is the client area, so the
            // comparison is against m_rcClient. The echo of a move made by PlaceWindow compares
            // equal and is skipped here.
            const int dx = event.data1 - pWindow->m_rcClient.left;
            const int dy = event.data2 - pWindow->m_rcClient.top;
            if (dx == 0 && dy == 0)
                break;
            OffsetRectBy(pWindow->m_rcClient, dx, dy);
            OffsetRectBy(pWindow->m_rcWindow, dx, dy);
            CallWindow(pWindow, WM_MOVE, 0,
                       MAKELPARAM(pWindow->m_rcClient.left, pWindow->m_rcClient.top));
            break;
        }
        case SDL_WINDOWEVENT_CLOSE:
            // The close button of a disabled window does nothing, as on Windows.
            if (AcceptsInput(manager, pWindow))
                PostMessageA(pWindow->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // An enabled window is activated without raising it again, because the host has
            // already given it focus. Focus given to a disabled window, such as the owner of a
            // modal dialog, passes activation to its enabled popup and raises that popup.
            if (pWindow->IsEnabled())
                ActivateWindow(pWindow->m_hWnd, false);
            else if (WindowPtr pPopup = FindEnabledPopup(manager, pWindow->m_hWnd))
                ActivateWindow(pPopup->m_hWnd, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Activation is cleared only when the window losing focus is the active one. A move to
            // another of these windows arrives as that window's own FOCUS_GAINED event.
            if (manager.m_hActive == pWindow->m_hWnd)
                ActivateWindow(nullptr, false);
            break;
        default:
            break;
    }
}

} // namespace

// Does nothing until video has been initialised. It drains every pending SDL event. Input is only
// appended to the manager's message queue, whereas window events call window procedures directly
// while the pump runs.
void PumpSdlEvents()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    WindowManager& manager = WindowManager::Get();
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    {
        switch (event.type)
        {
            case SDL_WINDOWEVENT:
                TranslateWindowEvent(manager, event.window);
                break;
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                TranslateMouse(manager, event);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                TranslateKey(manager, event);
                break;
            default:
                break;
        }
    }
}

} // namespace quarn::win32

using namespace quarn::win32;

// Builds a native SDL event and pushes it onto SDL's queue, so the event goes through the same
// translation on the next PumpSdlEvents. Only windows that own an SDL window, meaning top-level
// ones, are accepted, and lParam holds client coordinates of that window.
BOOL QuarnSimulateInput(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    WindowPtr pWindow = WindowManager::Get().Find(hWnd);
    if (!pWindow || !pWindow->m_pSdlWindow)
        return FALSE;
    SDL_Event event{};
    const Uint32 uWindowId = SDL_GetWindowID(pWindow->m_pSdlWindow.get());
    switch (uMsg)
    {
        case WM_MOUSEMOVE:
            event.type = SDL_MOUSEMOTION;
            event.motion.windowID = uWindowId;
            event.motion.x = GET_X_LPARAM(lParam);
            event.motion.y = GET_Y_LPARAM(lParam);
            // TranslateMouse does not read this field; held buttons come from the manager's mask,
            // which only button events change.
            event.motion.state = (wParam & MK_LBUTTON) ? SDL_BUTTON_LMASK : 0;
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        {
            // WM_LBUTTONDBLCLK becomes a press with two clicks, which TranslateMouse turns back
            // into a double click only for classes with CS_DBLCLKS. Middle-button messages fall to
            // the default case and are refused.
            const bool bDown = uMsg != WM_LBUTTONUP && uMsg != WM_RBUTTONUP;
            event.type = bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.windowID = uWindowId;
            event.button.button = (uMsg == WM_RBUTTONDOWN || uMsg == WM_RBUTTONUP)
                                      ? SDL_BUTTON_RIGHT
                                      : SDL_BUTTON_LEFT;
            event.button.state = bDown ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = uMsg == WM_LBUTTONDBLCLK ? 2 : 1;
            event.button.x = GET_X_LPARAM(lParam);
            event.button.y = GET_Y_LPARAM(lParam);
            break;
        }
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        {
            const bool bDown = uMsg == WM_KEYDOWN || uMsg == WM_SYSKEYDOWN;
            event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.windowID = uWindowId;
            event.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = GetSdlKey(wParam);
            // A left-Alt modifier is set on system keys so that TranslateKey sees Alt and produces
            // WM_SYSKEY messages again. The simulated scancode stays 0.
            event.key.keysym.mod =
                (uMsg == WM_SYSKEYDOWN || uMsg == WM_SYSKEYUP) ? KMOD_LALT : KMOD_NONE;
            if (event.key.keysym.sym == SDLK_UNKNOWN)
            {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            break;
        }
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
    // SDL_PushEvent returns 1 when the event was queued; 0 (filtered out) and negative values
    // (errors) both give FALSE.
    return SDL_PushEvent(&event) == 1 ? TRUE : FALSE;
}
