// Reads the statements of a resource script: LANGUAGE, DIALOG and DIALOGEX without controls
// (STYLE, EXSTYLE, CAPTION, FONT, LANGUAGE, CHARACTERISTICS, VERSION), ICON, and VERSIONINFO,
// which is checked for shape and left out since the subset has no version resources.
// #define lines, in the script or in headers it includes with quotes, name numbers; other
// directives are skipped, so the lines of every conditional block are read.
#pragma once

#include "resources/compiler/ResourceScript.h"

#include <string>
#include <string_view>

namespace quarn::rc
{

// Bounds on what a script brings in; an icon is a few kilobytes.
constexpr std::size_t kMaxScriptSize = 1 << 20;
constexpr std::size_t kMaxIconSize = 16 << 20;

// strFolder is where quoted file names are looked for: the script's own folder. Throws
// ScriptError with the line of the first fault.
ResourceScript ParseScript(std::string_view text, const std::string& strFolder);

} // namespace quarn::rc
