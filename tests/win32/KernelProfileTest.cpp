// Conformance of private-profile reading: letter case, blanks, quotes, comments, line ends, the
// byte-order mark, defaults, cutting to the buffer, the name lists of NULL section or key, the
// encodings a byte-order mark announces and NUL bytes in the file.
#include "KernelTempFolder.h"
#include "RunningUnderWine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace
{

using namespace std::string_literals;
using namespace std::string_view_literals;

// CRLF lines after a UTF-8 byte-order mark, then a section with LF lines only.
const char kListFile[] = "\xEF\xBB\xBF; Liste des programmes\r\n"
                         "[Param]\r\n"
                         "  NomSetup =  setup\\install.exe  \r\n"
                         "nomsetup=second\r\n"
                         "Vide=\r\n"
                         "Blancs = \t \r\n"
                         "Guillemets=\"  entre guillemets  \"\r\n"
                         "Apostrophes='x'\r\n"
                         "Ouvert=\"seul\r\n"
                         "Milieu=a \"b\" c\r\n"
                         "Egal=a=b\r\n"
                         "PointVirgule=valeur ; pas un commentaire\r\n"
                         "ligne sans egal\r\n"
                         "; Commentaire=oui\r\n"
                         "[ Autre ]\n"
                         "Cle=LF seul\n";

// Writes kListFile to quarnsetup.lst before each test; ListPath gives its full name for
// GetPrivateProfileStringA.
class KernelProfileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.WriteFile("quarnsetup.lst", kListFile)); }

    std::string ListPath() const { return m_folder / "quarnsetup.lst"; }

    KernelTempFolder m_folder;
};

TEST_F(KernelProfileTest, ValuesFollowTheIniRules)
{
    struct Case
    {
        const char* pszSection;
        const char* pszKey;
        const char* pszExpected;
    };
    // Sections and keys match without regard to case, and blanks around keys and values are
    // trimmed. One pair of matching double or single quotes is removed, keeping the spaces inside;
    // a lone or inner quote stays. Only the first '=' splits, and a line without '=' is no entry.
    // The first of duplicate keys wins, so "nomsetup=second" is ignored. "Cle" belongs to "[ Autre
    // ]", whose name is trimmed.
    const Case cases[] = {
        {"Param", "NomSetup", "setup\\install.exe"},
        {"PARAM", "nomSETUP", "setup\\install.exe"},
        {"Param", "Vide", ""},
        {"Param", "Blancs", ""},
        {"Param", "Guillemets", "  entre guillemets  "},
        {"Param", "Apostrophes", "x"},
        {"Param", "Ouvert", "\"seul"},
        {"Param", "Milieu", "a \"b\" c"},
        {"Param", "Egal", "a=b"},
        {"Param", "PointVirgule", "valeur ; pas un commentaire"},
        {"Param", "ligne sans egal", "(défaut)"},
        {"Param", "; Commentaire", "oui"}, // no comments: an entry like any other
        {"Param", "Cle", "(défaut)"},
        {"autre", "CLE", "LF seul"},
        {"Absente", "NomSetup", "(défaut)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "[" << c.pszSection << "] " << c.pszKey);
        char szValue[520];
        // Filling with 'G' first makes a missing terminator show up as trailing G's in the string
        // compare.
        std::memset(szValue, 'G', sizeof(szValue));
        const DWORD dwCount = GetPrivateProfileStringA(c.pszSection, c.pszKey, "(défaut)", szValue,
                                                       sizeof(szValue), ListPath().c_str());
        EXPECT_EQ(c.pszExpected, std::string(szValue));
        // The count excludes the NUL and equals the value's length.
        EXPECT_EQ(std::strlen(c.pszExpected), dwCount);
    }
}

TEST_F(KernelProfileTest, MissingFileGivesTheDefault)
{
    char szValue[64] = "G";
    SetLastError(0);
    // Returns the default's length, 3, and still sets ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(3u, GetPrivateProfileStringA("Param", "NomSetup", "abc", szValue, sizeof(szValue),
                                           (m_folder / "absent.lst").c_str()));
    EXPECT_STREQ("abc", szValue);
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());

    // A NULL default is empty; the default loses its trailing spaces, not the tab before them.
    EXPECT_EQ(0u, GetPrivateProfileStringA("Param", "Absente", nullptr, szValue, sizeof(szValue),
                                           ListPath().c_str()));
    EXPECT_STREQ("", szValue);
    // "defaut \t  " loses its two trailing spaces: 6 letters, a space and a tab make 8.
    EXPECT_EQ(8u, GetPrivateProfileStringA("Param", "Absente", "defaut \t  ", szValue,
                                           sizeof(szValue), ListPath().c_str()));
    EXPECT_STREQ("defaut \t", szValue);
}

TEST_F(KernelProfileTest, ValuesAreCutToTheBuffer)
{
    struct Case
    {
        const char* pszKey;
        const char* pszDefault;
        DWORD nSize;
        const char* pszExpected;
    };
    // A buffer of N bytes holds at most N-1 characters and a NUL, and the count is what was
    // copied. NomSetup in 6 gives "setup" and 5, and in 1 only the NUL. The quoted value keeps its
    // leading spaces, so 5 bytes hold "  en". A default is cut the same way.
    const Case cases[] = {
        {"NomSetup", "", 6, "setup"},
        {"NomSetup", "", 1, ""},
        {"Guillemets", "", 5, "  en"},
        {"Absente", "defaut", 4, "def"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pszKey << " in " << c.nSize);
        // Four spare 'G's past nSize reveal any write beyond the stated size.
        std::string strBuffer(c.nSize + 4, 'G');
        EXPECT_EQ(std::strlen(c.pszExpected),
                  GetPrivateProfileStringA("Param", c.pszKey, c.pszDefault, &strBuffer[0], c.nSize,
                                           ListPath().c_str()));
        EXPECT_EQ(c.pszExpected, std::string(strBuffer.c_str()));
        EXPECT_EQ("GGGG", strBuffer.substr(c.nSize)) << "nothing written past the buffer";
    }

    char szUntouched[] = "GG";
    // A size of 0 returns 0 and writes nothing.
    EXPECT_EQ(
        0u, GetPrivateProfileStringA("Param", "NomSetup", "", szUntouched, 0, ListPath().c_str()));
    EXPECT_STREQ("GG", szUntouched);
}

TEST_F(KernelProfileTest, NullSectionOrKeyListsTheNames)
{
    char szNames[64];
    // A null section lists all section names, each followed by a NUL, with a second NUL closing
    // the list. "Param" and "Autre" with their NULs make the count of 12, which excludes the final
    // NUL; "[ Autre ]" is listed trimmed.
    EXPECT_EQ(12u, GetPrivateProfileStringA(nullptr, nullptr, "", szNames, sizeof(szNames),
                                            ListPath().c_str()));
    EXPECT_EQ(std::string("Param\0Autre\0\0", 13), std::string(szNames, 13));

    // A null key lists the section's keys; "AUTRE" finds "[ Autre ]" regardless of case, and 4 is
    // "Cle" plus its NUL.
    EXPECT_EQ(4u, GetPrivateProfileStringA("AUTRE", nullptr, "", szNames, sizeof(szNames),
                                           ListPath().c_str()));
    EXPECT_EQ(std::string("Cle\0\0", 5), std::string(szNames, 5));

    // A list cut to the buffer still ends with two NULs. Wine's ANSI call writes only the first
    // of them.
    std::memset(szNames, 'G', sizeof(szNames));
    // In 10 bytes, "Param" and its NUL take 6 and "Au" and its NUL take 3, leaving the last byte
    // for the closing NUL. The count is the size less two, 8.
    EXPECT_EQ(8u, GetPrivateProfileStringA(nullptr, nullptr, "", szNames, 10, ListPath().c_str()));
    EXPECT_EQ(std::string("Param\0Au\0", 9), std::string(szNames, 9));
    EXPECT_EQ(IsRunningUnderWine() ? 'G' : '\0', szNames[9]);
}

// The bytes of a UTF-16 text in either byte order.
std::string EncodeUtf16(std::u16string_view text, bool bBigEndian)
{
    // Splits each UTF-16 unit into its low and high byte, high first for big-endian. No byte-order
    // mark is added, so the text itself must begin with U+FEFF.
    std::string strBytes;
    for (const char16_t unit : text)
    {
        const char chLow = static_cast<char>(unit & 0xFF);
        const char chHigh = static_cast<char>(unit >> 8);
        strBytes += bBigEndian ? chHigh : chLow;
        strBytes += bBigEndian ? chLow : chHigh;
    }
    return strBytes;
}

// A byte-order mark chooses the encoding; values come back in the ANSI call's narrow text, so
// "café €" is the same characters on both targets (CP1252 on Windows, UTF-8 on our subset). A
// NUL ends a name or a value but not its line.
TEST_F(KernelProfileTest, ByteOrderMarkChoosesTheEncoding)
{
    // The leading U+FEFF becomes the mark once encoded. "Seul" holds a lone high surrogate,
    // expected back as '?'. "Nul" has a NUL after "ab", and "Apres" follows it to show the next
    // line is still read.
    const std::u16string_view kUnicode = u"\xFEFF[Param]\r\n"
                                         u"NomSetup=caf\u00E9 \u20AC\r\n"
                                         u"Seul=a\xD800z\r\n"
                                         u"Nul=ab\0cd\r\n"
                                         u"Apres=1\r\n"sv;
    const std::string kUtf16Le = EncodeUtf16(kUnicode, false);
    const std::string kUtf16Be = EncodeUtf16(kUnicode, true);
    // "Casse" mixes text with byte runs that are not valid UTF-8. The table expects one '?' before
    // 'z', one for the next run and two for the last pair.
    const std::string kUtf8 = "\xEF\xBB\xBF[Param]\r\n"
                              "NomSetup=caf\xC3\xA9 \xE2\x82\xAC\r\n"
                              "Casse=a\xE2\x82z \x80 \xC0\xAF\r\n";
    // The s suffix keeps the embedded NULs, which a plain literal would end at. With no mark, this
    // file is read as narrow text.
    const std::string kAnsi = "[Param]\r\nNomSetup=café €\r\nNul=ab\0cd\r\nCl\0e=y\r\n"
                              "[Se\0ction]\r\nA=1\r\n"s;
    // Removing the mark with substr(2), or putting the UTF-16LE mark before single-byte text,
    // leaves the key unfound and returns the default. A lone CR also ends a line.
    const struct
    {
        const char* pszName;
        std::string strFile;
        const char* pszSection;
        const char* pszKey;
        const char* pszExpected;
    } cases[] = {
        {"UTF-16LE", kUtf16Le, "Param", "NomSetup", "café €"},
        {"UTF-16LE, lone surrogate", kUtf16Le, "Param", "Seul", "a?z"},
        {"UTF-16LE, NUL", kUtf16Le, "Param", "Nul", "ab"},
        {"UTF-16LE, after NUL", kUtf16Le, "Param", "Apres", "1"},
        {"UTF-16BE", kUtf16Be, "Param", "NomSetup", "café €"},
        {"UTF-16BE, NUL", kUtf16Be, "Param", "Nul", "ab"},
        {"UTF-16LE without mark", kUtf16Le.substr(2), "Param", "NomSetup", "(défaut)"},
        {"UTF-16LE mark, ANSI text", "\xFF\xFE[Param]\r\nNomSetup=x\r\n", "Param", "NomSetup",
         "(défaut)"},
        {"UTF-8", kUtf8, "Param", "NomSetup", "café €"},
        {"UTF-8, broken sequences", kUtf8, "Param", "Casse", "a?z ? ??"},
        {"ANSI", kAnsi, "Param", "NomSetup", "café €"},
        {"ANSI, NUL in value", kAnsi, "Param", "Nul", "ab"},
        {"ANSI, NUL in key", kAnsi, "Param", "Cl", "y"},
        {"ANSI, NUL in header", kAnsi, "Se", "A", "1"},
        {"CR alone ends lines", "[Param]\rNomSetup=cr\rA=1", "Param", "NomSetup", "cr"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // The same file is overwritten for each row.
        ASSERT_TRUE(m_folder.WriteFile("codage.lst", c.strFile));
        char szValue[64];
        std::memset(szValue, 'G', sizeof(szValue));
        const DWORD dwCount =
            GetPrivateProfileStringA(c.pszSection, c.pszKey, "(défaut)", szValue, sizeof(szValue),
                                     (m_folder / "codage.lst").c_str());
        EXPECT_EQ(c.pszExpected, std::string(szValue));
        EXPECT_EQ(std::strlen(c.pszExpected), dwCount);
    }

    // Names are cut at a NUL in the lists too.
    ASSERT_TRUE(m_folder.WriteFile("codage.lst", kAnsi));
    char szNames[64];
    // The keys of [Param] are cut at their NULs: "NomSetup", "Nul" and "Cl" with their NULs make 9
    // + 4 + 3 = 16.
    EXPECT_EQ(16u, GetPrivateProfileStringA("Param", nullptr, "", szNames, sizeof(szNames),
                                            (m_folder / "codage.lst").c_str()));
    EXPECT_EQ("NomSetup\0Nul\0Cl\0\0"s, std::string(szNames, 17));
    // The section names "Param" and "Se" with their NULs make 6 + 3 = 9.
    EXPECT_EQ(9u, GetPrivateProfileStringA(nullptr, nullptr, "", szNames, sizeof(szNames),
                                           (m_folder / "codage.lst").c_str()));
    EXPECT_EQ("Param\0Se\0\0"s, std::string(szNames, 10));
}

TEST_F(KernelProfileTest, FileNameMayUseEitherSeparator)
{
    m_folder.MakeFolder("sous");
    // The list sits in a subfolder; the loop reaches it through its full path written once with
    // backslashes and once with forward slashes.
    ASSERT_TRUE(m_folder.WriteFile("sous\\liste.lst", "[Param]\nNomSetup=ok\n"));
    std::string strSlashes = m_folder.Path() + "/sous/liste.lst";
    for (const std::string& strPath : {m_folder / "sous\\liste.lst", strSlashes})
    {
        SCOPED_TRACE(strPath);
        char szValue[16] = {};
        EXPECT_EQ(2u, GetPrivateProfileStringA("Param", "NomSetup", "", szValue, sizeof(szValue),
                                               strPath.c_str()));
        EXPECT_STREQ("ok", szValue);
    }
}

} // namespace
