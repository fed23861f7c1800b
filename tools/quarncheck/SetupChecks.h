// The list file and the installation program it names, read with the launcher's own rules; and
// the launcher program itself.
#pragma once

#include "tools/quarncheck/CheckReport.h"

void CheckSetupList(const CheckContext& context);

// The launcher's program file in the folder: "QuarnInstall.exe" for Windows, "QuarnInstall" for
// Linux.
std::string GetLauncherProgramName(CheckTarget target);
void CheckLauncherProgram(const CheckContext& context);

// Reports a program named by the medium that is not of the target's kind.
bool CheckProgramKind(const CheckContext& context, const std::string& strSubject,
                      const std::filesystem::path& path);
