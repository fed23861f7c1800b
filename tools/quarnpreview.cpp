// The preview tool: renders a launcher folder's main screen, the flash of each button and the
// About dialog into PNG files, through the launcher's own windows, without a display. It never
// runs an action. French messages; built for the Win32 subset only.

#include "launcher/CAboutDialog.h"
#include "launcher/CLauncherApp.h"
#include "launcher/CLauncherWnd.h"
#include "platform/win32-posix/gdi32/Surface.h"
#include "platform/win32-posix/testhooks/TestHooks.h"
#include "tools/WritePng.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{

const char kUsage[] = "usage : quarnpreview DOSSIER_LANCEUR DOSSIER_SORTIE\n";
// Posted by the About dialog to itself once initialised: the first message of its modal loop.
const UINT kCaptureMessage = WM_APP + 1;

// A window's client pixels as 0x00RRGGBB, top row first.
struct Capture
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint32_t> pixels;
};

// JPEG messages shown on the terminal, as the launcher would show them in boxes.
int PrintMessageBox(HWND, LPCSTR lpText, LPCSTR lpCaption, UINT)
{
    std::fprintf(stderr, "%s: %s\n", lpCaption != nullptr ? lpCaption : "",
                 lpText != nullptr ? lpText : "");
    return IDOK;
}

bool CaptureClient(HWND hWnd, Capture& capture)
{
    HDC hdc = ::GetDC(hWnd);
    const QuarnSurface* pSurface = hdc != nullptr ? QuarnGetDCSurface(hdc) : nullptr;
    RECT rect = {};
    const bool bOk = pSurface != nullptr && ::GetClientRect(hWnd, &rect);
    if (bOk)
    {
        capture.nWidth = std::min(int(rect.right), pSurface->m_nWidth);
        capture.nHeight = std::min(int(rect.bottom), pSurface->m_nHeight);
        capture.pixels.resize(size_t(capture.nWidth) * size_t(capture.nHeight));
        for (int y = 0; y < capture.nHeight; ++y)
            for (int x = 0; x < capture.nWidth; ++x)
                capture.pixels[size_t(y) * size_t(capture.nWidth) + size_t(x)] =
                    pSurface->Get(x, y) & 0xFFFFFFu;
    }
    if (hdc != nullptr)
        ::ReleaseDC(hWnd, hdc);
    return bOk && capture.nWidth > 0 && capture.nHeight > 0;
}

bool WritePng(const std::string& strPath, const Capture& capture)
{
    return ::WritePng(strPath.c_str(), capture.pixels.data(), capture.nWidth, capture.nHeight);
}

// The flash sleeps with its pressed picture on the window: that is the moment to capture.
HWND s_hwndFlashing = nullptr;
Capture* s_pFlashCapture = nullptr;
bool s_bFlashCaptured = false;

void CaptureDuringSleep(DWORD)
{
    if (s_hwndFlashing != nullptr && s_pFlashCapture != nullptr && !s_bFlashCaptured)
        s_bFlashCaptured = CaptureClient(s_hwndFlashing, *s_pFlashCapture);
}

bool CaptureFlash(CLauncherWnd& wnd, CImageHotspot& hotspot, Capture& capture)
{
    s_hwndFlashing = wnd.GetSafeHwnd();
    s_pFlashCapture = &capture;
    s_bFlashCaptured = false;
    const QuarnSleepHook previous = QuarnSetSleepHook(CaptureDuringSleep);
    hotspot.Flash(&wnd);
    QuarnSetSleepHook(previous);
    s_hwndFlashing = nullptr;
    s_pFlashCapture = nullptr;
    // A button with a pressed picture but no normal one leaves it behind: start each flash
    // from the painted screen.
    wnd.Invalidate(FALSE);
    wnd.UpdateWindow();
    return s_bFlashCaptured;
}

// The About dialog as the launcher opens it, captured once painted and then closed, before
// any click could reach it.
class CAboutPreview : public CAboutDialog
{
public:
    BOOL OnInitDialog() override
    {
        const BOOL bResult = CAboutDialog::OnInitDialog();
        PostMessage(kCaptureMessage);
        return bResult;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != kCaptureMessage)
            return CAboutDialog::WindowProc(message, wParam, lParam);
        UpdateWindow();
        m_bCaptured = CaptureClient(m_hWnd, m_capture);
        EndDialog(IDOK);
        return 0;
    }

    Capture m_capture;
    bool m_bCaptured = false;
};

bool WriteCapture(const std::filesystem::path& folder, const char* pszName, bool bCaptured,
                  const Capture& capture)
{
    const std::string strPath = (folder / pszName).string();
    if (!bCaptured)
    {
        std::fprintf(stderr, "quarnpreview : impossible de lire l'écran pour %s\n",
                     strPath.c_str());
        return false;
    }
    if (!WritePng(strPath, capture))
    {
        std::fprintf(stderr, "quarnpreview : impossible d'écrire %s\n", strPath.c_str());
        return false;
    }
    return true;
}

bool Render(CLauncherWnd& wnd, const std::filesystem::path& output)
{
    wnd.UpdateWindow();
    Capture screen;
    if (!WriteCapture(output, "ecran.png", CaptureClient(wnd.GetSafeHwnd(), screen), screen))
        return false;

    const struct
    {
        CImageHotspot* pHotspot;
        const char* pszName;
    } flashes[] = {
        {&wnd.m_hotInstall, "ecran-installer.png"},
        {&wnd.m_hotCatalogue, "ecran-catalogue.png"},
        {&wnd.m_hotAbout, "ecran-apropos.png"},
    };
    for (const auto& flash : flashes)
    {
        Capture capture;
        const bool bCaptured = CaptureFlash(wnd, *flash.pHotspot, capture);
        if (!WriteCapture(output, flash.pszName, bCaptured, capture))
            return false;
    }

    CAboutPreview dlg;
    dlg.DoModal();
    return WriteCapture(output, "apropos.png", dlg.m_bCaptured, dlg.m_capture);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // No display needed, unless the caller chose a video driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);

    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(argv[1], error);
    if (error || !std::filesystem::is_directory(folder, error))
    {
        std::fprintf(stderr, "quarnpreview : le dossier %s n'existe pas\n", argv[1]);
        return 1;
    }
    const std::filesystem::path output(argv[2]);
    std::filesystem::create_directories(output, error);
    if (error)
    {
        std::fprintf(stderr, "quarnpreview : impossible de créer le dossier %s\n", argv[2]);
        return 1;
    }

    // Before the application object exists, so that it is named after the launcher too and
    // captions JPEG messages as the launcher would.
    QuarnSetModuleFileName((folder / "QuarnInstall").c_str());
    QuarnSetMessageBoxHandler(PrintMessageBox);

    bool bOk = false;
    {
        CLauncherApp app;
        app.InitInstance();
        std::unique_ptr<CLauncherWnd> pWnd(static_cast<CLauncherWnd*>(app.m_pMainWnd));
        if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
            std::fputs("quarnpreview : impossible de créer la fenêtre du lanceur\n", stderr);
        else
            bOk = Render(*pWnd, output);
        // Not the main window any more: its end must not post the quit message.
        app.m_pMainWnd = nullptr;
        if (pWnd != nullptr)
            pWnd->DestroyWindow();
    }
    QuarnSetModuleFileName(nullptr);
    return bOk ? 0 : 1;
}
