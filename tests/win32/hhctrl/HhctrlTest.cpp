// The HTML Help component: its readers of #SYSTEM records, tables of contents and archive
// names, and the program itself on help files compiled by chmcmd at test time, with a
// recording xdg-open (or help viewer) as the only programs in PATH.
#include "platform/win32/hhctrl/ChmTopic.h"
#include "platform/win32/hhctrl/HelpCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;
using namespace quarn::hhctrl;

namespace
{

std::string MakeRecord(uint16_t nCode, const std::string& strData)
{
    const size_t nLength = strData.size();
    return std::string{static_cast<char>(nCode & 0xFF), static_cast<char>(nCode >> 8),
                       static_cast<char>(nLength & 0xFF), static_cast<char>(nLength >> 8)} +
           strData;
}

const std::string kSystemVersion("\x03\0\0\0", 4);

TEST(ChmTopicTest, SystemRecordsAreReadWithinTheirBounds)
{
    const std::string strTopic = MakeRecord(2, std::string("pages/first.htm\0", 16));
    const std::string strContents = MakeRecord(0, std::string("toc.hhc\0", 8));
    struct Case
    {
        const char* pszName;
        std::string strSystem;
        uint16_t nCode;
        std::string strExpected;
    };
    const Case cases[] = {
        {"default topic", kSystemVersion + strContents + strTopic, 2, "pages/first.htm"},
        {"contents file", kSystemVersion + strContents + strTopic, 0, "toc.hhc"},
        {"first of two", kSystemVersion + MakeRecord(2, "a.htm") + strTopic, 2, "a.htm"},
        {"no such record", kSystemVersion + strContents, 2, ""},
        {"record past the end", kSystemVersion + strTopic.substr(0, 10), 2, ""},
        {"length past the end", kSystemVersion + std::string("\x02\0\xFF\xFF", 4) + "abc", 2, ""},
        {"shorter than a version", std::string("\x03\0", 2), 2, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.strExpected, FindSystemRecord(c.strSystem, c.nCode));
    }
}

TEST(ChmTopicTest, TheContentsStartAtTheirFirstLocalPage)
{
    struct Case
    {
        const char* pszContents;
        const char* pszExpected;
    };
    const Case cases[] = {
        {"<OBJECT type=\"text/sitemap\">\n\t<param name=\"Name\" value=\"Accueil\">\n"
         "\t<param name=\"Local\" value=\"pages/first.htm\">\n</OBJECT>",
         "pages/first.htm"},
        {"<PARAM NAME='Local' VALUE='a.htm'>", "a.htm"},
        {"<param value=b.htm name=local>", "b.htm"},
        {"<param name=\"Local\" value=\"c&amp;d.htm\">", "c&d.htm"},
        {"<param name=\"Local\" value=\"\"><param name=\"Local\" value=\"e.htm\">", "e.htm"},
        {"<params name=\"Local\" value=\"x.htm\"><param name=\"Name\" value=\"y.htm\">", ""},
        {"<param name=\"Local\" value=\"f.htm", "f.htm"},
        {"<param", ""},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszContents);
        EXPECT_EQ(c.pszExpected, FindFirstContentsTopic(c.pszContents));
    }
}

TEST(HelpCacheTest, ArchiveNamesStayInsideTheCacheFolder)
{
    struct Case
    {
        const char* pszName;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"/index.htm", "index.htm"},
        {"/pages//images/logo.gif", "pages/images/logo.gif"},
        {"/pages/ét é.htm", "pages/ét é.htm"},
        {"/../outside.htm", std::nullopt},
        {"/pages/../../outside.htm", std::nullopt},
        {"/pages/./a.htm", std::nullopt},
        {"/..\\outside.htm", std::nullopt},
        {"/a\nb.htm", std::nullopt},
        {"/", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.expected, MakeSafeRelativePath(c.pszName));
    }
}

std::optional<std::string> ReadTextFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The first line a program not waited for writes; the bound only keeps a fault from hanging.
std::string WaitForLine(const fs::path& path)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;)
    {
        const std::string strText = ReadTextFile(path).value_or("");
        const std::string::size_type nEnd = strText.find('\n');
        if (nEnd != std::string::npos)
            return strText.substr(0, nEnd);
        if (std::chrono::steady_clock::now() > deadline)
            return "(nothing written to " + path.string() + ")";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string DecodeUrlPath(const std::string& strUrl)
{
    std::string strPath;
    for (size_t i = 0; i < strUrl.size(); ++i)
    {
        if (strUrl[i] == '%' && i + 2 < strUrl.size())
        {
            strPath += static_cast<char>(std::stoi(strUrl.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
        {
            strPath += strUrl[i];
        }
    }
    return strPath;
}

const char kFirstPage[] = "<html><body><h1>Catalogue</h1></body></html>\n";
const char kSecondPage[] = "<html><body><h1>Seconde page</h1></body></html>\n";
const char kContents[] =
    "<html><body><ul><li><object type=\"text/sitemap\">"
    "<param name=\"Name\" value=\"Seconde\">"
    "<param name=\"Local\" value=\"second.htm\"></object></ul></body></html>\n";

class HhctrlRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device random;
        m_root = fs::temp_directory_path() / ("quarn-hhctrl-" + std::to_string(random()));
        fs::create_directories(m_root / "project" / "pages");
        fs::create_directories(m_root / "bin");
        std::ofstream(m_root / "project" / "pages" / "first.htm") << kFirstPage;
        std::ofstream(m_root / "project" / "second.htm") << kSecondPage;
        std::ofstream(m_root / "project" / "index.htm") << kSecondPage;
        std::ofstream(m_root / "project" / "toc.hhc") << kContents;
        InstallRecorder("xdg-open");
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(m_root, error);
    }

    // A program of that name in the test's PATH that records its arguments.
    void InstallRecorder(const std::string& strName) const
    {
        const fs::path path = m_root / "bin" / strName;
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << OpenedLog().string()
                            << "'\n";
        chmod(path.c_str(), 0755);
    }

    fs::path OpenedLog() const { return m_root / "opened.txt"; }
    // A space in the cache folder shows that the URL is encoded.
    fs::path CacheFolder() const { return m_root / "cache folder"; }

    // Compiles the project's pages into name.chm; the .hhp options vary by test.
    fs::path Compile(const std::string& strName, const std::string& strOptions) const
    {
        std::ofstream(m_root / "project" / (strName + ".hhp"))
            << "[OPTIONS]\nCompatibility=1.1 or later\nCompiled file=" << strName << ".chm\n"
            << strOptions << "Title=Essai\n\n[FILES]\npages/first.htm\nsecond.htm\nindex.htm\n";
        const std::string strCommand = "cd '" + (m_root / "project").string() + "' && chmcmd " +
                                       strName + ".hhp > chmcmd.log 2>&1";
        EXPECT_EQ(0, std::system(strCommand.c_str())) << "chmcmd (fp-utils) must be installed";
        return m_root / "project" / (strName + ".chm");
    }

    // Runs the component with only the test's programs in PATH; its stderr goes to strError.
    int Run(const std::string& strArguments, std::string& strError) const
    {
        const std::string strCommand = "PATH='" + (m_root / "bin").string() + "' XDG_CACHE_HOME='" +
                                       CacheFolder().string() + "' '" QUARN_HHCTRL_PATH "' " +
                                       strArguments + " 2> '" + (m_root / "stderr.txt").string() +
                                       "'";
        const int nStatus = std::system(strCommand.c_str());
        strError = ReadTextFile(m_root / "stderr.txt").value_or("");
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }

    // The page the browser was asked to open, checked to lie in the cache and returned.
    std::string GetOpenedPage(const fs::path& chm) const
    {
        const std::string strUrl = WaitForLine(OpenedLog());
        const std::string strPrefix =
            "file://" + (CacheFolder() / "quarn-htmlhelp" / chm.filename()).string();
        const std::string strPath = DecodeUrlPath(strUrl.substr(0, strUrl.find('#')));
        EXPECT_EQ(0u, strPath.find(strPrefix + "-")) << strUrl;
        EXPECT_EQ(std::string::npos, strUrl.find(' ')) << "encoded: " << strUrl;
        return strPath.substr(std::string("file://").size());
    }

    fs::path m_root;
};

TEST_F(HhctrlRunTest, TheDefaultTopicOpensInTheBrowserFromTheCache)
{
    const fs::path chm =
        Compile("catalogue", "Contents file=toc.hhc\nDefault topic=pages/first.htm\n");
    std::string strError;
    ASSERT_EQ(0, Run("'" + chm.string() + "'", strError)) << strError;
    const std::string strPage = GetOpenedPage(chm);
    EXPECT_EQ("/pages/first.htm", strPage.substr(strPage.size() - 16)) << strPage;
    EXPECT_EQ(kFirstPage, ReadTextFile(strPage).value_or("(missing)"));
    EXPECT_EQ(kSecondPage,
              ReadTextFile(fs::path(strPage).parent_path().parent_path() / "second.htm")
                  .value_or("(missing)"));
}

TEST_F(HhctrlRunTest, WithoutADefaultTopicTheContentsOrAUsualPageOpen)
{
    struct Case
    {
        const char* pszName;
        const char* pszOptions;
        const char* pszPage;
        const char* pszOpened;
        const char* pszFragment;
    };
    const Case cases[] = {
        {"contents", "Contents file=toc.hhc\n", "", "/second.htm", ""},
        {"usual", "", "", "/index.htm", ""},
        {"asked", "Default topic=pages/first.htm\n", " 'Second.htm#fin'", "/second.htm", "#fin"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        fs::remove(OpenedLog());
        const fs::path chm = Compile(c.pszName, c.pszOptions);
        std::string strError;
        ASSERT_EQ(0, Run("'" + chm.string() + "'" + c.pszPage, strError)) << strError;
        const std::string strPage = GetOpenedPage(chm);
        const std::string strOpened = c.pszOpened;
        EXPECT_EQ(strOpened, strPage.substr(strPage.size() - strOpened.size())) << strPage;
        const std::string strUrl = WaitForLine(OpenedLog());
        EXPECT_EQ(c.pszFragment, strUrl.substr(std::min(strUrl.find('#'), strUrl.size())));
    }
}

TEST_F(HhctrlRunTest, AnInstalledHelpViewerGetsTheFileItself)
{
    const fs::path chm = Compile("catalogue", "Default topic=pages/first.htm\n");
    InstallRecorder("xchm");
    std::string strError;
    ASSERT_EQ(0, Run("'" + chm.string() + "'", strError)) << strError;
    EXPECT_EQ(chm.string(), WaitForLine(OpenedLog()));
    EXPECT_FALSE(fs::exists(CacheFolder())) << "nothing extracted";
}

TEST_F(HhctrlRunTest, DamagedOrMissingFilesAreReportedInFrench)
{
    const fs::path chm = Compile("catalogue", "Default topic=pages/first.htm\n");
    const std::string strBytes = ReadTextFile(chm).value_or("");
    std::ofstream(m_root / "truncated.chm", std::ios::binary) << strBytes.substr(0, 100);
    std::ofstream(m_root / "notes.chm", std::ios::binary) << "Ceci n'est pas une aide.\n";
    struct Case
    {
        std::string strFile;
        const char* pszMessage;
    };
    const Case cases[] = {
        {(m_root / "truncated.chm").string(), "est illisible ou endommagé."},
        {(m_root / "notes.chm").string(), "est illisible ou endommagé."},
        {(m_root / "absent.chm").string(), "est introuvable."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strFile);
        std::string strError;
        EXPECT_NE(0, Run("'" + c.strFile + "'", strError));
        EXPECT_EQ("hhctrl.ocx\u00A0: le fichier d'aide «\u00A0" + c.strFile + "\u00A0» " +
                      c.pszMessage + "\n",
                  strError);
    }
    EXPECT_FALSE(fs::exists(OpenedLog())) << "nothing opened";
}

} // namespace
