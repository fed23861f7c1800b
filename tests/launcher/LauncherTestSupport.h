// The launcher's own test support on the Win32 subset: a temporary launcher folder made the
// program folder, pictures with known decoded pixels, a recorder for sleeps, and the window
// tests' fixture. What the tests share with the other layers is in tests/support.
#pragma once

#include "launcher/CLauncherApp.h"
#include "launcher/CLauncherWnd.h"
#include "platform/win32-posix/gdi32/Surface.h"
#include "platform/win32-posix/testhooks/TestHooks.h"
#include "tests/support/JpegBytes.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ModalProbe.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The test program's application object, built before any test points the program folder
// elsewhere: it is named after the test executable, as the launcher is after its own.
inline CLauncherApp g_launcherApp;

inline Picture SolidPicture(int width, int height, uint32_t color)
{
    return MakePicture(width, height, [color](int, int) { return color; });
}

// Four quadrants of their own colours.
inline Picture QuadrantPicture(int width, int height, const uint32_t (&colors)[4])
{
    return MakePicture(width, height,
                       [&](int x, int y)
                       { return colors[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)]; });
}

// Smooth ramps, so that a picture copied shifted, flipped or scaled shows it.
inline Picture RampPicture(int width, int height, uint32_t blue)
{
    return MakePicture(width, height,
                       [=](int x, int y)
                       {
                           return (uint32_t(x * 255 / std::max(1, width - 1)) << 16) |
                                  (uint32_t(y * 255 / std::max(1, height - 1)) << 8) | blue;
                       });
}

// Draws the picture stretched into rect (right and bottom outside), nearest neighbour.
inline void StretchInto(Picture& target, const RECT& rect, const Picture& source)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    for (int y = std::max(0, int(rect.top)); y < std::min(target.height, int(rect.bottom)); ++y)
        for (int x = std::max(0, int(rect.left)); x < std::min(target.width, int(rect.right)); ++x)
            target.At(x, y) = source.At(int((x - rect.left) * source.width / width),
                                        int((y - rect.top) * source.height / height));
}

inline Picture CropPicture(const Picture& picture, const RECT& rect)
{
    return MakePicture(rect.right - rect.left, rect.bottom - rect.top,
                       [&](int x, int y) { return picture.At(rect.left + x, rect.top + y); });
}

// A window's client pixels, read from the surface its device contexts draw on.
inline Picture ReadWindowPixels(HWND hWnd)
{
    Picture picture;
    RECT rect = {};
    HDC hdc = ::GetDC(hWnd);
    const QuarnSurface* pSurface = hdc != nullptr ? QuarnGetDCSurface(hdc) : nullptr;
    if (pSurface != nullptr && ::GetClientRect(hWnd, &rect))
        picture = MakePicture(std::min(int(rect.right), pSurface->m_nWidth),
                              std::min(int(rect.bottom), pSurface->m_nHeight),
                              [&](int x, int y) { return pSurface->Get(x, y); });
    if (hdc != nullptr)
        ::ReleaseDC(hWnd, hdc);
    return picture;
}

// Paints over what a window's surface holds, as if something else had drawn there.
inline void FillWindowSurface(HWND hWnd, uint32_t color)
{
    HDC hdc = ::GetDC(hWnd);
    const QuarnSurface* pSurface = QuarnGetDCSurface(hdc);
    for (int y = 0; pSurface != nullptr && y < pSurface->m_nHeight; ++y)
        for (int x = 0; x < pSurface->m_nWidth; ++x)
            pSurface->Put(x, y, color);
    ::ReleaseDC(hWnd, hdc);
}

// A click as the user gives it: button down and up at a client point, then handled.
inline void Click(HWND hWnd, int x, int y)
{
    ::QuarnSimulateInput(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::QuarnSimulateInput(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    PumpPendingMessages();
}

// Waits for a file that another process writes; for the shell's asynchronous starts only.
inline std::string WaitForFileText(const std::string& path)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The writer appends whole lines; give it the end of the line it has begun.
    std::string text;
    while (std::chrono::steady_clock::now() < deadline)
    {
        std::ifstream in(path);
        std::stringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
        if (!text.empty() && text.back() == '\n')
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return text;
}

// A launcher folder of its own, made the program folder (as if the launcher's executable lay
// in it) for the object's life. Its name ends with the suffix given.
class LauncherFolder : public TempFolder
{
public:
    explicit LauncherFolder(const std::string& suffix = "") : TempFolder("quarn_launcher_", suffix)
    {
        QuarnSetModuleFileName((Folder() / "QuarnInstall").c_str());
    }
    ~LauncherFolder() { QuarnSetModuleFileName(nullptr); }

    void WriteScript(const std::string& relative, const std::string& body) const
    {
        WriteFile(relative, "#!/bin/sh\n" + body);
        std::filesystem::permissions(Folder() / relative, std::filesystem::perms::owner_all |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
    }

    // Writes a picture under res/ as a JPEG and gives back what the launcher will paint.
    Picture WritePicture(const std::string& name, const Picture& picture) const
    {
        const std::vector<unsigned char> bytes = EncodeJpeg(picture);
        WriteFile("res/" + name, std::string(bytes.begin(), bytes.end()));
        return DecodeJpeg(bytes);
    }
};

// Runs a function at the start of every Sleep, for the object's life.
class SleepHookScope
{
public:
    explicit SleepHookScope(std::function<void(DWORD)> hook)
        : m_hook(std::move(hook)), m_previous(QuarnSetSleepHook(Call))
    {
        s_pCurrent = this;
    }
    ~SleepHookScope()
    {
        QuarnSetSleepHook(m_previous);
        s_pCurrent = nullptr;
    }
    SleepHookScope(const SleepHookScope&) = delete;
    SleepHookScope& operator=(const SleepHookScope&) = delete;

private:
    static void Call(DWORD dwMilliseconds)
    {
        if (s_pCurrent != nullptr && s_pCurrent->m_hook)
            s_pCurrent->m_hook(dwMilliseconds);
    }

    static inline SleepHookScope* s_pCurrent = nullptr;
    std::function<void(DWORD)> m_hook;
    QuarnSleepHook m_previous;
};

// The fixture of the window tests: a launcher folder, recorded message boxes, the system folder
// pointed at an empty folder of the launcher folder (no help component unless a test adds
// one), and the launcher's main window, opened by the application's own start-up.
class LauncherTest : public testing::Test
{
protected:
    explicit LauncherTest(const std::string& folderSuffix = "")
        : m_folder(folderSuffix), m_systemDir("QUARN_SYSTEM_DIR", m_folder.Path("system"))
    {
        std::filesystem::create_directories(m_folder.Path("system"));
    }
    ~LauncherTest() override { CloseLauncher(); }

    // The main window as InitInstance creates, shows and installs it, once painted.
    CLauncherWnd* OpenLauncher()
    {
        g_launcherApp.InitInstance();
        m_pWnd = static_cast<CLauncherWnd*>(g_launcherApp.m_pMainWnd);
        if (m_pWnd != nullptr && m_pWnd->GetSafeHwnd() != nullptr)
        {
            m_pWnd->UpdateWindow();
            PumpPendingMessages();
        }
        return m_pWnd;
    }

    void CloseLauncher()
    {
        if (m_pWnd == nullptr)
            return;
        // No longer the main window: its end must not post the quit message.
        g_launcherApp.m_pMainWnd = nullptr;
        m_pWnd->DestroyWindow();
        delete m_pWnd;
        m_pWnd = nullptr;
        PumpPendingMessages();
    }

    HWND MainHwnd() const { return m_pWnd != nullptr ? m_pWnd->GetSafeHwnd() : nullptr; }

    LauncherFolder m_folder;
    ScopedEnvironment m_systemDir;
    MessageBoxRecorder m_boxes;
    CLauncherWnd* m_pWnd = nullptr;
};
