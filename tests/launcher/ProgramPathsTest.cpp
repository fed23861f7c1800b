// Program-folder paths: beside the executable, whatever the current folder.

#include "launcher/ProgramPaths.h"

#include "image/FilePath.h"

#include <gtest/gtest.h>

#include <filesystem>

// Checks that GetProgramFilePath joins a relative name to the executable's folder, and gives the
// same path after the current folder changes.
TEST(GetProgramFilePath, BesideTheExecutableWhateverTheCurrentFolder)
{
    char szModule[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, szModule, MAX_PATH), 0u);
    CString strFolder = GetFileFolder(szModule);
    ASSERT_FALSE(strFolder.IsEmpty());
    // The executable's name without its folder, so joining it back must name an existing file.
    CString strExecutable = CString(szModule).Mid(strFolder.GetLength());

    std::filesystem::path before = std::filesystem::current_path();
    CString strHere = GetProgramFilePath("res\\fond_p01.jpg");
    CString strSelf = GetProgramFilePath(strExecutable);
    // Restored before any expectation runs, so a failing check cannot leave the current folder
    // moved.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    CString strThere = GetProgramFilePath("res\\fond_p01.jpg");
    std::filesystem::current_path(before);

    EXPECT_STREQ(strHere, JoinPath(strFolder, "res\\fond_p01.jpg"));
    EXPECT_STREQ(strThere, strHere);
    EXPECT_TRUE(FileExists(strSelf)) << strSelf.str();
}
