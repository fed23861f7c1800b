// The preflight check: reads a launcher folder exactly as the launcher would, runs no action,
// writes nothing into the folder, and reports in French what would go wrong on the medium.
// Exit status: 0 without an error, 1 with one, 2 on bad usage.

#include "platform/afx/afx.h"
#include "platform/win32-posix/testhooks/TestHooks.h"
#include "tools/quarncheck/AutorunChecks.h"
#include "tools/quarncheck/CatalogueChecks.h"
#include "tools/quarncheck/CheckReport.h"
#include "tools/quarncheck/MediumChecks.h"
#include "tools/quarncheck/PictureChecks.h"
#include "tools/quarncheck/SetupChecks.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

namespace
{

// Gives the picture loader the application object it shows its wait cursor through.
CWinApp s_app;

const char kUsage[] = "usage : quarncheck [--json] [--cible windows|linux] DOSSIER_LANCEUR\n"
                      "  --cible : le système du support (par défaut windows)\n";

int FailUsage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool bJson = false;
    CheckTarget target = CheckTarget::Windows;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i)
    {
        const std::string strArg = argv[i];
        if (strArg == "--json")
            bJson = true;
        else if (strArg == "--cible" && i + 1 < argc)
        {
            const std::string strTarget = argv[++i];
            if (strTarget == "windows")
                target = CheckTarget::Windows;
            else if (strTarget == "linux")
                target = CheckTarget::Linux;
            else
                return FailUsage();
        }
        else if (strArg.compare(0, 1, "-") == 0)
            return FailUsage();
        else
            folders.push_back(strArg);
    }
    if (folders.size() != 1)
        return FailUsage();

    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(folders[0], error);
    if (error || !std::filesystem::is_directory(folder, error))
    {
        std::fprintf(stderr, "quarncheck : le dossier %s n'existe pas\n",
                     MakePrintable(folders[0]).c_str());
        return 2;
    }

    // The launcher finds every file from its own program file's folder.
    QuarnSetModuleFileName((folder / GetLauncherProgramName(target)).c_str());
    CCheckReport report;
    const CheckContext context{folder.lexically_normal(), target, report};
    CheckPictures(context);
    CheckSetupList(context);
    CheckCatalogue(context);
    CheckLauncherProgram(context);
    CheckAutorun(context);
    CheckMedium(context);
    QuarnSetModuleFileName(nullptr);

    if (bJson)
        report.PrintJson(stdout, folder.string(), target);
    else
        report.PrintText(stdout);
    return report.Count(CheckSeverity::Error) > 0 ? 1 : 0;
}
