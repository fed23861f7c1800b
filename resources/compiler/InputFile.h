// Reads a file the script names (the script itself, a header, an icon), bounded in size and
// refusing what is not a regular file, so that a FIFO or a device cannot stall the build.
#pragma once

#include <cstddef>
#include <string>

namespace quarn::rc
{

// The file's bytes. Throws ScriptError (line 0, no file name) with the reason.
std::string ReadInputFile(const std::string& strPath, std::size_t nMaxSize);

} // namespace quarn::rc
