// What the end-to-end script needs from the X server beyond xdotool: windows found by their exact
// UTF-8 title, their geometry on the root, and a close request sent as a window manager sends it.
// Window ids are decimal, as xdotool prints them. Only viewable windows count as open.
//
//   x11_window wait TITLE TIMEOUT_MS   waits for an open window titled TITLE and prints its id
//   x11_window list TITLE              prints the ids of the open windows titled TITLE
//   x11_window gone ID TIMEOUT_MS      waits until the window is destroyed or unmapped
//   x11_window geometry ID             prints "x y width height", x and y relative to the root
//   x11_window close ID                asks the window to close (WM_DELETE_WINDOW)
//
// Exit status: 0 done, 1 timed out or no such window, 2 usage or no display.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Windows may vanish between two requests; such a window is simply no longer there.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

bool IsOpen(Display* pDisplay, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(pDisplay, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// The title as window managers show it: _NET_WM_NAME in UTF-8, else WM_NAME.
std::string GetTitle(Display* pDisplay, Window window)
{
    const Atom atomNetName = XInternAtom(pDisplay, "_NET_WM_NAME", False);
    const Atom atomUtf8 = XInternAtom(pDisplay, "UTF8_STRING", False);
    Atom atomType = None;
    int nFormat = 0;
    unsigned long nItems = 0;
    unsigned long nAfter = 0;
    unsigned char* pData = nullptr;
    std::string strTitle;
    if (XGetWindowProperty(pDisplay, window, atomNetName, 0, 4096, False, atomUtf8, &atomType,
                           &nFormat, &nItems, &nAfter, &pData) == Success &&
        pData != nullptr && atomType == atomUtf8 && nFormat == 8)
    {
        strTitle.assign(reinterpret_cast<const char*>(pData), nItems);
        XFree(pData);
        return strTitle;
    }
    if (pData != nullptr)
        XFree(pData);

    XTextProperty text = {};
    if (XGetWMName(pDisplay, window, &text) == 0 || text.value == nullptr)
        return strTitle;
    char** ppList = nullptr;
    int nCount = 0;
    if (Xutf8TextPropertyToTextList(pDisplay, &text, &ppList, &nCount) == Success && nCount > 0)
        strTitle = ppList[0];
    if (ppList != nullptr)
        XFreeStringList(ppList);
    XFree(text.value);
    return strTitle;
}

void CollectWindows(Display* pDisplay, Window window, const std::string& strTitle,
                    std::vector<Window>& found)
{
    Window root = None;
    Window parent = None;
    Window* pChildren = nullptr;
    unsigned int nChildren = 0;
    if (XQueryTree(pDisplay, window, &root, &parent, &pChildren, &nChildren) == 0)
        return;
    for (unsigned int i = 0; i < nChildren; ++i)
    {
        if (IsOpen(pDisplay, pChildren[i]) && GetTitle(pDisplay, pChildren[i]) == strTitle)
            found.push_back(pChildren[i]);
        CollectWindows(pDisplay, pChildren[i], strTitle, found);
    }
    if (pChildren != nullptr)
        XFree(pChildren);
}

std::vector<Window> FindWindows(Display* pDisplay, const std::string& strTitle)
{
    std::vector<Window> found;
    CollectWindows(pDisplay, DefaultRootWindow(pDisplay), strTitle, found);
    return found;
}

// Polls until the test holds or the time is up; X has no event for "a window with this title".
template <typename Test> bool WaitFor(long nTimeoutMs, Test test)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    for (;;)
    {
        if (test())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool ParseNumber(const char* psz, unsigned long& nValue)
{
    char* pEnd = nullptr;
    nValue = std::strtoul(psz, &pEnd, 0);
    return pEnd != psz && *pEnd == '\0';
}

int PrintUsage()
{
    std::fputs("usage: x11_window wait TITLE TIMEOUT_MS | list TITLE | gone ID TIMEOUT_MS |"
               " geometry ID | close ID\n",
               stderr);
    return 2;
}

int Run(Display* pDisplay, int argc, char** argv)
{
    const std::string strCommand = argv[1];
    unsigned long nId = 0;
    unsigned long nTimeoutMs = 0;
    if (strCommand == "wait" && argc == 4 && ParseNumber(argv[3], nTimeoutMs))
    {
        std::vector<Window> found;
        const bool bFound = WaitFor(static_cast<long>(nTimeoutMs),
                                    [&]
                                    {
                                        found = FindWindows(pDisplay, argv[2]);
                                        return !found.empty();
                                    });
        if (!bFound)
        {
            std::fprintf(stderr, "x11_window: no window titled '%s'\n", argv[2]);
            return 1;
        }
        std::printf("%lu\n", found.front());
        return 0;
    }
    if (strCommand == "list" && argc == 3)
    {
        for (Window window : FindWindows(pDisplay, argv[2]))
            std::printf("%lu\n", window);
        return 0;
    }
    if (strCommand == "gone" && argc == 4 && ParseNumber(argv[2], nId) &&
        ParseNumber(argv[3], nTimeoutMs))
    {
        const bool bGone = WaitFor(static_cast<long>(nTimeoutMs),
                                   [&] { return !IsOpen(pDisplay, static_cast<Window>(nId)); });
        if (!bGone)
            std::fprintf(stderr, "x11_window: window %lu is still open\n", nId);
        return bGone ? 0 : 1;
    }
    if (strCommand == "geometry" && argc == 3 && ParseNumber(argv[2], nId))
    {
        const Window window = static_cast<Window>(nId);
        XWindowAttributes attributes;
        int nX = 0;
        int nY = 0;
        Window child = None;
        if (XGetWindowAttributes(pDisplay, window, &attributes) == 0 ||
            XTranslateCoordinates(pDisplay, window, DefaultRootWindow(pDisplay), 0, 0, &nX, &nY,
                                  &child) == 0)
        {
            std::fprintf(stderr, "x11_window: no window %lu\n", nId);
            return 1;
        }
        std::printf("%d %d %d %d\n", nX, nY, attributes.width, attributes.height);
        return 0;
    }
    if (strCommand == "close" && argc == 3 && ParseNumber(argv[2], nId))
    {
        // The client message of the ICCCM's WM_DELETE_WINDOW protocol, as a close box sends it.
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = static_cast<Window>(nId);
        event.xclient.message_type = XInternAtom(pDisplay, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(pDisplay, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        if (XSendEvent(pDisplay, static_cast<Window>(nId), False, NoEventMask, &event) == 0)
            return 1;
        XSync(pDisplay, False);
        return 0;
    }
    return PrintUsage();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return PrintUsage();
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr)
    {
        std::fputs("x11_window: cannot open the display\n", stderr);
        return 2;
    }
    XSetErrorHandler(IgnoreXError);
    const int nResult = Run(pDisplay, argc, argv);
    XCloseDisplay(pDisplay);
    return nResult;
}
