// Our subset's own guarantees for private profiles: what cannot be a small text file reads as
// missing without blocking or reading it, and narrow values are UTF-8 cut on whole characters.
#include "KernelTempFolder.h"
#include "platform/win32-posix/include/PrivateProfile.h"
#include "platform/win32-posix/kernel32/PrivateProfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

const char kList[] = "[Param]\nNomSetup=ok\n";

// A list file of exactly nBytes whose value is still found: padding lines without '=' after it.
std::string PaddedList(size_t nBytes)
{
    std::string strText = kList;
    strText.append(nBytes - strText.size(), 'x');
    strText.back() = '\n';
    return strText;
}

bool WriteBytes(const std::string& strPath, const std::string& strBytes)
{
    std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
    if (!pFile)
        return false;
    const bool bWritten =
        std::fwrite(strBytes.data(), 1, strBytes.size(), pFile) == strBytes.size();
    return std::fclose(pFile) == 0 && bWritten;
}

std::string ReadNomSetup(const std::string& strPath, DWORD nSize = 64)
{
    std::string strValue(nSize, 'G');
    const DWORD dwCount = GetPrivateProfileStringA("Param", "NomSetup", "(absent)", &strValue[0],
                                                   nSize, strPath.c_str());
    EXPECT_EQ(std::strlen(strValue.c_str()), dwCount);
    return strValue.c_str();
}

TEST(ProfileSubsetTest, SpecialAndOversizeFilesReadAsMissing)
{
    using quarn::win32::kMaxPrivateProfileBytes;
    KernelTempFolder folder;
    const std::string strTarget = folder.Path() + "/cible.lst";
    ASSERT_TRUE(folder.WriteFile("cible.lst", kList));
    const struct
    {
        const char* pszName;
        std::function<bool(const std::string&)> make; // given the POSIX path
        const char* pszExpected;
    } cases[] = {
        {"symbolic link to /dev/zero",
         [](const std::string& strPath) { return symlink("/dev/zero", strPath.c_str()) == 0; },
         "(absent)"},
        // Opening it for reading would wait for ever for a writer.
        {"FIFO without a writer",
         [](const std::string& strPath) { return mkfifo(strPath.c_str(), 0600) == 0; }, "(absent)"},
        {"folder", [](const std::string& strPath) { return mkdir(strPath.c_str(), 0700) == 0; },
         "(absent)"},
        {"over the bound",
         [&](const std::string& strPath)
         { return WriteBytes(strPath, PaddedList(kMaxPrivateProfileBytes + 1)); },
         "(absent)"},
        {"at the bound",
         [&](const std::string& strPath)
         { return WriteBytes(strPath, PaddedList(kMaxPrivateProfileBytes)); },
         "ok"},
        {"symbolic link to a list file",
         [&](const std::string& strPath)
         { return symlink(strTarget.c_str(), strPath.c_str()) == 0; },
         "ok"},
    };
    int nCase = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        const std::string strPath = folder.Path() + "/liste" + std::to_string(nCase++) + ".lst";
        ASSERT_TRUE(c.make(strPath));
        SetLastError(0);
        EXPECT_EQ(c.pszExpected, ReadNomSetup(strPath));
        if (std::string(c.pszExpected) == "(absent)")
        {
            EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
        }
    }
}

// Our narrow text is UTF-8: characters beyond any Windows code page come through, and a value
// cut to the buffer loses a whole character, never part of one.
TEST(ProfileSubsetTest, NarrowValuesAreUtf8)
{
    KernelTempFolder folder;
    const std::string strUnicode("\xFF\xFE[\0P\0a\0r\0a\0m\0]\0\n\0N\0o\0m\0S\0e\0t\0u\0p\0=\0"
                                 "W[\x3D\xD8\x00\xDE"
                                 "\n\0",
                                 44);
    ASSERT_TRUE(folder.WriteFile("unicode.lst", strUnicode));
    ASSERT_TRUE(folder.WriteFile("utf8.lst", "[Param]\nNomSetup=caf\xC3\xA9\n"));
    const struct
    {
        const char* pszFile;
        DWORD nSize;
        const char* pszExpected;
    } cases[] = {
        {"unicode.lst", 64, "\xE5\xAD\x97\xF0\x9F\x98\x80"},
        {"unicode.lst", 7, "\xE5\xAD\x97"},
        {"utf8.lst", 6, "caf\xC3\xA9"},
        {"utf8.lst", 5, "caf"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pszFile << " in " << c.nSize);
        EXPECT_EQ(c.pszExpected, ReadNomSetup(folder / c.pszFile, c.nSize));
    }
}

} // namespace
