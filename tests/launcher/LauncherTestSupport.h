// Support for the launcher's window tests on the Win32 subset: a temporary launcher folder made
// the program folder, pictures with known decoded pixels, recorders for message boxes and
// sleeps, a probe that acts inside modal loops, and exact picture comparison.
#pragma once

#include "launcher/CLauncherApp.h"
#include "launcher/CLauncherWnd.h"
#include "platform/win32-posix/gdi32/Surface.h"
#include "platform/win32-posix/testhooks/TestHooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// The test program's application object, built before any test points the program folder
// elsewhere: it is named after the test executable, as the launcher is after its own.
inline CLauncherApp g_launcherApp;

// Pixels as 0x00RRGGBB, top row first.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

inline Picture MakePicture(int width, int height, const std::function<uint32_t(int, int)>& color)
{
    Picture picture{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.At(x, y) = color(x, y) & 0xFFFFFFu;
    return picture;
}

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

// Baseline JPEG, quality 100, no chroma subsampling.
inline std::vector<unsigned char> EncodeJpeg(const Picture& picture)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(picture.width);
    cinfo.image_height = JDIMENSION(picture.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    for (int i = 0; i < cinfo.num_components; ++i)
        cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(picture.width) * 3);
    while (cinfo.next_scanline < cinfo.image_height)
    {
        for (int x = 0; x < picture.width; ++x)
        {
            const uint32_t pixel = picture.At(x, int(cinfo.next_scanline));
            row[3 * size_t(x)] = JSAMPLE(pixel >> 16);
            row[3 * size_t(x) + 1] = JSAMPLE(pixel >> 8);
            row[3 * size_t(x) + 2] = JSAMPLE(pixel);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// Decoded with the launcher's settings (fast integer DCT, plain upsampling), so the result is
// exactly what the launcher paints.
inline Picture DecodeJpeg(const std::vector<unsigned char>& bytes)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&cinfo);
    Picture picture{int(cinfo.output_width), int(cinfo.output_height),
                    std::vector<uint32_t>(size_t(cinfo.output_width) * cinfo.output_height)};
    std::vector<JSAMPLE> row(size_t(cinfo.output_width) * 3);
    while (cinfo.output_scanline < cinfo.output_height)
    {
        const int y = int(cinfo.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (int x = 0; x < picture.width; ++x)
            picture.At(x, y) = (uint32_t(row[3 * size_t(x)]) << 16) |
                               (uint32_t(row[3 * size_t(x) + 1]) << 8) | row[3 * size_t(x) + 2];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return picture;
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
        picture = MakePicture(std::min(int(rect.right), pSurface->width),
                              std::min(int(rect.bottom), pSurface->height),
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
    for (int y = 0; pSurface != nullptr && y < pSurface->height; ++y)
        for (int x = 0; x < pSurface->width; ++x)
            pSurface->Put(x, y, color);
    ::ReleaseDC(hWnd, hdc);
}

inline bool WritePpm(const std::string& path, const Picture& picture)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width << ' ' << picture.height << "\n255\n";
    for (uint32_t pixel : picture.pixels)
        out << char(pixel >> 16) << char(pixel >> 8) << char(pixel);
    return bool(out);
}

// Exact comparison. On a mismatch both pictures are kept as PPM files in a folder that
// outlives the test, and the message says where.
inline testing::AssertionResult SamePicture(const Picture& actual, const Picture& expected,
                                            const std::string& name)
{
    if (actual.width == expected.width && actual.height == expected.height &&
        actual.pixels == expected.pixels)
        return testing::AssertionSuccess();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("quarn-launcher-mismatch-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string actualPath = (folder / (name + "-actual.ppm")).string();
    const std::string expectedPath = (folder / (name + "-expected.ppm")).string();
    WritePpm(actualPath, actual);
    WritePpm(expectedPath, expected);
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << name << ": actual " << actual.width << "x" << actual.height << ", expected "
            << expected.width << "x" << expected.height;
    if (actual.width == expected.width && actual.height == expected.height)
    {
        size_t nDifferent = 0;
        for (size_t i = 0; i < actual.pixels.size(); ++i)
        {
            if (actual.pixels[i] == expected.pixels[i])
                continue;
            if (nDifferent++ == 0)
            {
                char szFirst[96];
                std::snprintf(szFirst, sizeof szFirst, "; first at (%d, %d): %06x instead of %06x",
                              int(i % size_t(actual.width)), int(i / size_t(actual.width)),
                              unsigned(actual.pixels[i]), unsigned(expected.pixels[i]));
                failure << szFirst;
            }
        }
        failure << "; " << nDifferent << " pixels differ";
    }
    return failure << "\n  actual:   " << actualPath << "\n  expected: " << expectedPath;
}

// Runs every message already queued or pending (input, posted, paint), then returns.
inline void PumpMessages()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// A click as the user gives it: button down and up at a client point, then handled.
inline void Click(HWND hWnd, int x, int y)
{
    ::QuarnSimulateInput(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::QuarnSimulateInput(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    PumpMessages();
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
class LauncherFolder
{
public:
    explicit LauncherFolder(const std::string& suffix = "")
    {
        const auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i)
        {
            m_root = base / ("quarn_launcher_" + std::to_string(getpid()) + "_" +
                             std::to_string(i) + suffix);
            if (std::filesystem::create_directory(m_root))
                break;
        }
        QuarnSetModuleFileName((m_root / "QuarnInstall").c_str());
    }
    ~LauncherFolder()
    {
        QuarnSetModuleFileName(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    LauncherFolder(const LauncherFolder&) = delete;
    LauncherFolder& operator=(const LauncherFolder&) = delete;

    // A path inside the folder; relative names use '/'.
    std::string Path(const std::string& relative = "") const
    {
        return relative.empty() ? m_root.string() : (m_root / relative).string();
    }

    void WriteFile(const std::string& relative, const std::string& bytes) const
    {
        const std::filesystem::path path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    void WriteScript(const std::string& relative, const std::string& body) const
    {
        WriteFile(relative, "#!/bin/sh\n" + body);
        std::filesystem::permissions(m_root / relative, std::filesystem::perms::owner_all |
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

    std::string ReadText(const std::string& relative) const
    {
        std::ifstream in(m_root / relative, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }

    bool Exists(const std::string& relative) const
    {
        return std::filesystem::exists(m_root / relative);
    }

    void Remove(const std::string& relative) const
    {
        std::filesystem::remove_all(m_root / relative);
    }

private:
    std::filesystem::path m_root;
};

// One message box as the program asked for it.
struct RecordedBox
{
    HWND owner;
    std::string caption;
    std::string text;
    UINT style;
};

// Records every box and answers OK, for the object's life. onBox, when set, runs while the box
// would be up.
class MessageBoxRecorder
{
public:
    MessageBoxRecorder() : m_previous(QuarnSetMessageBoxHandler(Record)) { s_pCurrent = this; }
    ~MessageBoxRecorder()
    {
        QuarnSetMessageBoxHandler(m_previous);
        s_pCurrent = nullptr;
    }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    std::vector<RecordedBox> boxes;
    std::function<void(const RecordedBox&)> onBox;

private:
    static int Record(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
    {
        RecordedBox box{hWnd, lpCaption != nullptr ? lpCaption : "",
                        lpText != nullptr ? lpText : "", uType};
        if (s_pCurrent != nullptr)
        {
            s_pCurrent->boxes.push_back(box);
            if (s_pCurrent->onBox)
                s_pCurrent->onBox(box);
        }
        return IDOK;
    }

    static inline MessageBoxRecorder* s_pCurrent = nullptr;
    QuarnMessageBoxHandler m_previous;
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

// Steps run one per message, through a hidden window of its own: posted before a modal loop
// starts (or from inside the flash that precedes it), they run inside that loop. Each step is
// posted after whatever the step before it posted, so clicks and keys a step posts are handled
// first.
class ModalProbe
{
public:
    ModalProbe()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = WndProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "QuarnTestModalProbe";
        ::RegisterClassA(&wc);
        m_hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                   wc.hInstance, nullptr);
        ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~ModalProbe() { ::DestroyWindow(m_hWnd); }
    ModalProbe(const ModalProbe&) = delete;
    ModalProbe& operator=(const ModalProbe&) = delete;

    void Then(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    void Start() { ::PostMessageA(m_hWnd, kStepMessage, 0, 0); }
    bool Done() const { return m_steps.empty(); }

    // The dialog that an owner's modal loop is running, or NULL.
    static HWND FindDialog(HWND hOwner) { return ::GetWindow(hOwner, GW_ENABLEDPOPUP); }

private:
    static constexpr UINT kStepMessage = WM_APP + 7;

    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        auto* pProbe = reinterpret_cast<ModalProbe*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (uMsg != kStepMessage || pProbe == nullptr)
            return ::DefWindowProcA(hWnd, uMsg, wParam, lParam);
        if (!pProbe->m_steps.empty())
        {
            std::function<void()> step = std::move(pProbe->m_steps.front());
            pProbe->m_steps.pop_front();
            step();
            if (!pProbe->m_steps.empty())
                pProbe->Start();
        }
        return 0;
    }

    HWND m_hWnd = nullptr;
    std::deque<std::function<void()>> m_steps;
};

// Sets an environment variable for the object's life.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* pszName, const std::string& value) : m_name(pszName)
    {
        const char* pszOld = std::getenv(pszName);
        m_bHadValue = pszOld != nullptr;
        if (m_bHadValue)
            m_oldValue = pszOld;
        setenv(pszName, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (m_bHadValue)
            setenv(m_name.c_str(), m_oldValue.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    std::string m_oldValue;
    bool m_bHadValue = false;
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
            PumpMessages();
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
        PumpMessages();
    }

    HWND MainHwnd() const { return m_pWnd != nullptr ? m_pWnd->GetSafeHwnd() : nullptr; }

    LauncherFolder m_folder;
    ScopedEnvironment m_systemDir;
    MessageBoxRecorder m_boxes;
    CLauncherWnd* m_pWnd = nullptr;
};
