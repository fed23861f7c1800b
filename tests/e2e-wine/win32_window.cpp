// What the Wine end-to-end script needs from the Win32 side: top-level windows found by their exact
// title, their rectangles on the screen and their state, and a close request as the close box
// sends it. Runs in the launcher's Wine prefix; handles are printed in decimal.
//
//   win32_window wait TITLE TIMEOUT_MS   waits for a visible window titled TITLE, prints its handle
//   win32_window list TITLE              prints the handles of the visible windows titled TITLE
//   win32_window gone HANDLE TIMEOUT_MS  waits until the window is destroyed or hidden
//   win32_window geometry HANDLE         prints the client area as "x y width height" on the screen
//   win32_window frame HANDLE            prints the window rectangle as "x y width height"
//   win32_window closebox HANDLE         prints the centre of the caption's close box as "x y"
//   win32_window state HANDLE            prints "zoomed visible enabled owner process-id"
//   win32_window close HANDLE            posts WM_SYSCOMMAND SC_CLOSE
//
// Exit status: 0 done, 1 timed out or no such window, 2 usage.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>

namespace
{

// Titles are compared as wide strings, so that accented titles given in UTF-8 on the Unix side
// reach FindWindowExW intact whatever the prefix's ANSI code page.
std::vector<HWND> FindVisibleWindows(const wchar_t* pszTitle)
{
    std::vector<HWND> found;
    HWND hWnd = nullptr;
    while ((hWnd = ::FindWindowExW(nullptr, hWnd, nullptr, pszTitle)) != nullptr)
    {
        if (::IsWindowVisible(hWnd))
            found.push_back(hWnd);
    }
    return found;
}

// Polls until the test holds or the time is up; Win32 has no event for another process's windows.
template <typename Test> bool WaitFor(DWORD nTimeoutMs, Test test)
{
    const ULONGLONG nDeadline = ::GetTickCount64() + nTimeoutMs;
    for (;;)
    {
        if (test())
            return true;
        if (::GetTickCount64() >= nDeadline)
            return false;
        ::Sleep(20);
    }
}

bool ParseNumber(const wchar_t* psz, unsigned long long& nValue)
{
    wchar_t* pEnd = nullptr;
    nValue = std::wcstoull(psz, &pEnd, 0);
    return pEnd != psz && *pEnd == L'\0';
}

bool ParseWindow(const wchar_t* psz, HWND& hWnd)
{
    unsigned long long nValue = 0;
    if (!ParseNumber(psz, nValue))
        return false;
    hWnd = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(nValue));
    return true;
}

unsigned long long ToNumber(HWND hWnd)
{
    return reinterpret_cast<ULONG_PTR>(hWnd);
}

// The close box as the window itself reports it: the points of the title bar's middle row that
// it hit-tests as HTCLOSE. The window answers from its own process, frame drawn by whoever.
bool FindCloseBox(HWND hWnd, POINT& centre)
{
    TITLEBARINFO info = {};
    info.cbSize = sizeof(info);
    if (!::GetTitleBarInfo(hWnd, &info))
        return false;
    const RECT& bar = info.rcTitleBar;
    const LONG nY = (bar.top + bar.bottom) / 2;
    LONG nFirst = -1;
    LONG nLast = -1;
    for (LONG nX = bar.left; nX < bar.right; ++nX)
    {
        DWORD_PTR nHit = HTNOWHERE;
        if (!::SendMessageTimeoutW(hWnd, WM_NCHITTEST, 0, MAKELPARAM(nX, nY), SMTO_ABORTIFHUNG,
                                   2000, &nHit))
            return false;
        if (nHit != HTCLOSE)
            continue;
        if (nFirst < 0)
            nFirst = nX;
        nLast = nX;
    }
    if (nFirst < 0)
        return false;
    centre.x = (nFirst + nLast) / 2;
    centre.y = nY;
    return true;
}

int PrintUsage()
{
    std::fputs("usage: win32_window wait TITLE TIMEOUT_MS | list TITLE | gone HANDLE TIMEOUT_MS |"
               " geometry HANDLE | frame HANDLE | closebox HANDLE | state HANDLE | close HANDLE\n",
               stderr);
    return 2;
}

int NoWindow(HWND hWnd)
{
    std::fprintf(stderr, "win32_window: no window %llu\n", ToNumber(hWnd));
    return 1;
}

int Run(int argc, wchar_t** argv)
{
    const std::wstring strCommand = argv[1];
    unsigned long long nTimeoutMs = 0;
    HWND hWnd = nullptr;
    if (strCommand == L"wait" && argc == 4 && ParseNumber(argv[3], nTimeoutMs))
    {
        std::vector<HWND> found;
        const bool bFound = WaitFor(static_cast<DWORD>(nTimeoutMs),
                                    [&]
                                    {
                                        found = FindVisibleWindows(argv[2]);
                                        return !found.empty();
                                    });
        if (!bFound)
        {
            std::fprintf(stderr, "win32_window: no window titled '%ls'\n", argv[2]);
            return 1;
        }
        std::printf("%llu\n", ToNumber(found.front()));
        return 0;
    }
    if (strCommand == L"list" && argc == 3)
    {
        for (HWND hFound : FindVisibleWindows(argv[2]))
            std::printf("%llu\n", ToNumber(hFound));
        return 0;
    }
    if (strCommand == L"gone" && argc == 4 && ParseWindow(argv[2], hWnd) &&
        ParseNumber(argv[3], nTimeoutMs))
    {
        const bool bGone = WaitFor(static_cast<DWORD>(nTimeoutMs),
                                   [&] { return !::IsWindow(hWnd) || !::IsWindowVisible(hWnd); });
        if (!bGone)
            std::fprintf(stderr, "win32_window: window %llu is still open\n", ToNumber(hWnd));
        return bGone ? 0 : 1;
    }
    if (strCommand == L"geometry" && argc == 3 && ParseWindow(argv[2], hWnd))
    {
        RECT rect = {};
        POINT origin = {0, 0};
        if (!::GetClientRect(hWnd, &rect) || !::ClientToScreen(hWnd, &origin))
            return NoWindow(hWnd);
        std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, rect.right, rect.bottom);
        return 0;
    }
    if (strCommand == L"frame" && argc == 3 && ParseWindow(argv[2], hWnd))
    {
        RECT rect = {};
        if (!::GetWindowRect(hWnd, &rect))
            return NoWindow(hWnd);
        std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top);
        return 0;
    }
    if (strCommand == L"closebox" && argc == 3 && ParseWindow(argv[2], hWnd))
    {
        POINT centre = {};
        if (!FindCloseBox(hWnd, centre))
        {
            std::fprintf(stderr, "win32_window: window %llu shows no close box\n", ToNumber(hWnd));
            return 1;
        }
        std::printf("%ld %ld\n", centre.x, centre.y);
        return 0;
    }
    if (strCommand == L"state" && argc == 3 && ParseWindow(argv[2], hWnd))
    {
        DWORD nProcessId = 0;
        if (!::IsWindow(hWnd) || ::GetWindowThreadProcessId(hWnd, &nProcessId) == 0)
            return NoWindow(hWnd);
        std::printf("%d %d %d %llu %lu\n", ::IsZoomed(hWnd) ? 1 : 0,
                    ::IsWindowVisible(hWnd) ? 1 : 0, ::IsWindowEnabled(hWnd) ? 1 : 0,
                    ToNumber(::GetWindow(hWnd, GW_OWNER)), nProcessId);
        return 0;
    }
    if (strCommand == L"close" && argc == 3 && ParseWindow(argv[2], hWnd))
    {
        // What the close box of the caption sends; the window's own procedure turns it into
        // WM_CLOSE.
        if (!::PostMessageW(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0))
            return NoWindow(hWnd);
        return 0;
    }
    return PrintUsage();
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // Lines end in a bare newline, as the shell that reads them expects.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 2)
        return PrintUsage();
    return Run(argc, argv);
}
