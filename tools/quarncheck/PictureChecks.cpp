// Each picture: there, loaded through LoadDIBFromFile without a message, its size against its
// place and its pixel data against the BMP writer's cap.
#include "tools/quarncheck/PictureChecks.h"

#include "image/FilePath.h"
#include "image/LoadDIBFromFile.h"
#include "jpeg/COXBMPStream.h"
#include "launcher/ProgramPaths.h"
#include "launcher/ScreenLayout.h"
#include "platform/win32-posix/testhooks/TestHooks.h"
#include "tools/GetDIBBitCount.h"
#include "tools/quarncheck/FolderFiles.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{

// Filled by KeepMessageBox during one load and cleared before the next, so it holds only one
// picture's messages.
std::vector<std::string> s_messages;

// The message boxes the launcher would show while loading, kept for the report.
int KeepMessageBox(HWND, LPCSTR lpText, LPCSTR, UINT)
{
    // A null text is kept as an empty message. Returning IDOK answers the box as if its button had
    // been pressed.
    s_messages.push_back(lpText != nullptr ? lpText : "");
    return IDOK;
}

std::string FormatSize(long nWidth, long nHeight)
{
    return std::to_string(nWidth) + " x " + std::to_string(nHeight);
}

void CheckSize(const CheckContext& context, const std::string& strName, const COXDIB& dib,
               int nPlaceWidth, int nPlaceHeight)
{
    const CSize size = const_cast<COXDIB&>(dib).GetSize();
    const unsigned nBits = GetDIBBitCount(dib);
    // Rows are padded to four bytes as in a DIB: 101 pixels at 24 bits give (2424 + 31) / 32 * 4 =
    // 304 bytes. 64-bit arithmetic keeps width times height from overflowing.
    const unsigned long long nRowBytes =
        (static_cast<unsigned long long>(size.cx) * nBits + 31) / 32 * 4;
    const unsigned long long nPixelBytes = nRowBytes * static_cast<unsigned long long>(size.cy);
    const std::string strSize = FormatSize(size.cx, size.cy) + " pixels";
    if (nPixelBytes > OXBMP_MAX_PIXEL_BYTES)
    {
        context.m_report.Add(CheckSeverity::Error, strName,
                             strSize + " : " + std::to_string(nPixelBytes) +
                                 " octets de pixels, plus que les 128 Mio que le lanceur accepte "
                                 "d'une image JPEG");
        // Past the cap, the size is not compared with the place.
        return;
    }
    const std::string strPlace = "emplacement de " + FormatSize(nPlaceWidth, nPlaceHeight);
    // The ratios are picture size over place size: a 1600 x 1200 picture in an 800 x 600 place
    // gives fx = fy = 2.0, which is then compared with kMaxStretchFactor.
    const double fx = double(size.cx) / nPlaceWidth;
    const double fy = double(size.cy) / nPlaceHeight;
    // Reduction is tested first, so a picture that is too wide and too short at the same time is
    // reported only as reduced.
    if (fx > kMaxStretchFactor || fy > kMaxStretchFactor)
    {
        context.m_report.Add(CheckSeverity::Warning, strName,
                             strSize + " pour un " + strPlace +
                                 " : réduite plus de 2 fois, elle est décodée en entier pour rien "
                                 "et ralentit l'ouverture");
    }
    else if (fx * kMaxStretchFactor < 1.0 || fy * kMaxStretchFactor < 1.0)
    {
        // Reached when either ratio is below 1 / kMaxStretchFactor, meaning the picture is
        // enlarged by more than that factor.
        context.m_report.Add(CheckSeverity::Warning, strName,
                             strSize + " pour un " + strPlace +
                                 " : agrandie plus de 2 fois, elle paraîtra pixelisée");
    }
    else if (size.cx != nPlaceWidth || size.cy != nPlaceHeight)
    {
        context.m_report.Add(CheckSeverity::Info, strName, strSize + ", étirée à son " + strPlace);
    }
    else
    {
        context.m_report.Add(CheckSeverity::Info, strName,
                             strSize + ", " + std::to_string(nBits) + " bits par pixel");
    }
}

void CheckPicture(const CheckContext& context, const std::string& strName, int nPlaceWidth,
                  int nPlaceHeight)
{
    CString strPath = GetProgramFilePath(strName.c_str());
    if (!FileExists(strPath))
    {
        const std::optional<std::filesystem::path> variant = ReportMissing(
            context, strName, CheckSeverity::Error, "cette partie de l'écran ne serait pas peinte");
        if (!variant)
            return;
        strPath = variant->c_str();
    }

    s_messages.clear();
    // The handler is swapped in only around LoadDIBFromFile, and the previous one is restored
    // right after, so boxes shown elsewhere are not captured.
    const QuarnMessageBoxHandler previous = QuarnSetMessageBoxHandler(KeepMessageBox);
    const std::unique_ptr<COXDIB> pDIB(LoadDIBFromFile(strPath));
    QuarnSetMessageBoxHandler(previous);

    for (const std::string& strMessage : s_messages)
    {
        // Each captured message becomes its own error. A picture that loaded despite a message
        // still has its size checked below.
        context.m_report.Add(CheckSeverity::Error, strName,
                             "le lanceur afficherait le message " + QuoteName(strMessage) +
                                 " et ne peindrait pas l'image");
    }
    if (pDIB == nullptr || pDIB->IsEmpty())
    {
        // A silent failure gets one error; when messages were shown, they already say why.
        if (s_messages.empty())
        {
            context.m_report.Add(CheckSeverity::Error, strName,
                                 "illisible : le lanceur ne peindrait rien, sans message");
        }
        return;
    }
    CheckSize(context, strName, *pDIB, nPlaceWidth, nPlaceHeight);
}

void CheckScreen(const CheckContext& context, const ScreenLayout& screen)
{
    CheckPicture(context, screen.m_lpszBackground, screen.m_nWidth, screen.m_nHeight);
    for (size_t i = 0; i < screen.m_nHotspots; ++i)
    {
        const ScreenHotspot& hotspot = screen.m_pHotspots[i];
        // The place of a hotspot picture is its rectangle: right minus left by bottom minus top.
        const int nWidth = hotspot.m_nRight - hotspot.m_nLeft;
        const int nHeight = hotspot.m_nBottom - hotspot.m_nTop;
        for (const char* pszName : {hotspot.m_lpszNormal, hotspot.m_lpszPressed})
        {
            // An empty name means that state has no picture, so it is skipped.
            if (*pszName != '\0')
                CheckPicture(context, pszName, nWidth, nHeight);
        }
    }
}

} // namespace

void CheckPictures(const CheckContext& context)
{
    // The launcher screen is checked before the about screen. A picture used on both screens is
    // loaded and reported once for each.
    CheckScreen(context, kLauncherScreen);
    CheckScreen(context, kAboutScreen);
}
