// SDL2's events as host events: the window they concern, mouse buttons and keys as Windows
// names them; and the way back, for input a test makes as the user would.
#include "platform/win32-posix/host/sdl/SdlHost.h"

#include "platform/win32-posix/include/WindowMessages.h"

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

// Left and right modifiers, and the keypad's Enter, share one virtual key, so the reverse lookup
// returns the first row listed: VK_SHIFT gives SDLK_LSHIFT and VK_RETURN gives SDLK_RETURN.
// Letters and digits are not listed here because both lookups compute them.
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

// A key that is neither computed nor listed gives 0, which TranslateEvent takes as a key the
// program has no use for.
WPARAM GetVirtualKey(SDL_Keycode sdlKey)
{
    // SDL's letter keycodes are the lower-case characters and Windows' virtual keys the upper-case
    // ones: SDLK_c is 2 past SDLK_a, so it gives 'A' + 2, which is 'C'.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z)
        return static_cast<WPARAM>('A' + (sdlKey - SDLK_a));
    // Digits keep their character: SDLK_7 gives '7'.
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9)
        return static_cast<WPARAM>('0' + (sdlKey - SDLK_0));
    for (const KeyMapping& key : g_keys)
    {
        if (key.m_sdlKey == sdlKey)
            return key.m_nVirtualKey;
    }
    return 0;
}

// This reverses GetVirtualKey. A virtual key with no SDL key gives SDLK_UNKNOWN, which makes
// PushSdlEvent refuse the event.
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

// Buttons past the middle one, such as side buttons, become None.
HostButton GetHostButton(Uint8 uButton)
{
    switch (uButton)
    {
        case SDL_BUTTON_LEFT:
            return HostButton::Left;
        case SDL_BUTTON_RIGHT:
            return HostButton::Right;
        case SDL_BUTTON_MIDDLE:
            return HostButton::Middle;
        default:
            return HostButton::None;
    }
}

// None, and any button without an SDL name, goes out as the left button, so a None that is pushed
// comes back as Left.
Uint8 GetSdlButton(HostButton button)
{
    switch (button)
    {
        case HostButton::Right:
            return SDL_BUTTON_RIGHT;
        case HostButton::Middle:
            return SDL_BUTTON_MIDDLE;
        default:
            return SDL_BUTTON_LEFT;
    }
}

// The caller must already have set pEvent->m_pWindow to a window that is not null. Resize and move
// break out of the switch so that data1 and data2 are copied as the new size or position. The
// other kinds return at once and leave both at 0.
bool TranslateWindowEvent(const SDL_WindowEvent& sdlEvent, HostEvent* pEvent)
{
    switch (sdlEvent.event)
    {
        case SDL_WINDOWEVENT_EXPOSED:
            pEvent->m_type = HostEventType::Exposed;
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            pEvent->m_type = HostEventType::Resized;
            // The maximized state is read when the event is translated, not when SDL queued it.
            pEvent->m_bMaximized = IsSdlWindowMaximized(pEvent->m_pWindow);
            break;
        case SDL_WINDOWEVENT_MOVED:
            pEvent->m_type = HostEventType::Moved;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            pEvent->m_type = HostEventType::Close;
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            pEvent->m_type = HostEventType::FocusGained;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pEvent->m_type = HostEventType::FocusLost;
            return true;
        default:
            return false;
    }
    pEvent->m_x = sdlEvent.data1;
    pEvent->m_y = sdlEvent.data2;
    return true;
}

// False for events the user functions have no use for, or whose window is gone.
bool TranslateEvent(const SDL_Event& sdlEvent, HostEvent* pEvent)
{
    *pEvent = HostEvent();
    pEvent->m_dwTime = sdlEvent.common.timestamp;
    // Each case sets only the fields of its own kind; the reset just above leaves the rest at
    // HostEvent's defaults.
    switch (sdlEvent.type)
    {
        case SDL_WINDOWEVENT:
            pEvent->m_pWindow = FindSdlWindow(sdlEvent.window.windowID);
            // The && keeps TranslateWindowEvent from seeing a window that is already gone.
            return pEvent->m_pWindow && TranslateWindowEvent(sdlEvent.window, pEvent);
        case SDL_MOUSEMOTION:
            pEvent->m_type = HostEventType::MouseMove;
            pEvent->m_pWindow = FindSdlWindow(sdlEvent.motion.windowID);
            pEvent->m_x = sdlEvent.motion.x;
            pEvent->m_y = sdlEvent.motion.y;
            // Only the left button's held state is carried, so a drag with the right button reads
            // as a plain move.
            pEvent->m_bLeftHeld = (sdlEvent.motion.state & SDL_BUTTON_LMASK) != 0;
            return pEvent->m_pWindow != nullptr;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            pEvent->m_type = sdlEvent.type == SDL_MOUSEBUTTONDOWN ? HostEventType::MouseDown
                                                                  : HostEventType::MouseUp;
            pEvent->m_pWindow = FindSdlWindow(sdlEvent.button.windowID);
            pEvent->m_x = sdlEvent.button.x;
            pEvent->m_y = sdlEvent.button.y;
            pEvent->m_button = GetHostButton(sdlEvent.button.button);
            // This is SDL's click count, so the second press of a double click gives 2.
            pEvent->m_nClicks = sdlEvent.button.clicks;
            return pEvent->m_pWindow != nullptr;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            pEvent->m_type =
                sdlEvent.type == SDL_KEYDOWN ? HostEventType::KeyDown : HostEventType::KeyUp;
            pEvent->m_pWindow = FindSdlWindow(sdlEvent.key.windowID);
            pEvent->m_nVirtualKey = GetVirtualKey(sdlEvent.key.keysym.sym);
            pEvent->m_nScanCode = sdlEvent.key.keysym.scancode;
            // Either Alt key sets this flag; Shift and Control are read separately through
            // GetSdlKeyState.
            pEvent->m_bAlt = (sdlEvent.key.keysym.mod & KMOD_ALT) != 0;
            pEvent->m_bRepeat = sdlEvent.key.repeat != 0;
            // A key with no virtual key (GetVirtualKey's 0) is dropped, the same as an event whose
            // window is missing.
            return pEvent->m_pWindow && pEvent->m_nVirtualKey != 0;
        default:
            return false;
    }
}

} // namespace

// This only moves the system's input into SDL's queue. PollSdlEvent reads that queue without
// pumping, so new input appears there only after this call or WaitSdlEvent. A false result tells
// the caller that video is not up.
bool PumpSdlEvents()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    SDL_PumpEvents();
    return true;
}

bool PollSdlEvent(HostEvent* pEvent)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    SDL_Event sdlEvent;
    // SDL_GETEVENT removes each event as it is read. Events that cannot be translated are dropped
    // and the loop tries the next one, so one call may drain several before returning true, or
    // empty the queue and return false.
    while (SDL_PeepEvents(&sdlEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    {
        if (TranslateEvent(sdlEvent, pEvent))
            return true;
    }
    return false;
}

bool WaitSdlEvent(uint64_t nMilliseconds)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    ShowPendingSdlCursor();
    // UINT64_MAX means wait with no limit. Any other time is clamped to INT32_MAX milliseconds,
    // about 24.8 days, because SDL takes an int. The null event pointer leaves the event queued
    // for PollSdlEvent.
    if (nMilliseconds == UINT64_MAX)
        SDL_WaitEvent(nullptr);
    else
        SDL_WaitEventTimeout(nullptr,
                             static_cast<int>(std::min<uint64_t>(nMilliseconds, INT32_MAX)));
    // The result is true even after a timeout: it says only that video is up.
    return true;
}

// Builds the SDL event that TranslateEvent would read back; the window's SDL id lets FindSdlWindow
// find the same host window. Only mouse and key events are made, so any other kind, or a missing
// window, returns false.
bool PushSdlEvent(const HostEvent& event)
{
    if (!event.m_pWindow)
        return false;
    SDL_Event sdlEvent{};
    const Uint32 uWindowId = SDL_GetWindowID(event.m_pWindow->m_pSdl);
    switch (event.m_type)
    {
        case HostEventType::MouseMove:
            sdlEvent.type = SDL_MOUSEMOTION;
            sdlEvent.motion.windowID = uWindowId;
            sdlEvent.motion.x = event.m_x;
            sdlEvent.motion.y = event.m_y;
            // Only the left button's state is set, which matches what TranslateEvent reads.
            sdlEvent.motion.state = event.m_bLeftHeld ? SDL_BUTTON_LMASK : 0;
            break;
        case HostEventType::MouseDown:
        case HostEventType::MouseUp:
        {
            const bool bDown = event.m_type == HostEventType::MouseDown;
            sdlEvent.type = bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            sdlEvent.button.windowID = uWindowId;
            sdlEvent.button.button = GetSdlButton(event.m_button);
            sdlEvent.button.state = bDown ? SDL_PRESSED : SDL_RELEASED;
            sdlEvent.button.clicks = static_cast<Uint8>(event.m_nClicks);
            sdlEvent.button.x = event.m_x;
            sdlEvent.button.y = event.m_y;
            break;
        }
        case HostEventType::KeyDown:
        case HostEventType::KeyUp:
        {
            const bool bDown = event.m_type == HostEventType::KeyDown;
            sdlEvent.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
            sdlEvent.key.windowID = uWindowId;
            sdlEvent.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
            sdlEvent.key.keysym.sym = GetSdlKey(event.m_nVirtualKey);
            // KMOD_LALT falls within KMOD_ALT, so the event reads back with m_bAlt set.
            sdlEvent.key.keysym.mod = event.m_bAlt ? KMOD_LALT : KMOD_NONE;
            // This is checked after the event is filled but before it is pushed, so an unmapped
            // key pushes nothing.
            if (sdlEvent.key.keysym.sym == SDLK_UNKNOWN)
                return false;
            break;
        }
        default:
            return false;
    }
    // SDL_PushEvent returns 1 when the event is queued, 0 when a filter dropped it and a negative
    // value on error; only 1 counts as success.
    return SDL_PushEvent(&sdlEvent) == 1;
}

HostKeyState GetSdlKeyState()
{
    const SDL_Keymod mod = SDL_GetModState();
    HostKeyState state;
    // KMOD_SHIFT and KMOD_CTRL cover both the left and right keys. KMOD_CAPS is the lock's state,
    // not whether the key is held.
    state.m_bShift = (mod & KMOD_SHIFT) != 0;
    state.m_bControl = (mod & KMOD_CTRL) != 0;
    state.m_bCapsLock = (mod & KMOD_CAPS) != 0;
    return state;
}

// With capture on, SDL keeps sending mouse events to the focused window while the pointer is
// outside it, as a drag needs.
void CaptureSdlMouse(bool bCapture)
{
    SDL_CaptureMouse(bCapture ? SDL_TRUE : SDL_FALSE);
}

} // namespace quarn::win32
