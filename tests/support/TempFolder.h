// A folder of its own under the system's temporary folder, removed with everything in it when
// the object ends.
#pragma once

#include <filesystem>
#include <string>

class TempFolder
{
public:
    // The folder's name begins with the prefix given and ends with the suffix.
    explicit TempFolder(const std::string& prefix = "quarn_test_", const std::string& suffix = "");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // A path inside the folder (the folder itself for an empty name); relative names use '/'.
    std::string Path(const std::string& relative = "") const;
    std::string Root() const { return m_root.string(); }
    const std::filesystem::path& Folder() const { return m_root; }

    // Creates or replaces a file, with the folders leading to it; returns its path.
    std::string WriteFile(const std::string& relative, const std::string& bytes) const;
    // What a file holds; empty when it cannot be read.
    std::string ReadText(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void Remove(const std::string& relative) const;

private:
    std::filesystem::path m_root;
};
