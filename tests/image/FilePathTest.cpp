// Paths: joining, splitting, and existence.

#include "image/FilePath.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

struct PathCase
{
    const char* input;
    const char* expected;
};

} // namespace

TEST(JoinPath, ExactlyOneBackslash)
{
    // A backslash is added only when the folder is non-empty and does not already end in one.
    // Forward slashes and a leading backslash in the name are left alone, so "C:/x/" gains a
    // backslash and "\a.txt" leaves two in a row. An empty name still gets the separator.
    const struct
    {
        const char* folder;
        const char* name;
        const char* expected;
    } cases[] = {
        {"", "a.txt", "a.txt"},
        {"C:\\x\\", "a.txt", "C:\\x\\a.txt"},
        {"C:\\x", "a.txt", "C:\\x\\a.txt"},
        {"C:/x/", "a.txt", "C:/x/\\a.txt"},
        {"C:\\x", "\\a.txt", "C:\\x\\\\a.txt"},
        {"C:\\x\\", "res\\fond_p01.jpg", "C:\\x\\res\\fond_p01.jpg"},
        {"x", "", "x\\"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "folder '" << c.folder << "', name '" << c.name << "'");
        EXPECT_STREQ(JoinPath(c.folder, c.name), c.expected);
    }
}

TEST(GetFileExtension, LastDotOfFinalComponent)
{
    // The extension is the last dot of the final component, with its case kept. A dot only in a
    // folder name gives "", and a trailing dot gives ".".
    const PathCase cases[] = {
        {"res\\logiciel.jpg", ".jpg"},
        {"res\\btn_cata.JPG", ".JPG"},
        {"C:\\a.b\\file", ""},
        {"x.tar.gz", ".gz"},
        {"noext", ""},
        {"dir/sub.d/pic.Bmp", ".Bmp"},
        {"trailing.", "."},
        {"", ""},
    };
    for (const PathCase& c : cases)
    {
        SCOPED_TRACE(c.input);
        EXPECT_STREQ(GetFileExtension(c.input), c.expected);
    }
}

TEST(GetFileFolder, DriveAndDirectory)
{
    // The folder keeps its trailing separator, either slash counts, and a bare name or "" gives
    // "".
    const PathCase cases[] = {
        {"C:\\Launcher\\launcher.exe", "C:\\Launcher\\"},
        {"C:\\launcher.exe", "C:\\"},
        {"\\dir\\sub\\file.txt", "\\dir\\sub\\"},
        {"/usr/lib/x", "/usr/lib/"},
        {"file.txt", ""},
        {"", ""},
    };
    for (const PathCase& c : cases)
    {
        SCOPED_TRACE(c.input);
        EXPECT_STREQ(GetFileFolder(c.input), c.expected);
    }
}

// The splitter's buffers hold MAX_PATH - 1 characters; longer paths give empty results.
TEST(FilePath, LongPathsAreRefusedSafely)
{
    // With MAX_PATH at 260 this is 3 + 252 + 4 = 259 characters, the longest path still split.
    std::string fits = "C:\\" + std::string(MAX_PATH - 1 - 3 - 4, 'd') + ".bmp";
    ASSERT_EQ(fits.size(), size_t(MAX_PATH - 1));
    EXPECT_STREQ(GetFileFolder(fits.c_str()), "C:\\");
    EXPECT_STREQ(GetFileExtension(fits.c_str()), ".bmp");

    // From MAX_PATH characters upward, both results are empty, the same as for a null path.
    for (size_t length : {size_t(MAX_PATH), size_t(MAX_PATH + 1), size_t(5000)})
    {
        SCOPED_TRACE(length);
        std::string path = "C:\\" + std::string(length - 3 - 4, 'd') + ".bmp";
        ASSERT_EQ(path.size(), length);
        EXPECT_STREQ(GetFileFolder(path.c_str()), "");
        EXPECT_STREQ(GetFileExtension(path.c_str()), "");
    }
    EXPECT_STREQ(GetFileFolder(nullptr), "");
    EXPECT_STREQ(GetFileExtension(nullptr), "");
}

TEST(FileExists, FilesAndFoldersButNotEmpty)
{
    const TempFolder folder("quarn-paths-");
    const std::filesystem::path& dir = folder.Folder();
    std::filesystem::create_directories(dir / "sub");
    std::ofstream((dir / "file.txt").string()) << "x";

    const struct
    {
        std::string path;
        BOOL expected;
    } cases[] = {
        {(dir / "file.txt").string(), TRUE},
        {(dir / "sub").string(), TRUE},
        {dir.string() + "\\sub", TRUE},
        {(dir / "missing.txt").string(), FALSE},
        {(dir / "missing" / "file.txt").string(), FALSE},
        {"", FALSE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileExists(c.path.c_str()), c.expected);
    }
    EXPECT_FALSE(FileExists(nullptr));
}
