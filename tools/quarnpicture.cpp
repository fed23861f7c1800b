// The picture tool: loads a picture exactly as the launcher does and writes the resulting
// bitmap as a BMP file, optionally painting it to a PNG of a given size. French messages.

#include "image/LoadDIBFromFile.h"
#include "tools/GetDIBBitCount.h"
#include "tools/WritePng.h"

#ifndef _WIN32
#include "platform/win32-posix/testhooks/TestHooks.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Gives the tool the application's name for message captions and the wait cursor.
CWinApp s_app;

// Printed for every malformed command line, and main then returns 2.
const char kUsage[] =
    "usage : quarnpicture [--paint LARGEURxHAUTEUR sortie.png] image.(jpg|bmp|dib) sortie.bmp\n";
// Keeps a mistyped size from asking for gigabytes of surface.
const long kMaxPaintSide = 16384;

#ifndef _WIN32
// The launcher's message boxes, on the terminal instead of the screen.
int PrintMessageBox(HWND, LPCSTR lpText, LPCSTR lpCaption, UINT)
{
    // Always answers IDOK, so the loader goes on as if the user had dismissed the box.
    std::fprintf(stderr, "%s: %s\n", lpCaption != nullptr ? lpCaption : "",
                 lpText != nullptr ? lpText : "");
    return IDOK;
}
#endif

// Traces "640x480": width 640 stops at 'x', height 480 must end the string. It rejects "640x",
// "x480", "640x480px", zero or negative sides and sides above kMaxPaintSide. strtol skips leading
// blanks, so " 640x 480" passes. The outputs may be set even when it returns false.
bool ParseSize(const char* psz, long& nWidth, long& nHeight)
{
    char* pEnd = nullptr;
    nWidth = std::strtol(psz, &pEnd, 10);
    if (pEnd == psz || (*pEnd != 'x' && *pEnd != 'X'))
        return false;
    const char* pHeight = pEnd + 1;
    nHeight = std::strtol(pHeight, &pEnd, 10);
    return pEnd != pHeight && *pEnd == '\0' && nWidth > 0 && nHeight > 0 &&
           nWidth <= kMaxPaintSide && nHeight <= kMaxPaintSide;
}

// modeCreate truncates an existing file. The archive is closed before the file so its buffered
// bytes reach the file, and the Write result is reported only after both are closed.
bool WriteBitmap(COXDIB& dib, const char* pszPath)
{
    CFile file;
    CFileException fileError;
    char szMessage[512];
    if (!file.Open(pszPath, CFile::modeCreate | CFile::modeWrite, &fileError))
    {
        fileError.GetErrorMessage(szMessage, sizeof szMessage);
        std::fprintf(stderr, "quarnpicture : %s\n", szMessage);
        return false;
    }
    try
    {
        CArchive ar(&file, CArchive::store);
        BOOL bWritten = dib.Write(ar);
        ar.Close();
        file.Close();
        if (!bWritten)
        {
            std::fprintf(stderr, "quarnpicture : impossible d'écrire l'image dans %s\n", pszPath);
            return false;
        }
        return true;
    }
    catch (CFileException* e)
    {
        // MFC throws the exception by pointer; Delete frees it, and Abort closes the file without
        // throwing again.
        e->GetErrorMessage(szMessage, sizeof szMessage);
        e->Delete();
        file.Abort();
        std::fprintf(stderr, "quarnpicture : %s\n", szMessage);
        return false;
    }
}

// Paints the whole picture into a width by height memory surface, as a window would.
bool PaintToPng(COXDIB& dib, long nWidth, long nHeight, const char* pszPath)
{
    // Zeroing leaves every unused header field 0, which BI_RGB accepts; 32 bits make each pixel
    // one uint32_t as WritePng reads them.
    BITMAPINFO bmi;
    std::memset(&bmi, 0, sizeof bmi);
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = nWidth;
    bmi.bmiHeader.biHeight = -nHeight; // top-down: row 0 is the top row
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;

    HDC hdc = ::CreateCompatibleDC(nullptr);
    if (hdc == nullptr)
        return false;
    void* pBits = nullptr;
    HBITMAP hbm = ::CreateDIBSection(hdc, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    bool bOk = false;
    if (hbm != nullptr && pBits != nullptr)
    {
        // Selecting the section into the memory DC makes the painting land in pBits.
        HGDIOBJ hOld = ::SelectObject(hdc, hbm);
        {
            // Detach before the CDC goes out of scope keeps its destructor from deleting hdc,
            // which DeleteDC frees below.
            CDC dc;
            dc.Attach(hdc);
            CSize size = dib.GetSize();
            CRect dest(0, 0, int(nWidth), int(nHeight));
            // The source is the whole picture, so Paint stretches or shrinks it to fill the
            // requested size.
            CRect source(0, 0, size.cx, size.cy);
            dib.Paint(&dc, dest, source);
            dc.Detach();
        }
        ::GdiFlush();
        // The flush above makes sure batched drawing has reached pBits before they are read.
        bOk = WritePng(pszPath, static_cast<const uint32_t*>(pBits), int(nWidth), int(nHeight));
        ::SelectObject(hdc, hOld);
    }
    // The old object is selected back first because a bitmap still selected into a DC cannot be
    // deleted.
    if (hbm != nullptr)
        ::DeleteObject(hbm);
    ::DeleteDC(hdc);
    if (!bOk)
        std::fprintf(stderr, "quarnpicture : impossible d'écrire l'aperçu dans %s\n", pszPath);
    return bOk;
}

} // namespace

// args skips the program name, so args[i] is argv[i + 1]: with --paint, argv[3] is the PNG path
// and argv[4], argv[5] the picture and bitmap.
int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const char* pszPngPath = nullptr;
    long nPaintWidth = 0;
    long nPaintHeight = 0;
    size_t nNext = 0;
    if (!args.empty() && args[0] == "--paint")
    {
        // At least three arguments are checked before args[1] is read; the count check below then
        // demands exactly two more.
        if (args.size() < 3 || !ParseSize(args[1].c_str(), nPaintWidth, nPaintHeight))
        {
            std::fputs(kUsage, stderr);
            return 2;
        }
        pszPngPath = argv[3];
        nNext = 3;
    }
    // nNext never exceeds args.size(), so the unsigned subtraction cannot wrap.
    if (args.size() - nNext != 2)
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const char* pszPicture = argv[1 + nNext];
    const char* pszBitmap = argv[2 + nNext];

#ifndef _WIN32
    // Set before loading, so the loader's message boxes print on stderr.
    QuarnSetMessageBoxHandler(PrintMessageBox);
#endif

    // A null result means no file or an unknown extension; an empty one below means the file was
    // found but not decoded.
    std::unique_ptr<COXDIB> pDIB(LoadDIBFromFile(pszPicture));
    if (pDIB == nullptr)
    {
        std::fprintf(stderr,
                     "quarnpicture : aucune image pour %s (fichier absent ou extension autre que "
                     ".jpg, .bmp, .dib)\n",
                     pszPicture);
        return 1;
    }
    if (pDIB->IsEmpty())
    {
        std::fprintf(stderr, "quarnpicture : l'image %s n'a pas pu être lue\n", pszPicture);
        return 1;
    }
    CSize size = pDIB->GetSize();
    std::printf("%ld x %ld pixels, %u bits par pixel\n", long(size.cx), long(size.cy),
                unsigned(GetDIBBitCount(*pDIB)));
    // Flushing keeps this line ahead of any later stderr message when both go to one terminal.
    std::fflush(stdout);

    bool bOk = WriteBitmap(*pDIB, pszBitmap);
    if (pszPngPath != nullptr)
        bOk = PaintToPng(*pDIB, nPaintWidth, nPaintHeight, pszPngPath) && bOk;
    return bOk ? 0 : 1;
}
