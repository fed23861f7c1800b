// Conformance of path handling: full paths, the current folder, directory search and the
// run-time's path splitter.
#include "KernelTempFolder.h"
#include "RunningUnderWine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace
{

// Reads the current folder into 4096 bytes. The returned length must equal the string's length, so
// a result that did not fit shows up as a failed expectation.
std::string GetCurrentFolder()
{
    char szFolder[4096] = {};
    const DWORD dwLength = GetCurrentDirectoryA(sizeof(szFolder), szFolder);
    EXPECT_GT(dwLength, 0u);
    EXPECT_EQ(dwLength, std::strlen(szFolder));
    return szFolder;
}

// Runs a test with the temporary folder as the current one, restoring the previous after.
class KernelPathTest : public ::testing::Test
{
protected:
    // Saves the folder first so TearDown can restore it. m_strHere is read back after the change,
    // so comparisons use the form GetCurrentDirectoryA reports.
    void SetUp() override
    {
        m_strSaved = GetCurrentFolder();
        ASSERT_TRUE(SetCurrentDirectoryA(m_folder.Path().c_str()));
        m_strHere = GetCurrentFolder();
    }
    void TearDown() override { SetCurrentDirectoryA(m_strSaved.c_str()); }

    // Builds an expected absolute path under the current folder, joined with the platform's
    // separator.
    std::string Here(const std::string& strRest) const
    {
        return m_strHere + kPathSeparator + strRest;
    }

    KernelTempFolder m_folder;
    std::string m_strSaved;
    std::string m_strHere;
};

TEST_F(KernelPathTest, FullPathNamesResolveAgainstTheCurrentFolder)
{
    const std::string strS(1, kPathSeparator);
    // The current folder up to its last separator; the ".." row expects this path, with its last
    // component as the file part.
    const std::string strParent = m_strHere.substr(0, m_strHere.rfind(kPathSeparator));
    struct Case
    {
        std::string strInput;
        std::string strExpected;
        const char* pszFilePart; // nullptr: no file part
    };
    // Inputs resolve against m_strHere: either separator is accepted, and the output uses
    // kPathSeparator, folds "." and "..", and collapses doubled separators. A trailing separator
    // leaves no file part. For example, ".\x\..\y.txt" gives Here("y.txt") with file part "y.txt".
    const Case cases[] = {
        {"a.txt", Here("a.txt"), "a.txt"},
        {"sub\\b.txt", Here("sub" + strS + "b.txt"), "b.txt"},
        {"sub/b.txt", Here("sub" + strS + "b.txt"), "b.txt"},
        {".\\x\\..\\y.txt", Here("y.txt"), "y.txt"},
        {"sub\\\\c.txt", Here("sub" + strS + "c.txt"), "c.txt"},
        {"dir\\", Here("dir" + strS), nullptr},
        {m_strHere + "\\sub\\..\\z", Here("z"), "z"},
        {"..", strParent, strParent.c_str() + strParent.rfind(kPathSeparator) + 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strInput);
        char szFull[4096];
        // Starts pszFilePart at a non-null address, so the nullptr check proves the call cleared
        // it.
        char* pszFilePart = szFull + 1;
        const DWORD dwLength =
            GetFullPathNameA(c.strInput.c_str(), sizeof(szFull), szFull, &pszFilePart);
        EXPECT_EQ(c.strExpected.size(), dwLength);
        EXPECT_EQ(c.strExpected, szFull);
        if (c.pszFilePart)
        {
            EXPECT_STREQ(c.pszFilePart, pszFilePart);
        }
        else
        {
            EXPECT_EQ(nullptr, pszFilePart);
        }

        // Too small a buffer asks for the size with the terminator.
        EXPECT_EQ(dwLength + 1, GetFullPathNameA(c.strInput.c_str(), 0, nullptr, nullptr));
        EXPECT_EQ(dwLength + 1, GetFullPathNameA(c.strInput.c_str(), dwLength, szFull, nullptr));
    }

    char szFull[16];
    SetLastError(0);
    // An empty input resolves to nothing and returns 0.
    EXPECT_EQ(0u, GetFullPathNameA("", sizeof(szFull), szFull, nullptr));
    // Wine sets no error here.
    EXPECT_EQ(static_cast<DWORD>(IsRunningUnderWine() ? 0 : ERROR_INVALID_NAME), GetLastError());
}

TEST_F(KernelPathTest, CurrentFolderFollowsSetAndReportsItsSize)
{
    m_folder.MakeFolder("inner");
    ASSERT_TRUE(SetCurrentDirectoryA("inner"));
    const std::string strInner = GetCurrentFolder();
    EXPECT_EQ(Here("inner"), strInner);
    // As with GetFullPathNameA, a missing or too-small buffer returns the size including the
    // terminator, while a buffer that fits returns the length without it.
    EXPECT_EQ(strInner.size() + 1, GetCurrentDirectoryA(0, nullptr));
    char szSmall[4];
    EXPECT_EQ(strInner.size() + 1, GetCurrentDirectoryA(sizeof(szSmall), szSmall));

    // A failed change leaves the current folder where it was.
    EXPECT_FALSE(SetCurrentDirectoryA("missing"));
    EXPECT_EQ(strInner, GetCurrentFolder());
    // ".." followed by a separator is accepted and returns to m_strHere.
    ASSERT_TRUE(SetCurrentDirectoryA("..\\"));
    EXPECT_EQ(m_strHere, GetCurrentFolder());
}

// Collects every name FindFirstFileA and FindNextFileA give for strPattern; the set ignores order,
// and an empty set means the first call failed. The loop ends when FindNextFileA fails, and a
// normal end must leave ERROR_NO_MORE_FILES.
std::set<std::string> FindAll(const std::string& strPattern)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE hFind = FindFirstFileA(strPattern.c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(data.cFileName);
    while (FindNextFileA(hFind, &data));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_MORE_FILES), GetLastError());
    EXPECT_TRUE(FindClose(hFind));
    return names;
}

TEST_F(KernelPathTest, FindFirstFileFindsFilesFoldersAndWildcards)
{
    ASSERT_TRUE(m_folder.WriteFile("alpha.txt", "12345"));
    ASSERT_TRUE(m_folder.WriteFile("beta.TXT", ""));
    ASSERT_TRUE(m_folder.WriteFile("gamma.bmp", "BM"));
    m_folder.MakeFolder("sub");
    using Names = std::set<std::string>;
    struct Case
    {
        std::string strPattern;
        Names expected;
    };
    // The bare "gamma.bmp" resolves through the current folder that SetUp chose. "*.txt" also
    // matches "beta.TXT" despite its case. "*" and "*.*" both list "." and ".." as well as the
    // folder sub.
    const Case cases[] = {
        {m_folder / "alpha.txt", {"alpha.txt"}},
        {m_folder.Path() + "/alpha.txt", {"alpha.txt"}},
        {m_folder / "sub", {"sub"}},
        {"gamma.bmp", {"gamma.bmp"}},
        {m_folder / "*.txt", {"alpha.txt", "beta.TXT"}},
        {m_folder.Path() + "/?amma.*", {"gamma.bmp"}},
        {m_folder / "*", {".", "..", "alpha.txt", "beta.TXT", "gamma.bmp", "sub"}},
        {m_folder / "*.*", {".", "..", "alpha.txt", "beta.TXT", "gamma.bmp", "sub"}},
        {m_folder / "*a*a*", {"alpha.txt", "gamma.bmp"}},
        {m_folder / "*.jpg", {}},
        {m_folder / "missing.txt", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strPattern);
        EXPECT_EQ(c.expected, FindAll(c.strPattern));
    }

    WIN32_FIND_DATAA data;
    HANDLE hFind = FindFirstFileA((m_folder / "alpha.txt").c_str(), &data);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFind);
    // The 5 bytes of "12345" written above.
    EXPECT_EQ(5u, data.nFileSizeLow);
    EXPECT_EQ(0u, data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(hFind);
    hFind = FindFirstFileA((m_folder / "sub").c_str(), &data);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFind);
    EXPECT_NE(0u, data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(hFind);
}

TEST_F(KernelPathTest, FindFirstFileFailuresTellFileFromPath)
{
    struct Case
    {
        std::string strPattern;
        DWORD dwError;
    };
    // An unmatched name or wildcard in an existing folder gives ERROR_FILE_NOT_FOUND; a missing
    // folder on the way gives ERROR_PATH_NOT_FOUND.
    const Case cases[] = {
        {m_folder / "missing.txt", ERROR_FILE_NOT_FOUND},
        {m_folder / "*.none", ERROR_FILE_NOT_FOUND},
        {m_folder / "nowhere\\*", ERROR_PATH_NOT_FOUND},
        {m_folder / "nowhere\\x.txt", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strPattern);
        WIN32_FIND_DATAA data;
        SetLastError(0);
        EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFileA(c.strPattern.c_str(), &data));
        EXPECT_EQ(c.dwError, GetLastError());
    }
}

TEST(KernelSplitPathTest, SplitsLikeTheRunTime)
{
    struct Case
    {
        const char* pszPath;
        const char* pszDrive;
        const char* pszDir;
        const char* pszName;
        const char* pszExt;
    };
    // The drive is a leading "X:", dir runs through the last separator of either kind, ext starts
    // at the last dot after it, and the name lies between. For example, "x.tar.gz" gives name
    // "x.tar" and ext ".gz". In "C:\a.b\file" the dot is inside dir, so ext is empty, and
    // ".profile" is all extension.
    const Case cases[] = {
        {"C:\\Launcher\\launcher.exe", "C:", "\\Launcher\\", "launcher", ".exe"},
        {"C:\\launcher.exe", "C:", "\\", "launcher", ".exe"},
        {"res\\logiciel.jpg", "", "res\\", "logiciel", ".jpg"},
        {"C:\\a.b\\file", "C:", "\\a.b\\", "file", ""},
        {"x.tar.gz", "", "", "x.tar", ".gz"},
        {"/opt/quarn/launcher", "", "/opt/quarn/", "launcher", ""},
        {"dir/sub\\name.", "", "dir/sub\\", "name", "."},
        {"C:launcher.exe", "C:", "", "launcher", ".exe"},
        {".profile", "", "", "", ".profile"},
        {"folder\\", "", "folder\\", "", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszPath);
        // Buffers sized by the run-time's _MAX_* limits, which every input stays within.
        char szDrive[_MAX_DRIVE], szDir[_MAX_DIR], szName[_MAX_FNAME], szExt[_MAX_EXT];
        _splitpath(c.pszPath, szDrive, szDir, szName, szExt);
        EXPECT_STREQ(c.pszDrive, szDrive);
        EXPECT_STREQ(c.pszDir, szDir);
        EXPECT_STREQ(c.pszName, szName);
        EXPECT_STREQ(c.pszExt, szExt);

        // Any output may be left out.
        char szOnlyExt[_MAX_EXT];
        // Null pointers for drive, dir and name must be skipped, with only the extension written.
        _splitpath(c.pszPath, nullptr, nullptr, nullptr, szOnlyExt);
        EXPECT_STREQ(c.pszExt, szOnlyExt);
    }
}

} // namespace
