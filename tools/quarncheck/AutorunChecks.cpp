// autorun.inf read with the same bounded private-profile reader as the list file.
#include "tools/quarncheck/AutorunChecks.h"

#include "platform/win32api.h"
#include "tools/quarncheck/FolderFiles.h"
#include "tools/quarncheck/SetupChecks.h"

#include <strings.h>

namespace
{

const std::string kAutorun = "autorun.inf";

// Reads a key of the [autorun] section with an empty default into a 520-byte buffer. The length
// the call returns sizes the string, so a missing key gives an empty string.
std::string ReadValue(const std::string& strPath, const char* pszKey)
{
    char szValue[520];
    const DWORD nLength =
        ::GetPrivateProfileStringA("autorun", pszKey, "", szValue, sizeof szValue, strPath.c_str());
    return std::string(szValue, nLength);
}

// The file that open= or icon= names: the first word, or the quoted name, without a ",index".
std::string GetNamedFile(const std::string& strValue, bool bIcon)
{
    // Examples: "\"My App.exe\" /x" gives My App.exe, "icon.ico,0" gives icon.ico, and "setup.exe
    // /s" gives setup.exe. A quoted name with no closing quote keeps the rest of the value.
    std::string strName = strValue;
    if (!strName.empty() && strName[0] == '"')
    {
        const size_t nEnd = strName.find('"', 1);
        return strName.substr(1, nEnd == std::string::npos ? std::string::npos : nEnd - 1);
    }
    if (bIcon)
        return strName.substr(0, strName.rfind(','));
    return strName.substr(0, strName.find_first_of(" \t"));
}

// A file the medium names: there (the launcher program may still be added), of the target's
// kind when it is to run.
void CheckNamedFile(const CheckContext& context, const std::string& strKey,
                    const std::string& strName, bool bRuns)
{
    // The subject reads, for example, "autorun.inf open=".
    const std::string strSubject = kAutorun + " " + strKey;
    const std::string strLauncher = GetLauncherProgramName(context.m_target);
    // The medium's name and the launcher's name are compared without regard to case.
    const bool bLauncher = strcasecmp(strName.c_str(), strLauncher.c_str()) == 0;
    // Naming another program gives a warning, but the file is still checked.
    if (bRuns && !bLauncher)
    {
        context.m_report.Add(CheckSeverity::Warning, strSubject,
                             "lance " + QuoteName(strName) + ", pas le lanceur " +
                                 QuoteName(strLauncher));
    }
    // A name that leaves the medium's folder is an error, and nothing further is checked for it.
    if (!StaysInsideFolder(strName))
    {
        context.m_report.Add(CheckSeverity::Error, strSubject,
                             QuoteName(strName) + " sort du support");
        return;
    }
    std::filesystem::path path = GetLocalPath(context.m_folder, strName);
    std::error_code error;
    if (!std::filesystem::exists(path, error))
    {
        // Windows reads the medium without regard to case.
        const std::optional<std::string> variant = FindCaseVariant(context.m_folder, strName);
        if (variant)
            path = GetLocalPath(context.m_folder, *variant);
        else if (bLauncher)
            return; // reported once, by the launcher program's own check
        else
        {
            context.m_report.Add(CheckSeverity::Error, strSubject,
                                 QuoteName(strName) + " absent du support");
            return;
        }
    }
    // Only the file that is to run is checked for the target's program kind.
    if (bRuns)
        CheckProgramKind(context, strSubject, path);
}

} // namespace

void CheckAutorun(const CheckContext& context)
{
    std::filesystem::path path = GetLocalPath(context.m_folder, kAutorun);
    std::error_code error;
    // The target is checked before anything is reported, so non-Windows targets get no report from
    // this check.
    if (context.m_target != CheckTarget::Windows)
        return; // only Windows reads it
    // A missing file is looked for under another letter case; if none is found, only an Info entry
    // is reported.
    if (!std::filesystem::exists(path, error))
    {
        const std::optional<std::string> variant = FindCaseVariant(context.m_folder, kAutorun);
        if (!variant)
        {
            context.m_report.Add(CheckSeverity::Info, kAutorun,
                                 "absent : le support ne démarrera pas le lanceur tout seul");
            return;
        }
        path = GetLocalPath(context.m_folder, *variant);
    }
    // A path that exists but is not a regular file, such as a folder, is an error.
    if (!std::filesystem::is_regular_file(path, error))
    {
        context.m_report.Add(CheckSeverity::Error, kAutorun, "pas un fichier");
        return;
    }
    const std::string strPath = path.string();
    // open= is required and icon= is optional. An empty value after parsing counts as missing.
    const std::string strOpen = GetNamedFile(ReadValue(strPath, "open"), false);
    if (strOpen.empty())
        context.m_report.Add(CheckSeverity::Error, kAutorun, "pas de open= dans [autorun]");
    else
        CheckNamedFile(context, "open=", strOpen, true);

    const std::string strIcon = GetNamedFile(ReadValue(strPath, "icon"), true);
    if (!strIcon.empty())
        CheckNamedFile(context, "icon=", strIcon, false);

    const std::string strLabel = ReadValue(strPath, "label");
    if (strLabel.empty())
    {
        context.m_report.Add(CheckSeverity::Warning, kAutorun,
                             "pas de label= : l'image du disque prendra un nom par défaut");
    }
    else if (strLabel.size() > kMaxLabelLength)
    {
        // A label longer than kMaxLabelLength gets a warning that shows the cut form Windows
        // displays, its first kMaxLabelLength characters.
        context.m_report.Add(CheckSeverity::Warning, kAutorun,
                             "label= " + QuoteName(strLabel) + " dépasse " +
                                 std::to_string(kMaxLabelLength) +
                                 " caractères : Windows n'affichera que " +
                                 QuoteName(strLabel.substr(0, kMaxLabelLength)));
    }
    else
    {
        context.m_report.Add(CheckSeverity::Info, kAutorun,
                             "nom du support " + QuoteName(strLabel));
    }
}
