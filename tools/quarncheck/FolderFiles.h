// Looking at a launcher folder's files as the launcher names them: Windows-style relative names
// ("res\btn_cata.jpg"), a lookup without regard to letter case as Windows would make it, and
// bounded peeks at a file's first bytes.
#pragma once

#include "tools/quarncheck/CheckReport.h"

#include <filesystem>
#include <optional>
#include <string>

// The folder's entry for a relative name whose separators are backslashes (or slashes).
std::filesystem::path GetLocalPath(const std::filesystem::path& folder,
                                   const std::string& strRelative);

// When nothing has that exact name: the relative name of the entry that differs only in letter
// case, which Windows would find and a case-sensitive copy would not.
std::optional<std::string> FindCaseVariant(const std::filesystem::path& folder,
                                           const std::string& strRelative);

// Reports a missing entry, with its case variant if there is one, and gives the path to go on
// with: the variant on Windows, where it would be found; nothing otherwise.
// strConsequence says what the launcher would do without the file.
std::optional<std::filesystem::path> ReportMissing(const CheckContext& context,
                                                   const std::string& strRelative,
                                                   CheckSeverity severity,
                                                   const std::string& strConsequence);

// A Windows program: "MZ", then at the offset the DOS header holds, "PE\0\0".
bool IsWindowsProgram(const std::filesystem::path& path);

// A regular file that its owner may execute.
bool IsExecutableFile(const std::filesystem::path& path);

// A relative name that stays inside the folder: not absolute, no drive, no ".." component.
bool StaysInsideFolder(const std::string& strRelative);
