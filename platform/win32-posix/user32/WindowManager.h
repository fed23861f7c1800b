// The one object that holds the state of the user functions: window classes, windows by
// handle, the message queue, timers, activation, focus and capture, and the SDL2 video they
// run on. One user-interface thread uses it, so it takes no locks.
#pragma once

#include "platform/win32-posix/include/Dialogs.h"
#include "platform/win32-posix/include/MessageQueue.h"
#include "platform/win32-posix/gdi32/Surface.h"
#include "platform/win32-posix/include/Window.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32-posix/user32/IconImage.h"

struct SDL_Window;
struct SDL_Surface;

namespace quarn::win32
{

constexpr DWORD kErrorInvalidWindowHandle = 1400;
constexpr DWORD kErrorTlwWithWsChild = 1406;
constexpr DWORD kErrorCannotFindWndClass = 1407;
constexpr DWORD kErrorClassAlreadyExists = 1410;
constexpr DWORD kErrorClassDoesNotExist = 1411;
constexpr DWORD kErrorClassHasWindows = 1412;
constexpr DWORD kErrorInvalidIndex = 1413;
constexpr DWORD kErrorResourceDataNotFound = 1812;

struct WindowClass
{
    std::string m_strName;
    std::string m_strMenuName;
    ATOM m_atom = 0;
    WNDCLASSA m_wc{}; // its name pointers are not kept; see the strings above
    std::vector<BYTE> m_extra;
    int m_nWindows = 0;
    bool m_bSystem = false; // built in, never unregistered
};

struct SdlWindowDeleter
{
    void operator()(SDL_Window* pWindow) const;
};
struct SdlSurfaceDeleter
{
    void operator()(SDL_Surface* pSurface) const;
};

struct Window
{
    HWND m_hWnd = nullptr;
    std::shared_ptr<WindowClass> m_pClass;
    WNDPROC m_pfnWndProc = nullptr;
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    HWND m_hParent = nullptr; // child windows only
    HWND m_hOwner = nullptr;  // top-level windows only
    HINSTANCE m_hInstance = nullptr;
    LONG_PTR m_nId = 0;
    LONG_PTR m_nUserData = 0;
    std::vector<BYTE> m_extra;
    std::string m_strText;
    bool m_bDesktop = false;
    bool m_bDestroying = false;

    // In the parent's client coordinates, which are the screen's for top-level windows.
    RECT m_rcWindow{};
    RECT m_rcClient{};

    // Invalid region, as its bounding rectangle in client coordinates.
    bool m_bInvalid = false;
    bool m_bErase = false;
    RECT m_rcUpdate{};
    // What DefWindowProc's WM_ERASEBKGND fills: the update rectangle while painting starts,
    // otherwise the whole client area (m_bEraseAll).
    bool m_bEraseAll = true;
    RECT m_rcErase{};

    // The client area's pixels: our own 32-bit surface, copied to the SDL window when drawn on,
    // since SDL's window surface changes with every resize and has the driver's pixel format.
    std::unique_ptr<SDL_Window, SdlWindowDeleter> m_pSdlWindow;
    std::unique_ptr<SDL_Surface, SdlSurfaceDeleter> m_pPixels;
    QuarnSurface m_surface;
    int m_nPaintDepth = 0;
    bool m_bPendingPresent = false;
    RECT m_rcPendingPresent{};
    std::vector<HDC> m_dcs; // device contexts still open on m_surface

    // Modal dialogs.
    bool m_bDialogEnded = false;
    INT_PTR m_nDialogResult = 0;
    HWND m_hDisabledOwner = nullptr; // disabled by DialogBoxParamA, enabled by EndDialog

    bool IsChild() const { return (m_dwStyle & WS_CHILD) != 0; }
    bool IsVisible() const { return (m_dwStyle & WS_VISIBLE) != 0; }
    bool IsEnabled() const { return (m_dwStyle & WS_DISABLED) == 0; }
    int ClientWidth() const { return m_rcClient.right - m_rcClient.left; }
    int ClientHeight() const { return m_rcClient.bottom - m_rcClient.top; }
};

using WindowPtr = std::shared_ptr<Window>;

struct Timer
{
    HWND m_hWnd;
    UINT_PTR m_nId;
    UINT m_uElapse;
    TIMERPROC m_pfnProc;
    uint64_t m_nDue; // milliseconds on SDL's clock
};

class WindowManager
{
public:
    static WindowManager& Get();

    // Handles: a stale or forged one finds nothing and sets ERROR_INVALID_WINDOW_HANDLE.
    WindowPtr Find(HWND hWnd) const;
    WindowPtr FindQuietly(HWND hWnd) const;
    WindowPtr FindBySdlId(uint32_t nSdlId) const;
    HWND AddWindow(WindowPtr pWindow);
    void RemoveWindow(HWND hWnd);
    std::vector<WindowPtr> GetWindows() const; // in creation order
    HWND GetDesktop();

    std::shared_ptr<WindowClass> FindClass(LPCSTR lpClassName) const;
    bool AddClass(std::shared_ptr<WindowClass> pClass);
    bool RemoveClass(const std::shared_ptr<WindowClass>& pClass);

    bool InitVideo();

    // Root and screen geometry.
    WindowPtr GetTopLevel(WindowPtr pWindow) const;
    POINT GetClientOriginOnScreen(const Window& window) const;

    // The client surface: resized with the window, drawn pixels shown on the SDL window.
    void ResizeSurface(Window& window);
    void Present(Window& window, const RECT& rc);

    // Message queue.
    std::deque<MSG> m_queue;
    bool m_bQuit = false;
    int m_nQuitCode = 0;
    DWORD m_dwMessageTime = 0;
    std::vector<Timer> m_timers;
    UINT_PTR m_nNextTimerId = 1;

    HWND m_hActive = nullptr;
    HWND m_hFocus = nullptr;
    HWND m_hCapture = nullptr;
    UINT m_uMouseButtons = 0; // MK_ flags of the buttons held, from the events seen
    POINT m_ptCursor{};       // on the screen, from the last mouse event

    // Icons by handle, and the shared icon of each icon group loaded.
    HICON AddIcon(std::unique_ptr<IconImage> pIcon);
    const IconImage* FindIcon(HICON hIcon) const;
    std::map<WORD, HICON> m_iconsByResource;
    HICON m_hApplicationIcon = nullptr;

    // The show command given by the program that started this one, for the first ShowWindow.
    int m_nStartupShow = -1;

private:
    WindowManager();

    std::map<HWND, WindowPtr> m_windows;
    std::map<std::string, std::shared_ptr<WindowClass>> m_classes; // by lower-case name
    std::map<HICON, std::unique_ptr<IconImage>> m_icons;
    uintptr_t m_nLastHandle = 0x10000;
    ATOM m_nLastAtom = 0xC000;
    HWND m_hDesktop = nullptr;
    bool m_bVideo = false;
};

// Calls the window's procedure, keeping the window alive through the call.
LRESULT CallWindow(const WindowPtr& pWindow, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Pumps SDL2's events into the queue as messages; input for disabled windows is dropped.
void PumpSdlEvents();

// Milliseconds on the clock that stamps messages and runs timers.
DWORD GetTickNow();

// The colour of a class background: a brush, or a system colour index plus one.
bool GetBackgroundColor(HBRUSH hbr, COLORREF* pColor);

// Adds a client rectangle (NULL: all of it) to the window's invalid region.
void InvalidateClient(Window& window, const RECT* pRect, bool bErase);

// Grows rcBounds to hold rc too; when bHasBounds is false, rcBounds becomes rc. Either way
// bHasBounds is then true.
void AddToBounds(RECT& rcBounds, bool& bHasBounds, const RECT& rc);

// Makes a top-level window the active one (or none), sending WM_ACTIVATE and moving the
// keyboard focus as Windows does; bRaise also raises its SDL window.
void ActivateWindow(HWND hWnd, bool bRaise);

// Shows or hides a window; returns whether it was visible. bStartup lets the starting
// program's show command replace the first plain show of the process.
bool ShowWindowNow(const WindowPtr& pWindow, int nCmdShow, bool bStartup);

// The built-in dialog class's window procedure is DefDlgProcA; its window data holds the
// dialog procedure (DWLP_DLGPROC).
constexpr const char* kDialogClassName = "#32770";

} // namespace quarn::win32
