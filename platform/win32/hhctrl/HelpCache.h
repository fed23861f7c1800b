// The per-user cache of extracted help files: one folder per help file and version, named
// after its full path and modification time, filled whole or not at all. Old versions are
// left in place.
#pragma once

#include "platform/win32/hhctrl/ChmArchive.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::hhctrl
{

// An archive name as a path inside the cache folder ("/pages/a.htm" gives "pages/a.htm"), or
// nothing when it could leave the folder or is no plain file name: "." or ".." components,
// backslashes, control characters, or nothing left.
std::optional<std::string> MakeSafeRelativePath(std::string_view archiveName);

// $XDG_CACHE_HOME (when absolute) or ~/.cache, then "quarn-htmlhelp/<name>-<hash>-<time>";
// empty without either.
std::string GetHelpCacheFolder(const std::string& strHelpFile, int64_t nModified);

struct CachedFile
{
    std::string m_strArchiveName;
    std::string m_strRelativePath;
};

// Extracts the files into strFolder unless an earlier run did. The files go to a fresh
// temporary folder first, renamed into place once complete. False with a reason on failure.
bool ExtractHelpFile(const ChmArchive& archive, const std::vector<CachedFile>& files,
                     const std::string& strFolder, std::string& strError);

} // namespace quarn::hhctrl
