// The Install button's road: the list file, its section and key, the program it names.
#include "tools/quarncheck/SetupChecks.h"

#include "image/FilePath.h"
#include "launcher/ProgramPaths.h"
#include "launcher/ScreenLayout.h"
#include "tools/quarncheck/FolderFiles.h"

namespace
{

// Tail for every list-file fault that leaves the Install button without a program; the list file's
// name joins the quoted text at compile time by string-literal concatenation.
const std::string kBadListMessage =
    "Installer afficherait " + QuoteName("Mauvais param dans " QUARN_SETUP_LIST);
const std::string kLaunchErrorMessage = "Installer afficherait " + QuoteName("Erreur de lancement");

} // namespace

// main also uses this name to set the module file name, so every path the launcher resolves starts
// from this file's folder even when the file itself is absent.
std::string GetLauncherProgramName(CheckTarget target)
{
    return target == CheckTarget::Windows ? "QuarnInstall.exe" : "QuarnInstall";
}

// Returns true when the path passes the target's test; on failure it adds exactly one Error under
// strSubject, so callers only decide whether to go on.
bool CheckProgramKind(const CheckContext& context, const std::string& strSubject,
                      const std::filesystem::path& path)
{
    if (context.m_target == CheckTarget::Windows && !IsWindowsProgram(path))
    {
        context.m_report.Add(CheckSeverity::Error, strSubject,
                             "pas un programme Windows (ni en-tête MZ ni signature PE)");
        return false;
    }
    if (context.m_target == CheckTarget::Linux && !IsExecutableFile(path))
    {
        context.m_report.Add(CheckSeverity::Error, strSubject, "pas un fichier exécutable");
        return false;
    }
    return true;
}

// A missing launcher is only a warning because the build script adds it later; an error from
// exists counts as missing.
void CheckLauncherProgram(const CheckContext& context)
{
    const std::string strName = GetLauncherProgramName(context.m_target);
    const std::filesystem::path path = GetLocalPath(context.m_folder, strName);
    std::error_code error;
    if (!std::filesystem::exists(path, error))
    {
        context.m_report.Add(CheckSeverity::Warning, strName,
                             "le programme du lanceur n'est pas encore dans le dossier "
                             "(scripts/build-medium.sh l'ajoute)");
        return;
    }
    CheckProgramKind(context, strName, path);
}

void CheckSetupList(const CheckContext& context)
{
    const std::string strList = QUARN_SETUP_LIST;
    const CString strListPath = GetProgramFilePath(QUARN_SETUP_LIST);
    std::string strListToRead = static_cast<LPCTSTR>(strListPath);
    if (!FileExists(strListPath))
    {
        // Windows would read a list file that differs only in case; the check then reads it too.
        const std::optional<std::filesystem::path> variant =
            ReportMissing(context, strList, CheckSeverity::Error, kBadListMessage);
        // Without a case variant the error is already in the report and there is no file to read.
        if (!variant)
            return;
        strListToRead = variant->string();
    }

    // The empty default makes a missing key and an empty value both return 0, so one error covers
    // both.
    char szSetupName[QUARN_SETUP_NAME_SIZE];
    const DWORD nLength =
        ::GetPrivateProfileStringA(QUARN_SETUP_SECTION, QUARN_SETUP_KEY, "", szSetupName,
                                   sizeof(szSetupName), strListToRead.c_str());
    if (nLength == 0)
    {
        context.m_report.Add(CheckSeverity::Error, strList,
                             "pas de valeur " QUARN_SETUP_KEY
                             " dans la section [" QUARN_SETUP_SECTION "] : " +
                                 kBadListMessage);
        return;
    }
    const std::string strSetup(szSetupName, nLength);
    // A value that does not fit comes back cut to size minus one characters: with a 260-byte
    // buffer a 300-character value returns 259, and 259 + 1 >= 260 warns. A value of exactly size
    // minus one characters also warns.
    if (nLength + 1 >= sizeof(szSetupName))
    {
        context.m_report.Add(CheckSeverity::Warning, strList,
                             "valeur de " QUARN_SETUP_KEY " coupée à " + std::to_string(nLength) +
                                 " caractères par le lanceur");
    }
    // Checked before any lookup, so an absolute or .. path never reaches GetLocalPath.
    if (!StaysInsideFolder(strSetup))
    {
        context.m_report.Add(CheckSeverity::Error, strList,
                             QUARN_SETUP_KEY " = " + QuoteName(strSetup) +
                                 " sort du dossier du lanceur (chemin absolu ou ..) : le lanceur "
                                 "le met derrière son dossier et " +
                                 kLaunchErrorMessage);
        return;
    }

    const std::string strSubject = strSetup;
    std::filesystem::path path = GetLocalPath(context.m_folder, strSetup);
    std::error_code error;
    // Existence is tested through the launcher's own path rule; the local path is kept only for
    // the checks that follow, or replaced by the case variant ReportMissing found.
    if (!FileExists(GetProgramFilePath(strSetup.c_str())))
    {
        const std::optional<std::filesystem::path> variant = ReportMissing(
            context, strSubject, CheckSeverity::Error,
            "programme d'installation nommé par " QUARN_SETUP_LIST " : " + kLaunchErrorMessage);
        if (!variant)
            return;
        path = *variant;
    }
    if (std::filesystem::is_directory(path, error))
    {
        context.m_report.Add(CheckSeverity::Error, strSubject,
                             "un dossier, pas un programme : " + kLaunchErrorMessage);
        return;
    }
    // The Info line appears only when every earlier step passed, so it marks a working Install
    // button.
    if (CheckProgramKind(context, strSubject, path))
    {
        context.m_report.Add(CheckSeverity::Info, strList,
                             "Installer lance " + QuoteName(strSetup));
    }
}
