// The Install action over the list file beside the launcher.
#include "launcher/RunSetup.h"

#include "launcher/ExecuteAndWait.h"
#include "launcher/ProgramPaths.h"
#include "launcher/ScreenLayout.h"

BOOL RunSetup()
{
    // The list file sits beside the launcher, not in the current folder.
    const CString strListPath = GetProgramFilePath(QUARN_SETUP_LIST);
    char szSetupName[QUARN_SETUP_NAME_SIZE];
    // Returns the number of characters copied; a missing file, section, key or an empty value all
    // give 0 through the "" default.
    const DWORD nLength = ::GetPrivateProfileStringA(QUARN_SETUP_SECTION, QUARN_SETUP_KEY, "",
                                                     szSetupName, sizeof(szSetupName), strListPath);
    if (nLength == 0)
    {
        AfxMessageBox("Mauvais param dans " QUARN_SETUP_LIST, MB_OK);
        return FALSE;
    }
    // Blocks until setup ends, so the launcher window does not repaint meanwhile.
    if (!ExecuteAndWait(szSetupName))
    {
        AfxMessageBox("Erreur de lancement", MB_OK);
        return FALSE;
    }
    return TRUE;
}
