// The Install action over the list file beside the launcher.
#include "launcher/RunSetup.h"

#include "launcher/ExecuteAndWait.h"
#include "launcher/ProgramPaths.h"

BOOL RunSetup()
{
    const CString strListPath = GetProgramFilePath("quarnsetup.lst");
    char szSetupName[520];
    const DWORD nLength = ::GetPrivateProfileStringA("Param", "NomSetup", "", szSetupName,
                                                     sizeof(szSetupName), strListPath);
    if (nLength == 0)
    {
        AfxMessageBox("Mauvais param dans quarnsetup.lst", MB_OK);
        return FALSE;
    }
    if (!ExecuteAndWait(szSetupName))
    {
        AfxMessageBox("Erreur de lancement", MB_OK);
        return FALSE;
    }
    return TRUE;
}
