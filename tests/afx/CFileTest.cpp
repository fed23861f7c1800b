// CFile and CStdioFile on real temporary files: open flags, errors naming the file, reads at
// the end, seeking, closing, and the status query.
#include "AfxTestSupport.h"

#include <fstream>
#include <iterator>
#include <string>

namespace
{
void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream writes the bytes unchanged and closes at the end of the statement,
    // before the test reopens the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes, giving an empty string for an empty file.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

class CFileTest : public ::testing::Test
{
protected:
    // Each test gets its own temporary folder, so files from one test never affect another.
    TempFolder m_folder;
};

TEST_F(CFileTest, CreateWriteReadBack)
{
    const std::string path = m_folder.Path("a.bin");
    {
        // This constructor opens the file or throws, as the failed-open test shows.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        file.Write("0123456789", 10);
        EXPECT_EQ(10u, file.GetPosition());
    } // the destructor closes
    EXPECT_EQ("0123456789", ReadBytes(path));

    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
    EXPECT_EQ(path, file.GetFilePath().str());
    EXPECT_EQ(10u, file.GetLength());
    char buf[16] = {};
    EXPECT_EQ(4u, file.Read(buf, 4));
    // Seek returns the new position: 10 - 2 = 8.
    EXPECT_EQ(8, file.Seek(-2, CFile::end));
    // Two bytes remain after position 8.
    EXPECT_EQ(2u, file.Read(buf, sizeof(buf))) << "a read across the end delivers what is left";
    EXPECT_EQ(0u, file.Read(buf, sizeof(buf))) << "a read at the end delivers 0";
    EXPECT_EQ(10u, file.SeekToEnd());
    file.SeekToBegin();
    EXPECT_EQ(0u, file.GetPosition());
    file.Close();
    // Close resets the handle to hFileNull, which makes the second Close and Abort below do
    // nothing.
    EXPECT_EQ(CFile::hFileNull, file.m_hFile);
    file.Close(); // closing a closed file is harmless
    file.Abort();
}

TEST_F(CFileTest, CreateTruncatesUnlessNoTruncate)
{
    const std::string path = m_folder.Path("t.bin");
    WriteBytes(path, "abcdef");
    {
        // modeNoTruncate keeps the existing 6 bytes, and the write then appends at the end.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(6u, file.GetLength());
        file.Seek(0, CFile::end);
        file.Write("g", 1);
    }
    EXPECT_EQ("abcdefg", ReadBytes(path));
    {
        // Without modeNoTruncate, modeCreate empties the existing file.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(0u, file.GetLength());
    }
    EXPECT_EQ("", ReadBytes(path));

    // Without modeCreate the file must already exist. The file is empty here, so the write puts 3
    // bytes into it.
    CFile file(path.c_str(), CFile::modeReadWrite);
    file.Write("xyz", 3);
    // SetLength shrinks the file from 3 bytes to 1.
    file.SetLength(1);
    EXPECT_EQ(1u, file.GetLength());
}

TEST_F(CFileTest, FailedOpenReportsCauseAndFile)
{
    const std::string missing = m_folder.Path("absent.jpg");
    CFileException error;
    CFile file;
    // A failed Open fills the caller's exception with the cause, the OS code and the full name.
    EXPECT_FALSE(file.Open(missing.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(CFileException::fileNotFound, error.m_cause);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, error.m_lOsError);
    EXPECT_EQ(missing, error.m_strFileName.str());
    EXPECT_EQ(CFile::hFileNull, file.m_hFile);

    const std::string inMissingFolder = m_folder.Path("nowhere/a.jpg");
    // A missing folder is reported as badPath, not fileNotFound.
    EXPECT_FALSE(file.Open(inMissingFolder.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(CFileException::badPath, error.m_cause);

    // The exact cause for an empty name is not fixed here, only that one is reported.
    EXPECT_FALSE(file.Open("", CFile::modeRead, &error));
    EXPECT_NE(CFileException::none, error.m_cause);
    EXPECT_FALSE(file.Open(missing.c_str(), CFile::modeRead)) << "no error object is fine too";

    // Both path constructors throw a new exception naming the file.
    const CaughtFileError fromFile =
        CatchFileException([&] { CFile f(missing.c_str(), CFile::modeRead); });
    EXPECT_EQ(CFileException::fileNotFound, fromFile.cause);
    // The exception's text is the fileNotFound message built with the full path.
    EXPECT_EQ(missing + " est introuvable.", fromFile.text);
    const CaughtFileError fromStdio = CatchFileException(
        [&] { CStdioFile f(missing.c_str(), CFile::modeRead | CFile::typeBinary); });
    EXPECT_EQ(CFileException::fileNotFound, fromStdio.cause);
    EXPECT_EQ(missing, fromStdio.fileName);
}

TEST_F(CFileTest, NegativeSeekThrowsBadSeek)
{
    const std::string path = m_folder.Path("s.bin");
    WriteBytes(path, "abc");
    CFile file(path.c_str(), CFile::modeRead);
    for (UINT from : {static_cast<UINT>(CFile::begin), static_cast<UINT>(CFile::current),
                      static_cast<UINT>(CFile::end)})
    {
        // From the end, -10 lands at 3 - 10 = -7, and from the other two origins at -10. Each
        // position is negative, so each seek throws and names the file.
        const CaughtFileError caught = CatchFileException([&] { file.Seek(-10, from); });
        EXPECT_EQ(CFileException::badSeek, caught.cause) << "from " << from;
        EXPECT_EQ(path, caught.fileName) << "from " << from;
    }
    // The refused seeks leave the position at 0.
    EXPECT_EQ(0u, file.GetPosition()) << "a refused seek leaves the position";
}

TEST_F(CFileTest, StdioFileAcceptsTextModeWithoutTranslation)
{
    const std::string path = m_folder.Path("lines.txt");
    // Both the CRLF and the bare LF must come back unchanged, 5 bytes in all.
    WriteBytes(path, "a\r\nb\n");
    CStdioFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::typeText));
    char buf[8] = {};
    EXPECT_EQ(5u, file.Read(buf, sizeof(buf)));
    EXPECT_EQ(std::string("a\r\nb\n"), std::string(buf, 5));
    EXPECT_TRUE(file.IsKindOf(RUNTIME_CLASS(CFile)));
}

TEST_F(CFileTest, GetStatusOfFilesAndFolders)
{
    const std::string path = m_folder.Path("st.bin");
    WriteBytes(path, std::string(1234, 'x'));

    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_EQ(1234, status.m_size);
    EXPECT_EQ(0, status.m_attribute & FILE_ATTRIBUTE_DIRECTORY);
    // The record holds the full path exactly as given.
    EXPECT_EQ(path, status.m_szFullName);

    ASSERT_TRUE(CFile::GetStatus(m_folder.Root().c_str(), status));
    EXPECT_NE(0, status.m_attribute & FILE_ATTRIBUTE_DIRECTORY);
    // A trailing separator still finds the folder.
    EXPECT_TRUE(CFile::GetStatus((m_folder.Root() + "/").c_str(), status))
        << "a folder with a trailing separator";

    struct Case
    {
        const char* name;
        std::string path;
    } absent[] = {
        {"empty", ""},
        {"missing", m_folder.Path("absent")},
        {"wildcard", m_folder.Path("*.bin")},
        {"question mark", m_folder.Path("st.bi?")},
    };
    // Wildcards are not expanded, so a pattern matching st.bin still finds nothing.
    for (const Case& c : absent)
        EXPECT_FALSE(CFile::GetStatus(c.path.c_str(), status)) << c.name;
    // A null path gives FALSE.
    EXPECT_FALSE(CFile::GetStatus(nullptr, status));
}

TEST_F(CFileTest, GetStatusRefusesAFullPathTooLongForTheRecord)
{
    // An existing file whose full path needs MAX_PATH characters or more: a record holding a
    // cut name would describe another entry.
    const std::string base = (m_folder.Folder() / "").string();
    // The name fills the path to exactly MAX_PATH characters, one too many for a MAX_PATH record
    // that also needs a terminator.
    const std::string name(MAX_PATH - base.size(), 'n');
    const std::string path = m_folder.Path(name);
    ASSERT_EQ(static_cast<size_t>(MAX_PATH), path.size());
    WriteBytes(path, "x");
    ASSERT_EQ("x", ReadBytes(path));

    CFileStatus status;
    // GetStatus refuses the path instead of storing a cut name.
    EXPECT_FALSE(CFile::GetStatus(path.c_str(), status));

    // One character shorter fits, terminator included.
    const std::string shorter = m_folder.Path(name.substr(1));
    // At MAX_PATH - 1 characters the path fits with its terminator and comes back whole.
    WriteBytes(shorter, "y");
    ASSERT_TRUE(CFile::GetStatus(shorter.c_str(), status));
    EXPECT_EQ(shorter, status.m_szFullName);
}
