// A temporary folder for the scripts, headers and icons a test writes, removed at the end.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class ScriptFolder
{
public:
    ScriptFolder()
    {
        std::random_device random;
        const auto nTicks = std::chrono::steady_clock::now().time_since_epoch().count();
        m_path = std::filesystem::temp_directory_path() /
                 ("quarn-rc-" + std::to_string(nTicks) + "-" + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~ScriptFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    ScriptFolder(const ScriptFolder&) = delete;
    ScriptFolder& operator=(const ScriptFolder&) = delete;

    std::string Path() const { return m_path.string(); }
    std::string PathOf(const std::string& strName) const { return (m_path / strName).string(); }

    // Returns the file's path.
    std::string Write(const std::string& strName, const std::string& bytes) const
    {
        const std::filesystem::path path = m_path / strName;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

private:
    std::filesystem::path m_path;
};

// The smallest file that passes for an icon: the header of an icon directory and two bytes.
inline std::string TinyIcon()
{
    return std::string("\0\0\1\0\0\0\x7f\xff", 8);
}
