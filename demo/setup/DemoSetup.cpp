// The demo folder's installation program: it installs nothing, it only shows a French box so
// that a person sees the launcher wait for it. Written over the Win32 header alone.
//
// Its one effect besides the box: when QUARN_DEMO_SETUP_LOG names a file, it appends the lines
// "debut <current directory>" and "affichage <show command it was started with, or -1>" before
// the box and "fin" after it, for end-to-end tests. It writes nothing else, anywhere.

#include "platform/win32api.h"

#include <cstdlib>
#include <string>

namespace
{

const char kCaption[] = "Installation de Quarn Atelier 2003";
const char kText[] = "Ceci est le programme d'installation de démonstration.\n\n"
                     "Le vrai produit, Quarn Atelier 2003, serait installé ici.\n\n"
                     "Cliquez sur OK pour terminer.";

// Appends one line to the log file; a log that cannot be written must not stop the demo.
void AppendLogLine(const char* pszLogPath, const std::string& strLine)
{
    HANDLE hFile = ::CreateFileA(pszLogPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return;
    ::SetFilePointer(hFile, 0, nullptr, FILE_END);
    const std::string strText = strLine + "\n";
    DWORD nWritten = 0;
    ::WriteFile(hFile, strText.data(), static_cast<DWORD>(strText.size()), &nWritten, nullptr);
    ::CloseHandle(hFile);
}

// A box ignores the show command, so the log is where the starting program's request shows.
int GetStartupShow()
{
    STARTUPINFOA info{};
    info.cb = sizeof(info);
    ::GetStartupInfoA(&info);
    return (info.dwFlags & STARTF_USESHOWWINDOW) != 0 ? info.wShowWindow : -1;
}

std::string GetCurrentFolder()
{
    char szFolder[1024] = "";
    const DWORD nLength = ::GetCurrentDirectoryA(sizeof(szFolder), szFolder);
    return nLength > 0 && nLength < sizeof(szFolder) ? std::string(szFolder, nLength) : "?";
}

int RunDemoSetup()
{
    // The C run-time's reader: the Win32 subset has no environment calls, and it is the same
    // on both targets.
    const char* pszLogPath = std::getenv("QUARN_DEMO_SETUP_LOG");
    const bool bLog = pszLogPath != nullptr && *pszLogPath != '\0';
    if (bLog)
    {
        AppendLogLine(pszLogPath, "debut " + GetCurrentFolder());
        AppendLogLine(pszLogPath, "affichage " + std::to_string(GetStartupShow()));
    }
    ::MessageBoxA(nullptr, kText, kCaption, MB_ICONINFORMATION | MB_OK);
    if (bLog)
        AppendLogLine(pszLogPath, "fin");
    return 0;
}

} // namespace

int main()
{
    return RunDemoSetup();
}

#ifdef _WIN32
// For Windows run-times that start a GUI program at WinMain; the others run main.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return RunDemoSetup();
}
#endif
