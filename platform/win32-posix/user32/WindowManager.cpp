// The state of the user functions and the host video under it: handles, classes, the client
// surfaces and their way to the screen.
#include "platform/win32-posix/user32/WindowManager.h"

#include "platform/win32-posix/user32/CursorDisplay.h"
#include "platform/win32-posix/include/Cursors.h"
#include "platform/win32-posix/include/Dialogs.h"
#include "platform/win32-posix/include/Gdi.h"
#include "platform/win32-posix/user32/InvalidRegion.h"
#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/kernel32/StartupInfo.h"
#include "platform/win32-posix/include/SystemMetrics.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

namespace quarn::win32
{
namespace
{

// Gives the key that AddClass, FindClass and RemoveClass all use, so "Button" and "BUTTON" name
// the same class. Each byte goes through unsigned char first, because std::tolower takes no
// negative values other than EOF.
std::string LowerCase(const char* psz)
{
    std::string str(psz);
    for (char& c : str)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return str;
}

// A name pointer whose value fits in 16 bits is an atom, not a string, so FindClass never reads
// through it.
bool IsAtom(LPCSTR lpName)
{
    return reinterpret_cast<ULONG_PTR>(lpName) <= 0xFFFF;
}

// Rows are addressed with an int stride by the host.
constexpr int kMaxSurfaceWidth = INT32_MAX / 4;

// Zero-filled, so a new surface starts black. The count is multiplied in size_t so that large
// sizes do not overflow int, for example 800 x 600 gives 480000 pixels. A failed allocation
// returns false instead of throwing.
bool AllocatePixels(std::vector<uint32_t>& pixels, int nWidth, int nHeight)
{
    try
    {
        pixels.assign(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight), 0);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// The surface's 32-bit rows, packed; none when there is no room for them.
std::vector<uint32_t> CopyPixels(const QuarnSurface& surface)
{
    // Rows are packed at width * 4 bytes, which drops any extra stride the host's rows have. If
    // allocation fails the vector is empty, and PrepareSurface then keeps nothing.
    std::vector<uint32_t> pixels;
    if (AllocatePixels(pixels, surface.m_nWidth, surface.m_nHeight))
        for (int y = 0; y < surface.m_nHeight; ++y)
            std::memcpy(pixels.data() + static_cast<ptrdiff_t>(y) * surface.m_nWidth,
                        surface.Row(y), static_cast<size_t>(surface.m_nWidth) * 4);
    return pixels;
}

// Draws the window straight into its host window when the host lends the pixels.
bool LendHostPixels(Window& window, int nWidth, int nHeight)
{
    // The host's pixels are taken only when they match the exact size, have 32 bits and have a
    // stride of at least one row; otherwise the caller allocates its own. Lending leaves m_pixels
    // empty, and PrepareSurface later uses that to tell lent pixels apart.
    const HostOps& host = GetHost();
    if (!window.m_pHostWindow || !host.m_pfnLendPixels)
        return false;
    const QuarnSurface lent = host.m_pfnLendPixels(window.m_pHostWindow.get(), nWidth, nHeight);
    if (!lent.m_pTopRow || lent.m_nWidth != nWidth || lent.m_nHeight != nHeight ||
        lent.m_nBitCount != 32 || lent.m_nStride < static_cast<ptrdiff_t>(nWidth) * 4)
        return false;
    // Black until painted, as our own pixels are.
    for (int y = 0; y < nHeight; ++y)
        std::memset(lent.Row(y), 0, static_cast<size_t>(nWidth) * 4);
    QuarnSurface& surface = window.m_surface;
    surface.m_pTopRow = lent.m_pTopRow;
    surface.m_nStride = lent.m_nStride;
    surface.m_nWidth = nWidth;
    surface.m_nHeight = nHeight;
    return true;
}

} // namespace

WindowManager& WindowManager::Get()
{
    // Never destroyed: windows may still be torn down by other static destructors.
    static WindowManager* s_pManager = new WindowManager;
    return *s_pManager;
}

// Registers the built-in dialog class before any program class. Its atom comes from WC_DIALOG, and
// AddClass keeps a nonzero atom, so lookups by that atom find this class.
WindowManager::WindowManager()
{
    m_nStartupShow = GetStartupShowCommand();

    auto pDialogClass = std::make_shared<WindowClass>();
    pDialogClass->m_strName = kDialogClassName;
    pDialogClass->m_atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(WC_DIALOG));
    pDialogClass->m_bSystem = true;
    WNDCLASSA& wc = pDialogClass->m_wc;
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProcA;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    AddClass(std::move(pDialogClass));
}

WindowPtr WindowManager::FindQuietly(HWND hWnd) const
{
    // Sets no error. Callers use it where a window may be gone on purpose, such as after a handler
    // that could have destroyed it.
    auto it = m_windows.find(hWnd);
    return it == m_windows.end() ? nullptr : it->second;
}

WindowPtr WindowManager::Find(HWND hWnd) const
{
    WindowPtr pWindow = FindQuietly(hWnd);
    if (!pWindow)
        SetLastError(kErrorInvalidWindowHandle);
    return pWindow;
}

// A linear scan. A null host pointer matches nothing, although child windows all have a null host
// window.
WindowPtr WindowManager::FindByHostWindow(const HostWindow* pHostWindow) const
{
    for (const auto& entry : m_windows)
    {
        if (pHostWindow && entry.second->m_pHostWindow.get() == pHostWindow)
            return entry.second;
    }
    return nullptr;
}

// Icons use the same counter, so an icon handle never equals a window handle. Starting from
// 0x10000, the first window gets 0x10004 and the next 0x10008.
HWND WindowManager::AddWindow(WindowPtr pWindow)
{
    // Handles count up and are never reused, so a stale one cannot name a new window.
    m_nLastHandle += 4;
    HWND hWnd = reinterpret_cast<HWND>(m_nLastHandle);
    pWindow->m_hWnd = hWnd;
    m_windows.emplace(hWnd, std::move(pWindow));
    return hWnd;
}

void WindowManager::RemoveWindow(HWND hWnd)
{
    m_windows.erase(hWnd);
}

// Returns a copy, so callers such as DestroyRelatives can destroy windows while they loop. The map
// is ordered by handle, and handles only count up.
std::vector<WindowPtr> WindowManager::GetWindows() const
{
    std::vector<WindowPtr> windows;
    for (const auto& entry : m_windows)
        windows.push_back(entry.second);
    return windows;
}

// The desktop window is made on first use. Its rectangles are reset to the screen size on every
// call, so they follow the current system metrics.
HWND WindowManager::GetDesktop()
{
    if (!m_hDesktop)
    {
        auto pDesktop = std::make_shared<Window>();
        pDesktop->m_bDesktop = true;
        pDesktop->m_dwStyle = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
        pDesktop->m_pfnWndProc = DefWindowProcA;
        m_hDesktop = AddWindow(std::move(pDesktop));
    }
    WindowPtr pDesktop = FindQuietly(m_hDesktop);
    const RECT rcScreen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    pDesktop->m_rcWindow = rcScreen;
    pDesktop->m_rcClient = rcScreen;
    return m_hDesktop;
}

HICON WindowManager::AddIcon(std::unique_ptr<IconImage> pIcon)
{
    m_nLastHandle += 4;
    HICON hIcon = reinterpret_cast<HICON>(m_nLastHandle);
    m_icons.emplace(hIcon, std::move(pIcon));
    return hIcon;
}

const IconImage* WindowManager::FindIcon(HICON hIcon) const
{
    auto it = m_icons.find(hIcon);
    return it == m_icons.end() ? nullptr : it->second.get();
}

// A null name finds nothing. Atoms are matched by a linear scan over all classes, and strings by
// their lower-case key.
std::shared_ptr<WindowClass> WindowManager::FindClass(LPCSTR lpClassName) const
{
    if (!lpClassName)
        return nullptr;
    if (IsAtom(lpClassName))
    {
        const ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(lpClassName));
        for (const auto& entry : m_classes)
        {
            if (entry.second->m_atom == atom)
                return entry.second;
        }
        return nullptr;
    }
    auto it = m_classes.find(LowerCase(lpClassName));
    return it == m_classes.end() ? nullptr : it->second;
}

// A name already present in any case is refused, and the class is not added. Classes without an
// atom get the next one after 0xC000, so the first registered class gets 0xC001.
bool WindowManager::AddClass(std::shared_ptr<WindowClass> pClass)
{
    const std::string strKey = LowerCase(pClass->m_strName.c_str());
    if (m_classes.count(strKey))
        return false;
    if (pClass->m_atom == 0)
        pClass->m_atom = ++m_nLastAtom;
    m_classes.emplace(strKey, std::move(pClass));
    return true;
}

bool WindowManager::RemoveClass(const std::shared_ptr<WindowClass>& pClass)
{
    return m_classes.erase(LowerCase(pClass->m_strName.c_str())) > 0;
}

// Does nothing once InitVideo has succeeded.
void WindowManager::StartVideo()
{
    if (!m_bVideo)
        StartHostVideo();
}

// m_bVideo is set only after the host succeeds, so a failed start is tried again on the next call.
// The cursor is put on screen as soon as video is up.
bool WindowManager::InitVideo()
{
    if (m_bVideo)
        return true;
    if (!GetHost().m_pfnInitVideo())
        return false;
    m_bVideo = true;
    ShowCurrentCursorOnScreen();
    return true;
}

// Walks up parent handles. If a child's parent is gone, the walk stops and returns that child.
WindowPtr WindowManager::GetTopLevel(WindowPtr pWindow) const
{
    while (pWindow && pWindow->IsChild())
    {
        WindowPtr pParent = FindQuietly(pWindow->m_hParent);
        if (!pParent)
            break;
        pWindow = std::move(pParent);
    }
    return pWindow;
}

// A child's client rectangle is relative to its parent's client area, so the parents' origins are
// added up. For example, a child at (10, 20) in a parent whose client area is at (100, 50) on
// screen lands at (110, 70).
POINT WindowManager::GetClientOriginOnScreen(const Window& window) const
{
    POINT pt = {window.m_rcClient.left, window.m_rcClient.top};
    if (window.IsChild())
    {
        if (WindowPtr pParent = FindQuietly(window.m_hParent))
        {
            const POINT ptParent = GetClientOriginOnScreen(*pParent);
            pt.x += ptParent.x;
            pt.y += ptParent.y;
        }
    }
    return pt;
}

void WindowManager::ResizeSurface(Window& window)
{
    // Nothing drawn and nothing drawing yet: the first device context makes the surface.
    if (!window.m_surface.m_pTopRow && window.m_dcs.empty())
        return;
    PrepareSurface(window);
}

void WindowManager::PrepareSurface(Window& window)
{
    const int nWidth = std::max(0, window.ClientWidth());
    const int nHeight = std::max(0, window.ClientHeight());
    QuarnSurface& surface = window.m_surface;
    if (surface.m_pTopRow && surface.m_nWidth == nWidth && surface.m_nHeight == nHeight)
        return;
    // What was drawn stays where it was, as on Windows; the new part waits for paint. Lent
    // pixels are copied out first: asked for new ones, the host may take them back.
    const int nOldWidth = surface.m_pTopRow ? surface.m_nWidth : 0;
    const int nOldHeight = surface.m_pTopRow ? surface.m_nHeight : 0;
    // Pixels are lent when a surface exists but the window's own pixel vector is empty.
    const bool bLent = surface.m_pTopRow && window.m_pixels.empty();
    std::vector<uint32_t> oldPixels = bLent ? CopyPixels(surface) : std::move(window.m_pixels);
    window.m_pixels.clear();
    surface.m_pTopRow = nullptr;
    surface.m_nStride = 0;
    surface.m_nWidth = 0;
    surface.m_nHeight = 0;
    surface.m_nBitCount = 32;
    // A client area too large to hold keeps no pixels, and draws nowhere, rather than failing.
    if (nWidth <= 0 || nHeight <= 0 || nWidth > kMaxSurfaceWidth || window.IsChild() ||
        window.m_bDesktop)
        return;
    if (!LendHostPixels(window, nWidth, nHeight))
    {
        if (!AllocatePixels(window.m_pixels, nWidth, nHeight))
            return;
        surface.m_pTopRow = reinterpret_cast<uint8_t*>(window.m_pixels.data());
        surface.m_nStride = static_cast<ptrdiff_t>(nWidth) * 4;
        surface.m_nWidth = nWidth;
        surface.m_nHeight = nHeight;
    }
    // No old pixels means nothing to keep, so the whole surface stays black.
    if (oldPixels.empty())
        return;
    // Keeps the overlap of the old and new sizes. Going from 800 x 600 to 640 x 700 keeps 640
    // columns of the first 600 rows, and rows 600 to 699 stay black until painted.
    const int nKeepWidth = std::min(nOldWidth, nWidth);
    const int nKeepHeight = std::min(nOldHeight, nHeight);
    for (int y = 0; y < nKeepHeight; ++y)
        std::memcpy(surface.Row(y), oldPixels.data() + static_cast<ptrdiff_t>(y) * nOldWidth,
                    static_cast<size_t>(nKeepWidth) * 4);
}

void WindowManager::Present(Window& window, const RECT& rc)
{
    HostWindow* pHostWindow = window.m_pHostWindow.get();
    // Nothing is shown without a host window or pixels, or for an empty rectangle.
    if (!pHostWindow || !window.m_surface.m_pTopRow || rc.left >= rc.right || rc.top >= rc.bottom)
        return;
    if (window.m_nPaintDepth > 0)
    {
        // Shown all at once by EndPaint.
        AddToBounds(window.m_rcPendingPresent, window.m_bPendingPresent, rc);
        return;
    }
    GetHost().m_pfnPresent(pHostWindow, window.m_surface, rc);
}

} // namespace quarn::win32
