// The per-user cache of extracted help files: a folder of the user's alone (mode 0700, never
// reached through a symbolic link) holding one folder per help file and content, named after
// the help file's name, a hash of its full path, its size and a hash of its bytes. A version
// folder is filled whole or not at all; installing one removes the older versions of that help
// file.
#pragma once

#include "platform/win32-posix/hhctrl/ChmArchive.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::hhctrl
{

// What one help file may put into the cache.
constexpr size_t kMaxCachedFiles = 10000;
constexpr uint64_t kMaxCachedFileBytes = 64u << 20;

// The bytes a help file of that size may extract in all: a little for any file, more for a
// larger one, never more than 512 MiB. Pages compress a few times; far larger claims come from
// entries sharing the same bytes.
uint64_t GetMaxCachedBytes(uint64_t nHelpFileBytes);

// An archive name as a path inside the cache folder ("/pages/a.htm" gives "pages/a.htm"), or
// nothing when it could leave the folder or is no plain file name: "." or ".." components,
// backslashes, control characters, or nothing left.
std::optional<std::string> MakeSafeRelativePath(std::string_view archiveName);

// $XDG_CACHE_HOME (when absolute) or ~/.cache, then "quarn-htmlhelp", created when missing and
// checked: a real folder of this user, made private if it was not. Empty with a reason when
// there is no such folder or it cannot be trusted.
std::string GetHelpCacheRoot(std::string& strError);

// The SHA-256 of the file open on nFd, in hexadecimal; empty when it cannot be read whole.
std::string HashHelpFile(int nFd, uint64_t nSize);

// "<name>-<hash of the path>-": what the version folders of one help file start with.
std::string GetHelpCachePrefix(const std::string& strHelpFile);

// True when strFolder is a finished version folder that can be trusted. Anything else in its
// place (a symbolic link, a file, a folder of another user or open to others) is removed.
bool IsHelpCacheReady(const std::string& strFolder);

struct CachedFile
{
    std::string m_strArchiveName;
    std::string m_strRelativePath;
};

// False with a reason when the files are too many or claim more bytes than the limits above
// allow; known from the directory, before anything is read.
bool CheckHelpFileLimits(const ChmArchive& archive, const std::vector<CachedFile>& files,
                         uint64_t nHelpFileBytes, std::string& strError);

// Extracts the files into strFolder, a folder of its own, within the limits above. False with
// a reason on failure; what was written is left for the caller to remove.
bool ExtractHelpFile(const ChmArchive& archive, const std::vector<CachedFile>& files,
                     uint64_t nHelpFileBytes, const std::string& strFolder, std::string& strError);

// Puts the extracted folder strTemporary in place as strFolder in strRoot, then removes the
// other versions starting with strPrefix. False when it could not be put in place.
bool InstallHelpCacheVersion(const std::string& strTemporary, const std::string& strRoot,
                             const std::string& strFolder, const std::string& strPrefix);

} // namespace quarn::hhctrl
