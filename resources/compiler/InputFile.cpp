// Bounded reading of the files a resource script brings in.
#include "resources/compiler/InputFile.h"

#include "resources/compiler/ScriptError.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace quarn::rc
{

std::string ReadInputFile(const std::string& strPath, std::size_t nMaxSize)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(strPath, error);
    if (error || !std::filesystem::exists(status))
        throw ScriptError(0, "'" + strPath + "' not found");
    if (!std::filesystem::is_regular_file(status))
        throw ScriptError(0, "'" + strPath + "' is not a regular file");
    std::ifstream file(strPath, std::ios::binary);
    if (!file)
        throw ScriptError(0, "'" + strPath + "' cannot be read");
    // One byte past the limit tells a file that grew since it was checked.
    std::string bytes(nMaxSize + 1, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (file.bad())
        throw ScriptError(0, "'" + strPath + "' cannot be read");
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (bytes.size() > nMaxSize)
        throw ScriptError(0, "'" + strPath + "' is larger than " + std::to_string(nMaxSize) +
                                 " bytes");
    return bytes;
}

} // namespace quarn::rc
