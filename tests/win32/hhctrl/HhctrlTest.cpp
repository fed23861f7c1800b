// The HTML Help component: its readers of #SYSTEM records, tables of contents and archive
// names, and the program itself on help files compiled by chmcmd at test time, with a
// recording xdg-open (or help viewer) as the only programs in PATH.
#include "platform/win32-posix/hhctrl/ChmDirectory.h"
#include "platform/win32-posix/hhctrl/ChmTopic.h"
#include "platform/win32-posix/hhctrl/HelpCache.h"

#include "ChmBuilder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;
using namespace quarn::hhctrl;

namespace
{

// A #SYSTEM record is a two-byte little-endian code, a two-byte length, then the data. For
// example, MakeRecord(0, "toc.hhc\0") is 4 header bytes declaring 8, followed by those 8 bytes.
std::string MakeRecord(uint16_t nCode, const std::string& strData)
{
    const size_t nLength = strData.size();
    return std::string{static_cast<char>(nCode & 0xFF), static_cast<char>(nCode >> 8),
                       static_cast<char>(nLength & 0xFF), static_cast<char>(nLength >> 8)} +
           strData;
}

// The leading four bytes that each valid case puts before its records.
const std::string kSystemVersion("\x03\0\0\0", 4);

TEST(ChmTopicTest, SystemRecordsAreReadWithinTheirBounds)
{
    // Built with an explicit length so the terminating NUL is kept. The expected values leave it
    // out, which shows the reader drops it, while "first of two" shows a record with no NUL is
    // read whole.
    const std::string strTopic = MakeRecord(2, std::string("pages/first.htm\0", 16));
    const std::string strContents = MakeRecord(0, std::string("toc.hhc\0", 8));
    struct Case
    {
        const char* pszName;
        std::string strSystem;
        uint16_t nCode;
        std::string strExpected;
    };
    // "record past the end" keeps the 16-byte header of strTopic but only 6 of its data bytes.
    // "length past the end" claims 0xFFFF bytes where only 3 follow. Both must give an empty
    // result rather than a read beyond the string.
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
    // Attribute names match in any case and in any order. Values may be in double quotes, single
    // quotes or none, and entities are decoded. An empty Local is skipped for the next one, a
    // "params" tag does not count, and an unterminated value is still read to the end of the text.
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
    // The leading slash is dropped and repeated slashes are merged. Non-ASCII names pass, but ".",
    // "..", a backslash, a newline, or a name that leaves nothing are refused.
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

// The directory reader on files held in memory: what it accepts, chmlib walks in bounded time.
TEST(ChmDirectoryTest, OnlyBoundedAcyclicDirectoriesAreAccepted)
{
    using namespace chmbuilder;
    // The second entry of first sets its section field, the fourth member, to 1. Three entries are
    // counted only when both listing chunks are reached.
    const std::vector<Entry> first = {{"/a.htm", 0, 1}, {"/b.htm", 0, 500, 1}};
    const std::vector<Entry> second = {{"/c.htm", 0, 1}};
    const uint32_t n = 256;
    const std::string strListing0 = MakeListingChunk(first, -1, 1, n);
    const std::string strListing1 = MakeListingChunk(second, 0, -1, n);
    // Nine bytes with the top bit set, followed by a final byte, make a ten-byte number in
    // Number's encoding. That is 70 bits of payload, more than a uint64_t holds.
    const std::string strTenBytes =
        Number(6) + "/a.htm" + std::string(9, '\xFF') + "\x01" + Number(0) + Number(1);
    // A listing header written by hand: the free-space field, four zero bytes, then eight bytes of
    // 0xFF, making both previous and next -1.
    std::string strTenByteNumber = "PMGL" + Bytes(n - 20 - strTenBytes.size(), 4) + Bytes(0, 4) +
                                   Bytes(0xFFFFFFFF, 8) + strTenBytes;
    strTenByteNumber.resize(n, '\0');
    struct Case
    {
        const char* pszName;
        std::string strFile;
        size_t nEntries;
    };
    // Second case: index chunk 3 sends both names to index chunk 2, which points to listings 0 and
    // 1. A chunk reached twice must still give 3 entries. In "more chunks than the directory
    // holds", one byte of the directory header is overwritten so it claims more chunks than the
    // two written.
    const Case cases[] = {
        {"two listing chunks", MakeFile({strListing0, strListing1}, n, -1, 0, "x"), 3},
        {"two levels of index, a chunk reached twice",
         MakeFile({strListing0, strListing1, MakeIndexChunk({{"/a", 0}, {"/c", 1}}, n),
                   MakeIndexChunk({{"/", 2}, {"/b", 2}}, n)},
                  n, 3, 0, "x"),
         3},
        {"listing chunks linked in a circle",
         MakeFile({strListing0, MakeListingChunk(second, 0, 0, n)}, n, -1, 0, "x"), 0},
        {"index chunks leading to each other",
         MakeFile({strListing0, strListing1, MakeIndexChunk({{"/", 3}}, n),
                   MakeIndexChunk({{"/", 2}}, n)},
                  n, 2, 0, "x"),
         0},
        {"index reaching a chunk that is neither",
         MakeFile({strListing0, strListing1, MakeIndexChunk({{"/", 0}, {"/c", 3}}, n),
                   std::string(n, '\0')},
                  n, 2, 0, "x"),
         0},
        {"more chunks than the directory holds",
         MakeFile({strListing0, strListing1}, n, -1, 0, "x").replace(0x60 + 0x2C, 1, "\x03"), 0},
        {"a number of ten bytes", MakeFile({strTenByteNumber}, n, -1, 0, "x"), 0},
        {"no header", "ITSF", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // The bounds check is written as nSize > size - nOffset so that nOffset + nSize cannot
        // overflow. For a 100-byte file, offset 96 and size 8 gives 8 > 4, so the read is refused.
        const ReadBytesAt readAt = [&](uint64_t nOffset, void* pBuffer, size_t nSize)
        {
            if (nOffset > c.strFile.size() || nSize > c.strFile.size() - nOffset)
                return false;
            c.strFile.copy(static_cast<char*>(pBuffer), nSize, nOffset);
            return true;
        };
        const auto entries = ReadChmDirectory(c.strFile.size(), readAt);
        // A rejected directory (no value) counts as 0 entries, the same as an empty one.
        EXPECT_EQ(c.nEntries, entries ? entries->size() : 0);
    }
}

std::optional<std::string> ReadTextFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // nullopt tells a file that cannot be opened apart from an empty one.
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The first line a program not waited for writes; the bound only keeps a fault from hanging.
std::string WaitForLine(const fs::path& path)
{
    // Returns text instead of failing, so a timeout shows up as a mismatch that names the log.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;)
    {
        const std::string strText = ReadTextFile(path).value_or("");
        // Only a complete line counts, so output the recorder is still writing is not taken early.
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
        // A '%' is decoded only when two characters follow it; otherwise it is copied as is. For
        // example, "a%20b" becomes "a b".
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
// The only Local page is second.htm, which the "contents" case expects to open.
const char kContents[] =
    "<html><body><ul><li><object type=\"text/sitemap\">"
    "<param name=\"Name\" value=\"Seconde\">"
    "<param name=\"Local\" value=\"second.htm\"></object></ul></body></html>\n";

class HhctrlRunTest : public ::testing::Test
{
protected:
    // Each test gets a fresh folder with the project pages and a bin folder whose only program is
    // a recording xdg-open.
    void SetUp() override
    {
        m_root = m_folder.Folder();
        fs::create_directories(m_root / "project" / "pages");
        fs::create_directories(m_root / "bin");
        std::ofstream(m_root / "project" / "pages" / "first.htm") << kFirstPage;
        std::ofstream(m_root / "project" / "second.htm") << kSecondPage;
        // index.htm exists so that the "usual" case has a page to fall back on.
        std::ofstream(m_root / "project" / "index.htm") << kSecondPage;
        std::ofstream(m_root / "project" / "toc.hhc") << kContents;
        InstallRecorder("xdg-open");
        m_strPath = (m_root / "bin").string();
    }

    // A program of that name in the test's PATH that records its arguments.
    void InstallRecorder(const std::string& strName) const
    {
        const fs::path path = m_root / "bin" / strName;
        // Appends all arguments, joined by spaces, as one line. Appending keeps earlier lines, and
        // WaitForLine reads only the first.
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
        // Each option in strOptions must end with a newline, since Title follows it directly.
        std::ofstream(m_root / "project" / (strName + ".hhp"))
            << "[OPTIONS]\nCompatibility=1.1 or later\nCompiled file=" << strName << ".chm\n"
            << strOptions << "Title=Essai\n\n[FILES]\npages/first.htm\nsecond.htm\nindex.htm\n";
        // The project folder is the working directory so that chmcmd finds the pages listed under
        // [FILES] by their relative names.
        const std::string strCommand = "cd '" + (m_root / "project").string() + "' && chmcmd " +
                                       strName + ".hhp > chmcmd.log 2>&1";
        // On failure the path is still returned, so the test goes on and fails on the missing
        // file.
        EXPECT_EQ(0, std::system(strCommand.c_str())) << "chmcmd (fp-utils) must be installed";
        return m_root / "project" / (strName + ".chm");
    }

    // Runs the component with only the test's programs in PATH (m_strPath) from the test's
    // folder; its stderr goes to strError. The time limit only keeps a fault from hanging.
    int Run(const std::string& strArguments, std::string& strError) const
    {
        // The adjacent literals join QUARN_HHCTRL_PATH into the quoted program name. strArguments
        // is pasted unquoted, so callers quote it themselves.
        const std::string strCommand =
            "cd '" + m_root.string() + "' && timeout -s KILL 60 env PATH='" + m_strPath +
            "' XDG_CACHE_HOME='" + CacheFolder().string() + "' '" QUARN_HHCTRL_PATH "' " +
            strArguments + " 2> '" + (m_root / "stderr.txt").string() + "'";
        const int nStatus = std::system(strCommand.c_str());
        strError = ReadTextFile(m_root / "stderr.txt").value_or("");
        // A shell ended by a signal gives -1 rather than an exit status.
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }

    // The page the browser was asked to open, checked to lie in the cache and returned.
    std::string GetOpenedPage(const fs::path& chm) const
    {
        const std::string strUrl = WaitForLine(OpenedLog());
        const std::string strPrefix =
            "file://" + (CacheFolder() / "quarn-htmlhelp" / chm.filename()).string();
        // The fragment is cut off before decoding so that only the file path is compared against
        // the cache prefix.
        const std::string strPath = DecodeUrlPath(strUrl.substr(0, strUrl.find('#')));
        // The path must start with the cache folder, then the help file's name, then "-".
        EXPECT_EQ(0u, strPath.find(strPrefix + "-")) << strUrl;
        // Because the cache folder's name has a space, a URL with no literal space proves it was
        // encoded.
        EXPECT_EQ(std::string::npos, strUrl.find(' ')) << "encoded: " << strUrl;
        return strPath.substr(std::string("file://").size());
    }

    // The version folders of the cache.
    std::vector<fs::path> ListCacheVersions() const
    {
        std::vector<fs::path> folders;
        std::error_code error;
        // With an error_code, a missing cache folder gives an empty list instead of throwing.
        for (const auto& entry : fs::directory_iterator(CacheFolder() / "quarn-htmlhelp", error))
            folders.push_back(entry.path());
        return folders;
    }

    void Write(const fs::path& path, const std::string& strBytes) const
    {
        std::ofstream(path, std::ios::binary) << strBytes;
    }

    TempFolder m_folder{"quarn-hhctrl-"};
    fs::path m_root;
    std::string m_strPath;
};

TEST_F(HhctrlRunTest, TheDefaultTopicOpensInTheBrowserFromTheCache)
{
    const fs::path chm =
        Compile("catalogue", "Contents file=toc.hhc\nDefault topic=pages/first.htm\n");
    std::string strError;
    ASSERT_EQ(0, Run("'" + chm.string() + "'", strError)) << strError;
    const std::string strPage = GetOpenedPage(chm);
    // "/pages/first.htm" is exactly 16 characters, so the path's tail must be the default topic.
    EXPECT_EQ("/pages/first.htm", strPage.substr(strPage.size() - 16)) << strPage;
    EXPECT_EQ(kFirstPage, ReadTextFile(strPage).value_or("(missing)"));
    // Two levels up from pages/first.htm is the version folder. second.htm there shows the other
    // pages were extracted too.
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
    // "asked" passes a page in another case with a fragment, overriding the default topic.
    // "fragment" expects the space, *, ;, $, ( and ) to be percent-encoded, while / is kept.
    const Case cases[] = {
        {"contents", "Contents file=toc.hhc\n", "", "/second.htm", ""},
        {"usual", "", "", "/index.htm", ""},
        {"asked", "Default topic=pages/first.htm\n", " 'Second.htm#fin'", "/second.htm", "#fin"},
        // xdg-open is a shell script: a fragment must reach it with nothing to split or expand.
        {"fragment", "", " 'second.htm#a b/*;$(x)'", "/second.htm", "#a%20b/%2A%3B%24%28x%29"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // Removed so that WaitForLine reads this case's line, not the previous one.
        fs::remove(OpenedLog());
        const fs::path chm = Compile(c.pszName, c.pszOptions);
        std::string strError;
        ASSERT_EQ(0, Run("'" + chm.string() + "'" + c.pszPage, strError)) << strError;
        const std::string strPage = GetOpenedPage(chm);
        const std::string strOpened = c.pszOpened;
        EXPECT_EQ(strOpened, strPage.substr(strPage.size() - strOpened.size())) << strPage;
        const std::string strUrl = WaitForLine(OpenedLog());
        // std::min turns a missing '#' (npos) into an empty suffix.
        EXPECT_EQ(c.pszFragment, strUrl.substr(std::min(strUrl.find('#'), strUrl.size())));
    }
}

TEST_F(HhctrlRunTest, AnInstalledHelpViewerGetsTheFileItself)
{
    const fs::path chm = Compile("catalogue", "Default topic=pages/first.htm\n");
    // A second recorder in the same bin writes to the same log, so a line naming the file itself
    // shows the viewer was chosen over xdg-open.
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
    // The first 100 bytes of a real file, and plain text, must both be reported as damaged, while
    // a missing file is reported as not found.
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
        // The French message puts no-break spaces inside the guillemets and before the colon.
        EXPECT_EQ("hhctrl.ocx\u00A0: le fichier d'aide «\u00A0" + c.strFile + "\u00A0» " +
                      c.pszMessage + "\n",
                  strError);
    }
    EXPECT_FALSE(fs::exists(OpenedLog())) << "nothing opened";
}

using chmbuilder::Entry;

std::string ReadFuzzInput(const std::string& strName)
{
    return ReadTextFile(std::string(QUARN_FUZZ_REGRESSIONS_DIR) + "/fuzz_chm_archive/" + strName)
        .value_or("(missing)");
}

TEST_F(HhctrlRunTest, HostileHelpFilesEndInAMessageWithNothingLeftBehind)
{
    const std::string strPage = "<html>page</html>";
    const std::vector<Entry> index = {{"/index.htm", 0, strPage.size()}};
    std::vector<Entry> manyPages = index;
    // One more page than kMaxCachedFiles, counting index.htm.
    for (size_t i = 0; i < kMaxCachedFiles; ++i)
        manyPages.push_back({"/p" + std::to_string(i) + ".htm", 0, 0});
    // Every page claims the same 64 KiB of zeros: a few hundred KiB for 64 MiB of pages.
    std::vector<Entry> sharedZeros = index;
    for (int i = 0; i < 1024; ++i)
        sharedZeros.push_back({"/z" + std::to_string(i) + ".htm", 0, 64 << 10});
    using chmbuilder::MakeFile;
    using chmbuilder::MakeIndexChunk;
    using chmbuilder::MakeListingChunk;
    // A 32-byte chunk whose one entry claims a 500-byte name.
    const std::string strLongName =
        "PMGL" + chmbuilder::Bytes(0, 8) + chmbuilder::Bytes(0xFFFFFFFF, 4) +
        chmbuilder::Bytes(0xFFFFFFFF, 4) + chmbuilder::Number(500) + "/index.htm";

    const std::string strDamaged = "est illisible ou endommagé.";
    struct Case
    {
        const char* pszName;
        std::string strBytes;
        std::string strMessage;
    };
    // Self-links, an index pointing to its own chunk or to chunk 7 of two, and a page one byte
    // longer than the data must each be refused.
    const Case cases[] = {
        {"listing chunk linked to itself",
         MakeFile({MakeListingChunk(index, -1, 0, 4096)}, 4096, -1, 0, strPage), strDamaged},
        {"index chunk leading to itself",
         MakeFile({MakeIndexChunk({{"/", 0}}, 4096), MakeListingChunk(index, -1, -1, 4096)}, 4096,
                  0, 1, strPage),
         strDamaged},
        {"index chunk past the directory",
         MakeFile({MakeIndexChunk({{"/", 7}}, 4096), MakeListingChunk(index, -1, -1, 4096)}, 4096,
                  0, 1, strPage),
         strDamaged},
        {"name longer than its chunk", MakeFile({strLongName}, 32, -1, 0, strPage), strDamaged},
        {"page past the end of the file",
         chmbuilder::MakePages({{"/index.htm", 0, strPage.size() + 1}}, strPage), strDamaged},
        // Found by fuzzing: chmlib allocated the 4 GiB block length a reset table claimed, and
        // divided by the window size of zeroed compression parameters.
        {"compressed blocks of 4 GiB", ReadFuzzInput("compressed-block-of-4-gib.chm"), strDamaged},
        {"window of zero bytes", ReadFuzzInput("window-of-zero.chm"), strDamaged},
        {"too many pages", chmbuilder::MakePages(manyPages, strPage),
         "cannot be extracted: il contient plus de 10000 pages."},
        {"pages sharing their bytes",
         chmbuilder::MakePages(sharedZeros, std::string(64 << 10, '\0')),
         "cannot be extracted: le contenu dépasse la taille admise."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        const fs::path chm = m_root / "hostile.chm";
        Write(chm, c.strBytes);
        std::string strError;
        // Each hostile file must end with exit status 1 exactly.
        EXPECT_EQ(1, Run("'" + chm.string() + "'", strError));
        const std::string strExtract = "cannot be extracted: ";
        // A message starting with "cannot be extracted: " uses the extraction form. For example,
        // "too many pages" becomes "impossible d'extraire le fichier d'aide « … » : il contient
        // plus de 10000 pages."
        const std::string strExpected =
            c.strMessage.compare(0, strExtract.size(), strExtract) == 0
                ? "impossible d'extraire le fichier d'aide «\u00A0" + chm.string() +
                      "\u00A0»\u00A0: " + c.strMessage.substr(strExtract.size())
                : "le fichier d'aide «\u00A0" + chm.string() + "\u00A0» " + c.strMessage;
        EXPECT_EQ("hhctrl.ocx\u00A0: " + strExpected + "\n", strError);
        // The streamed message is evaluated only when the check fails, so the [0] runs only on a
        // non-empty list. No version folder may remain after a refusal.
        EXPECT_TRUE(ListCacheVersions().empty()) << ListCacheVersions()[0];
    }
    EXPECT_FALSE(fs::exists(OpenedLog())) << "nothing opened";

    // The same building blocks, undamaged, open.
    const fs::path chm = m_root / "sound.chm";
    // The same builder without damage must open, so the refusals above come from the damage and
    // not from the builder.
    Write(chm, chmbuilder::MakePages(index, strPage));
    std::string strError;
    ASSERT_EQ(0, Run("'" + chm.string() + "'", strError)) << strError;
    EXPECT_EQ(strPage, ReadTextFile(GetOpenedPage(chm)).value_or("(missing)"));
}

TEST_F(HhctrlRunTest, AHelpFileThatIsNoRegularFileIsRefusedWithoutBlocking)
{
    const fs::path fifo = m_root / "fifo.chm";
    // Opening a FIFO for reading waits for a writer, and no writer ever comes, so the program must
    // refuse it before the 60-second limit kills it.
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    std::string strError;
    EXPECT_EQ(1, Run("'" + fifo.string() + "'", strError));
    EXPECT_EQ("hhctrl.ocx\u00A0: le fichier d'aide «\u00A0" + fifo.string() +
                  "\u00A0» est illisible ou endommagé.\n",
              strError);
}

TEST_F(HhctrlRunTest, TheBrowserInheritsNoDescriptorOfTheHelpFile)
{
    const fs::path chm = Compile("catalogue", "Default topic=pages/first.htm\n");
    const fs::path descriptors = m_root / "descriptors.txt";
    // Shell built-ins only: "-ef" compares the file each descriptor is open on with the help file.
    std::ofstream(m_root / "bin" / "xdg-open")
        << "#!/bin/sh\nfor f in /proc/$$/fd/*; do if [ \"$f\" -ef '" << chm.string()
        << "' ]; then echo \"$f\"; fi; done > '" << descriptors.string()
        << "'\nprintf '%s\\n' \"$*\" >> '" << OpenedLog().string() << "'\n";
    std::string strError;
    ASSERT_EQ(0, Run("'" + chm.string() + "'", strError)) << strError;
    WaitForLine(OpenedLog());
    EXPECT_EQ("", ReadTextFile(descriptors).value_or("(not written)"));
}

TEST_F(HhctrlRunTest, OnlyAbsoluteFoldersOfThePathAreSearchedForAViewer)
{
    const fs::path chm = Compile("catalogue", "Default topic=pages/first.htm\n");
    // A viewer in the current folder, reached by an empty or a relative entry, is not run.
    fs::create_directories(m_root / "relative");
    for (const fs::path& folder : {m_root, m_root / "relative"})
    {
        const fs::path viewer = folder / "xchm";
        std::ofstream(viewer) << "#!/bin/sh\necho planted >> '" << OpenedLog().string() << "'\n";
        chmod(viewer.c_str(), 0755);
    }
    // Empty entries at both ends, "relative" and "." all resolve from m_root, where the planted
    // viewers sit. Only bin is absolute.
    m_strPath = ":relative:.:" + (m_root / "bin").string() + ":";
    std::string strError;
    ASSERT_EQ(0, Run("'" + chm.string() + "'", strError)) << strError;
    EXPECT_EQ(0u, WaitForLine(OpenedLog()).find("file://"));
}

TEST_F(HhctrlRunTest, TheCacheIsTrustedOnlyWhenPrivateAndOfTheSameContent)
{
    const fs::path chm = Compile("catalogue", "Default topic=pages/first.htm\n");
    std::string strError;
    ASSERT_EQ(0, Run("'" + chm.string() + "'", strError)) << strError;
    const fs::path page = GetOpenedPage(chm);
    const fs::path version = page.parent_path().parent_path();
    // The version folder and the folder above it must both be readable and writable by the owner
    // alone.
    EXPECT_EQ(fs::perms::owner_all, fs::status(version).permissions() & fs::perms::all);
    EXPECT_EQ(fs::perms::owner_all,
              fs::status(version.parent_path()).permissions() & fs::perms::all);

    // A link planted in the version's place is replaced, and what it points to is left alone.
    const fs::path planted = m_root / "planted";
    fs::create_directories(planted / "pages");
    std::ofstream(planted / "pages" / "first.htm") << "planted";
    fs::remove_all(version);
    // A link to planted takes the place of the version folder before the second run.
    fs::create_directory_symlink(planted, version);
    fs::remove(OpenedLog());
    ASSERT_EQ(0, Run("'" + chm.string() + "'", strError)) << strError;
    EXPECT_EQ(page, GetOpenedPage(chm));
    EXPECT_FALSE(fs::is_symlink(version));
    EXPECT_EQ(kFirstPage, ReadTextFile(page).value_or("(missing)"));
    EXPECT_EQ("planted", ReadTextFile(planted / "pages" / "first.htm").value_or("(missing)"));

    // Another help file at the same path with the same time shows its own pages and replaces
    // the older version.
    const auto time = fs::last_write_time(chm);
    std::ofstream(m_root / "project" / "pages" / "first.htm") << kSecondPage;
    Compile("catalogue", "Default topic=pages/first.htm\n");
    fs::last_write_time(chm, time);
    fs::remove(OpenedLog());
    ASSERT_EQ(0, Run("'" + chm.string() + "'", strError)) << strError;
    EXPECT_EQ(kSecondPage, ReadTextFile(GetOpenedPage(chm)).value_or("(missing)"));
    EXPECT_EQ(1u, ListCacheVersions().size());

    // A cache folder that is a link is not used at all.
    fs::rename(CacheFolder() / "quarn-htmlhelp", m_root / "elsewhere");
    // The cache folder is moved and replaced by a link to it, which the program must refuse with
    // exit status 1.
    fs::create_directory_symlink(m_root / "elsewhere", CacheFolder() / "quarn-htmlhelp");
    EXPECT_EQ(1, Run("'" + chm.string() + "'", strError));
    EXPECT_NE(std::string::npos, strError.find("n'est pas un dossier privé")) << strError;
}

} // namespace
