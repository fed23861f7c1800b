// The Windows program's DLL search once narrowed at start: a DLL the system lacks, put beside the
// program or in the current folder, is found by its name before and never after, while the
// system's own are still found by theirs.
#include "platform/windows/DllSearch.h"
#include "platform/win32api.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

fs::path GetProgramFolder()
{
    char szPath[MAX_PATH] = {};
    const DWORD nLength = ::GetModuleFileNameA(nullptr, szPath, sizeof(szPath));
    EXPECT_GT(nLength, 0u);
    EXPECT_LT(nLength, sizeof(szPath));
    return fs::path(szPath).parent_path();
}

// Copies of the stranger's DLL, and a current folder of the test's own, gone at the end.
class PlantedDlls
{
public:
    PlantedDlls()
    {
        ::GetCurrentDirectoryA(sizeof(m_szPreviousFolder), m_szPreviousFolder);
        ::SetCurrentDirectoryA(m_currentFolder.Root().c_str());
    }
    ~PlantedDlls()
    {
        ::SetCurrentDirectoryA(m_szPreviousFolder);
        std::error_code error;
        for (const fs::path& file : m_files)
        {
            fs::remove(file, error);
            fs::remove(file.string() + ".loaded", error);
        }
    }
    PlantedDlls(const PlantedDlls&) = delete;
    PlantedDlls& operator=(const PlantedDlls&) = delete;

    const fs::path& CurrentFolder() const { return m_currentFolder.Folder(); }

    void Plant(const fs::path& file)
    {
        m_files.push_back(file);
        fs::copy_file(QUARN_PLANTED_DLL, file, fs::copy_options::overwrite_existing);
    }

private:
    char m_szPreviousFolder[MAX_PATH] = {};
    TempFolder m_currentFolder{"quarn-dll-search-"};
    std::vector<fs::path> m_files;
};

TEST(DllSearchTest, ProgramAndCurrentFoldersLeaveTheSearch)
{
    PlantedDlls plants;
    const struct
    {
        const char* pszWhere;
        fs::path folder;
        const char* pszName;
    } cases[] = {
        {"beside the program", GetProgramFolder(), "quarn-planted-beside.dll"},
        {"in the current folder", plants.CurrentFolder(), "quarn-planted-current.dll"},
    };
    // Found by name first: the folders were searched, which the narrowing must change.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszWhere);
        plants.Plant(c.folder / c.pszName);
        HMODULE hModule = ::LoadLibraryA(c.pszName);
        ASSERT_NE(nullptr, hModule);
        ::FreeLibrary(hModule);
    }

    RestrictDllSearch();

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszWhere);
        HMODULE hModule = ::LoadLibraryA(c.pszName);
        EXPECT_EQ(nullptr, hModule);
        if (hModule != nullptr)
            ::FreeLibrary(hModule);
    }
    HMODULE hSystem = ::LoadLibraryA("hhctrl.ocx");
    EXPECT_NE(nullptr, hSystem) << "the system folder is still searched";
    if (hSystem != nullptr)
        ::FreeLibrary(hSystem);
}

} // namespace
