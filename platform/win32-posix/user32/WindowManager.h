// The one object that holds the state of the user functions: window classes, windows by
// handle, the message queue, timers, activation, focus and capture, icons, and the host
// windows they run on. One user-interface thread uses it, so it takes no locks.
#pragma once

#include "platform/win32-posix/user32/IconImage.h"
#include "platform/win32-posix/include/MessageQueue.h"
#include "platform/win32-posix/user32/WindowClassObject.h"
#include "platform/win32-posix/user32/WindowErrors.h"
#include "platform/win32-posix/user32/WindowObject.h"
#include "platform/win32-posix/user32/WindowTimer.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quarn::win32
{

class WindowManager
{
public:
    static WindowManager& Get();

    // Handles: a stale or forged one finds nothing and sets ERROR_INVALID_WINDOW_HANDLE.
    WindowPtr Find(HWND hWnd) const;
    WindowPtr FindQuietly(HWND hWnd) const;
    WindowPtr FindByHostWindow(const HostWindow* pHostWindow) const;
    HWND AddWindow(WindowPtr pWindow);
    void RemoveWindow(HWND hWnd);
    std::vector<WindowPtr> GetWindows() const; // in creation order
    HWND GetDesktop();

    std::shared_ptr<WindowClass> FindClass(LPCSTR lpClassName) const;
    bool AddClass(std::shared_ptr<WindowClass> pClass);
    bool RemoveClass(const std::shared_ptr<WindowClass>& pClass);

    // A top-level window's creation starts video in the background; it is waited for where
    // video is needed (the host window at the end of creation, the display's size).
    void StartVideo();
    bool InitVideo();

    // Root and screen geometry.
    WindowPtr GetTopLevel(WindowPtr pWindow) const;
    POINT GetClientOriginOnScreen(const Window& window) const;

    // The client surface: made when a device context first opens on the window (a window
    // created, sized and shown before it paints allocates once), resized with the window,
    // drawn pixels shown on the host window. A top-level window draws straight into its host
    // window's pixels when the host lends them.
    void ResizeSurface(Window& window);
    void PrepareSurface(Window& window);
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

} // namespace quarn::win32
