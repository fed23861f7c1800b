// Writes the C++ source that registers a script's dialog templates and icon groups with the
// Win32 subset at static initialisation (platform/win32-posix/user32/Resources.h).
#pragma once

#include "resources/compiler/ResourceScript.h"

#include <string>

namespace quarn::rc
{

// strScriptName is the script's file name, for the source's first line.
std::string EmitRegistrationSource(const ResourceScript& script, const std::string& strScriptName);

// A C++ string literal, quotes included, of any bytes.
std::string QuoteCppString(const std::string& str);

} // namespace quarn::rc
