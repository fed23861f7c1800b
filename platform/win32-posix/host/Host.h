// The windowing system under the user functions, as one table of operations chosen once at
// start. The window and message code sees only this table and opaque host windows, so the
// backend (or a test's own) can change without touching them. Top-level windows are host
// windows whose content is the client area; child windows never reach the host.
#pragma once

#include "platform/win32-posix/user32/MessageBoxButtons.h"
#include "platform/win32-posix/gdi32/Surface.h"
#include "platform/win32-posix/include/Win32Types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quarn::win32
{

struct HostWindow; // defined by the backend
struct IconImage;

struct HostWindowStyle
{
    bool m_bResizable = false;
    bool m_bBordered = false;
    bool m_bTopMost = false;    // at creation only
    bool m_bToolWindow = false; // at creation only: kept off the task bar
};

enum class HostShow
{
    Hide,
    Show,
    Maximize,
    Minimize,
    Restore, // from minimized or maximized; nothing otherwise
};

enum class HostEventType
{
    Exposed,
    Resized, // m_x, m_y: the new client size
    Moved,   // m_x, m_y: the new client origin on the screen
    Close,
    FocusGained,
    FocusLost,
    MouseMove, // m_x, m_y: in the client area
    MouseDown,
    MouseUp,
    KeyDown,
    KeyUp,
};

enum class HostButton
{
    None,
    Left,
    Middle,
    Right,
};

struct HostEvent
{
    HostEventType m_type = HostEventType::Exposed;
    HostWindow* m_pWindow = nullptr;
    DWORD m_dwTime = 0; // on the host's clock
    int m_x = 0;
    int m_y = 0;
    bool m_bMaximized = false; // Resized
    HostButton m_button = HostButton::None;
    int m_nClicks = 0;
    bool m_bLeftHeld = false; // MouseMove
    WPARAM m_nVirtualKey = 0; // keys the host has no virtual key for are not reported
    int m_nScanCode = 0;
    bool m_bAlt = false;
    bool m_bRepeat = false;
};

struct HostKeyState
{
    bool m_bShift = false;
    bool m_bControl = false;
    bool m_bCapsLock = false;
};

enum class HostMessageIcon
{
    None,
    Error,
    Warning,
    Information,
};

struct HostMessageBox
{
    HostWindow* m_pOwner = nullptr;
    const char* m_pszCaption = "";
    const char* m_pszText = "";
    HostMessageIcon m_icon = HostMessageIcon::None;
    std::vector<MessageBoxButton> m_buttons; // the first answers Return
    int m_nEscapeButton = 0;                 // the id Escape answers, or 0
};

enum class HostCursor
{
    None, // hidden
    Arrow,
    IBeam,
    Wait,
};

struct HostOps
{
    // Video comes up on first use and stays up for the life of the process: true when it is up,
    // at once when it already was. It may run on a thread of its own (StartHostVideo), so it
    // uses nothing of the table.
    bool (*m_pfnInitVideo)();
    bool (*m_pfnIsVideoUp)();
    // Releases what the host keeps for the calling thread, which ends (the video start's); a
    // null entry keeps nothing.
    void (*m_pfnEndThread)();

    // Milliseconds since start: the one clock of messages and timers.
    uint64_t (*m_pfnGetTicks)();
    bool (*m_pfnGetDisplayBounds)(bool bUsable, RECT* pRect);

    // Windows start hidden, sized to their client area (at least one pixel each way).
    HostWindow* (*m_pfnCreateWindow)(const RECT& rcClient, const HostWindowStyle& style,
                                     HostWindow* pModalFor);
    void (*m_pfnDestroyWindow)(HostWindow* pWindow);
    void (*m_pfnSetWindowStyle)(HostWindow* pWindow, const HostWindowStyle& style);
    void (*m_pfnSetWindowTitle)(HostWindow* pWindow, const char* pszTitle);
    void (*m_pfnSetWindowIcon)(HostWindow* pWindow, const IconImage& icon);
    void (*m_pfnMoveWindow)(HostWindow* pWindow, int x, int y);
    void (*m_pfnSizeWindow)(HostWindow* pWindow, int nWidth, int nHeight);
    void (*m_pfnShowWindow)(HostWindow* pWindow, HostShow show);
    void (*m_pfnRaiseWindow)(HostWindow* pWindow);
    bool (*m_pfnIsMaximized)(HostWindow* pWindow);
    // Lends the host window's own 32-bit screen pixels for a client area of this size, so that
    // what is drawn there is shown without a copy; empty when the host cannot (a null entry
    // lends nothing). Their content is undefined. They stay valid until the next call for the
    // window or its destruction.
    QuarnSurface (*m_pfnLendPixels)(HostWindow* pWindow, int nWidth, int nHeight);
    // Shows a rectangle of 32-bit client pixels on the screen: lent pixels as they are, others
    // by copying them.
    void (*m_pfnPresent)(HostWindow* pWindow, const QuarnSurface& pixels, const RECT& rc);

    // Reads the system's events into the host's queue; false without video.
    bool (*m_pfnPumpEvents)();
    // Takes the next event of the host's queue; false when there is none.
    bool (*m_pfnPollEvent)(HostEvent* pEvent);
    // Waits up to nMilliseconds (UINT64_MAX: no limit) for an event; false without video.
    bool (*m_pfnWaitEvent)(uint64_t nMilliseconds);
    // Queues an event as if the user had made it; events of other types are refused.
    bool (*m_pfnPushEvent)(const HostEvent& event);
    HostKeyState (*m_pfnGetKeyState)();
    void (*m_pfnCaptureMouse)(bool bCapture);

    // False when no box could be shown; *pnButton is the id chosen, or -1 for none.
    bool (*m_pfnShowMessageBox)(const HostMessageBox& box, int* pnButton);
    void (*m_pfnSetCursor)(HostCursor cursor);
};

// The table in use: the one selected, or the backend's from the first call on. While video
// starts in the background, the call waits for the start to end.
const HostOps& GetHost();

// Starts the host's video on a thread of its own, once; the program goes on meanwhile.
void StartHostVideo();
// True while that start has not been waited for: what would go to the host then can wait for
// video to be up (the pointer's shape).
bool IsHostVideoStarting();

// Chooses the table before any use (tests bring their own); false once one is in use. The
// table must outlive the process's windows.
bool SelectHost(const HostOps& ops);

struct HostWindowDeleter
{
    void operator()(HostWindow* pWindow) const { GetHost().m_pfnDestroyWindow(pWindow); }
};
using HostWindowPtr = std::unique_ptr<HostWindow, HostWindowDeleter>;

} // namespace quarn::win32
