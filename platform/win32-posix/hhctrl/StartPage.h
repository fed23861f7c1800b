// The page a compiled help file opens at: the one asked for, else its default topic, else the
// first entry of its table of contents, else a usual start page.
#pragma once

#include "platform/win32-posix/hhctrl/ChmArchive.h"
#include "platform/win32-posix/hhctrl/HelpCache.h"

#include <string>
#include <vector>

namespace quarn::hhctrl
{

struct StartPage
{
    std::string m_strRelativePath;
    std::string m_strFragment;
};

// The content files of the archive that have a safe place in the cache.
std::vector<CachedFile> ListCachedFiles(const ChmArchive& archive);

// strAsked is a page name ("pages/a.htm", "/a.htm#part", "::/a.htm"), matched without regard
// to letter case as Windows does; empty for none. False when no page can be found.
bool ChooseStartPage(const ChmArchive& archive, const std::vector<CachedFile>& files,
                     const std::string& strAsked, StartPage& page);

} // namespace quarn::hhctrl
