/*
 * Creates a uniquely named folder under the system temporary folder and removes its whole tree on
 * destruction. Every path the methods take is relative to m_root, and WriteFile creates any
 * missing parent folders first.
 */
#include "tests/support/TempFolder.h"

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

TempFolder::TempFolder(const std::string& prefix, const std::string& suffix)
{
    // Unique across the test programs that ctest runs side by side, and within one.
    std::random_device random;
    const auto nTicks = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::string stem = prefix + std::to_string(nTicks) + "_" + std::to_string(random());
    const auto base = std::filesystem::temp_directory_path();
    // create_directory returns false when the name already exists, so a clash moves on to the next
    // counter (stem_0, then stem_1); any other failure throws rather than looping.
    for (int i = 0;; ++i)
    {
        m_root = base / (stem + "_" + std::to_string(i) + suffix);
        if (std::filesystem::create_directory(m_root))
            break;
    }
}

TempFolder::~TempFolder()
{
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
}

std::string TempFolder::Path(const std::string& relative) const
{
    return relative.empty() ? m_root.string() : (m_root / relative).string();
}

std::string TempFolder::WriteFile(const std::string& relative, const std::string& bytes) const
{
    const std::filesystem::path path = m_root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

std::string TempFolder::ReadText(const std::string& relative) const
{
    std::ifstream in(m_root / relative, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

bool TempFolder::Exists(const std::string& relative) const
{
    return std::filesystem::exists(m_root / relative);
}

void TempFolder::Remove(const std::string& relative) const
{
    // Without an error_code, a failure here throws, unlike in the destructor.
    std::filesystem::remove_all(m_root / relative);
}
