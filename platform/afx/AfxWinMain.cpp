// The process entry of framework applications and AfxWinMain. The application object is a
// static object of the executable, constructed before the entry runs. The command line is not
// passed on: the launcher reads none.
#include "platform/afx/AfxWinMain.h"

#include "platform/afx/CWinApp.h"

#ifdef _WIN32
#include "platform/windows/DllSearch.h"
#endif

int AfxWinMain(HINSTANCE, HINSTANCE, LPTSTR, int)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return -1;
    if (!pApp->InitInstance())
        return pApp->ExitInstance();
    return pApp->Run();
}

#ifdef _WIN32
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    // Before anything of the program can load a DLL by name.
    RestrictDllSearch();
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
#else
int main(int, char**)
{
    char szCmdLine[] = "";
    return AfxWinMain(::GetModuleHandleA(nullptr), nullptr, szCmdLine, SW_SHOWDEFAULT);
}
#endif
