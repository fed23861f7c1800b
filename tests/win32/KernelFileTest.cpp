// Conformance of file handles: opening by disposition, reading, writing, seeking, sizes,
// sharing between handles, deleting, attributes and the error codes of failures.
#include "KernelTempFolder.h"
#include "RunningUnderWine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Marks a row whose last error is not compared; it only works while no expected code in a table
// equals it.
constexpr DWORD kAnyError = 0xFFFFFFFF;
// The default share mode of Open: reading and writing are shared, but FILE_SHARE_DELETE is left
// out, which DeleteFileFollowsWindowsRules relies on.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Wraps CreateFileA with no security attributes and no template, and returns INVALID_HANDLE_VALUE
// on failure with the reason left in the last error. By default it opens an existing file shared
// for reading and writing.
HANDLE Open(const std::string& strPath, DWORD dwAccess, DWORD dwShare = kShareAll,
            DWORD dwDisposition = OPEN_EXISTING)
{
    return CreateFileA(strPath.c_str(), dwAccess, dwShare, nullptr, dwDisposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Makes one ReadFile call of up to 64 bytes from the current file pointer, which then advances by
// the count read, so callers must reposition before reading again. Anything past 64 bytes is not
// returned.
std::string ReadAll(HANDLE hFile)
{
    std::string strBytes(64, '\0');
    DWORD dwRead = 0;
    EXPECT_TRUE(
        ReadFile(hFile, &strBytes[0], static_cast<DWORD>(strBytes.size()), &dwRead, nullptr));
    // Shrinks to the count actually read, so at end of file the result is empty rather than 64
    // NULs.
    strBytes.resize(dwRead);
    return strBytes;
}

class KernelFileTest : public ::testing::Test
{
protected:
    // Every test starts with hello.txt holding the five bytes "hello"; several size checks compare
    // against that 5.
    void SetUp() override { ASSERT_TRUE(m_folder.WriteFile("hello.txt", "hello")); }
    KernelTempFolder m_folder;
};

TEST_F(KernelFileTest, DispositionsCreateTruncateOrKeepAsWindowsDoes)
{
    struct Case
    {
        const char* pszName;
        DWORD dwDisposition;
        bool bExists;
        bool bOpens;
        DWORD dwLastError; // kAnyError: not checked
        DWORD dwSizeAfter;
    };
    // Each row gives the disposition, whether target.txt exists beforehand, whether the open
    // succeeds, the expected last error and the size once open. For example, OPEN_ALWAYS on the
    // existing 5-byte file keeps it at 5 and reports ERROR_ALREADY_EXISTS, while CREATE_ALWAYS
    // truncates it to 0.
    const Case cases[] = {
        {"CREATE_NEW on existing", CREATE_NEW, true, false, ERROR_FILE_EXISTS, 5},
        {"CREATE_NEW on missing", CREATE_NEW, false, true, kAnyError, 0},
        {"CREATE_ALWAYS on existing", CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, 0},
        {"CREATE_ALWAYS on missing", CREATE_ALWAYS, false, true, ERROR_SUCCESS, 0},
        {"OPEN_EXISTING on existing", OPEN_EXISTING, true, true, kAnyError, 5},
        {"OPEN_EXISTING on missing", OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, 0},
        {"OPEN_ALWAYS on existing", OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, 5},
        {"OPEN_ALWAYS on missing", OPEN_ALWAYS, false, true, ERROR_SUCCESS, 0},
        {"TRUNCATE_EXISTING on existing", TRUNCATE_EXISTING, true, true, kAnyError, 0},
        {"TRUNCATE_EXISTING on missing", TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        const std::string strPath = m_folder / "target.txt";
        // Removes the previous row's file so that bExists alone sets the precondition; a failure
        // on a missing file is ignored.
        DeleteFileA(strPath.c_str());
        if (c.bExists)
        {
            ASSERT_TRUE(m_folder.WriteFile("target.txt", "hello"));
        }
        // Planting a value first shows whether a successful open overwrites the last error, which
        // the ERROR_SUCCESS rows require.
        SetLastError(0xDEAD);
        HANDLE hFile = Open(strPath, GENERIC_READ | GENERIC_WRITE, kShareAll, c.dwDisposition);
        // Read at once, before the EXPECT macros or CloseHandle can change it.
        const DWORD dwError = GetLastError();
        EXPECT_EQ(c.bOpens, hFile != INVALID_HANDLE_VALUE);
        if (c.dwLastError != kAnyError)
        {
            EXPECT_EQ(c.dwLastError, dwError);
        }
        if (hFile != INVALID_HANDLE_VALUE)
        {
            EXPECT_EQ(c.dwSizeAfter, GetFileSize(hFile, nullptr));
            EXPECT_TRUE(CloseHandle(hFile));
        }
        // The file must exist afterwards exactly when it existed before or the open created it, so
        // a failed OPEN_EXISTING or TRUNCATE_EXISTING must not create it.
        EXPECT_EQ(c.bExists || c.bOpens,
                  GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES);
    }
}

TEST_F(KernelFileTest, OpenFailuresGiveTheirErrorCodes)
{
    // Creates a real directory for the "a folder" row to open.
    m_folder.MakeFolder("sub");
    struct Case
    {
        const char* pszName;
        std::string strPath;
        DWORD dwError;
    };
    // Each path fails for a different reason: a missing leaf, a missing parent, a directory opened
    // as a file, a 300-character name, and an empty string.
    const Case cases[] = {
        {"missing file", m_folder / "missing.txt", ERROR_FILE_NOT_FOUND},
        {"missing folder", m_folder / "nowhere\\missing.txt", ERROR_PATH_NOT_FOUND},
        {"a folder", m_folder / "sub", ERROR_ACCESS_DENIED},
        {"a name too long", m_folder / std::string(300, 'n'), ERROR_FILENAME_EXCED_RANGE},
        {"an empty path", "", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        SetLastError(0xDEAD);
        EXPECT_EQ(INVALID_HANDLE_VALUE, Open(c.strPath, GENERIC_READ));
        EXPECT_EQ(c.dwError, GetLastError());
    }
}

TEST_F(KernelFileTest, ReadsWritesAndSeeksLikeOneFilePointer)
{
    // CREATE_NEW with share mode 0 requires data.bin to be new and keeps every other open out
    // while the test runs.
    HANDLE hFile = Open(m_folder / "data.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    DWORD dwDone = 0;
    ASSERT_TRUE(WriteFile(hFile, "0123456789", 10, &dwDone, nullptr));
    EXPECT_EQ(10u, dwDone);
    EXPECT_EQ(10u, GetFileSize(hFile, nullptr));

    struct Seek
    {
        LONG lDistance;
        DWORD dwMethod;
        DWORD dwPosition;
        const char* pszReadAfter; // the rest of the file from there
    };
    // Each row gives the new low position and the rest of the file read from there. The read
    // drains to the end, so after seeking to 3 the pointer is at 10, and -4 from FILE_CURRENT then
    // lands on 6. Seeking to 25, past the 10-byte end, is allowed and reads nothing.
    const Seek seeks[] = {
        {3, FILE_BEGIN, 3, "3456789"}, {-4, FILE_CURRENT, 6, "6789"},
        {-1, FILE_END, 9, "9"},        {0, FILE_END, 10, ""},
        {25, FILE_BEGIN, 25, ""},      {0, FILE_BEGIN, 0, "0123456789"},
    };
    for (const Seek& s : seeks)
    {
        SCOPED_TRACE(testing::Message() << "seek " << s.lDistance << " from " << s.dwMethod);
        EXPECT_EQ(s.dwPosition, SetFilePointer(hFile, s.lDistance, nullptr, s.dwMethod));
        // ReadAll leaves the pointer at the end of the file, so each FILE_CURRENT or relative row
        // depends on the row before it.
        EXPECT_EQ(s.pszReadAfter, ReadAll(hFile));
    }

    // At the end, a read succeeds with nothing read.
    DWORD dwRead = 0xDEAD;
    char ch;
    EXPECT_TRUE(ReadFile(hFile, &ch, 1, &dwRead, nullptr));
    EXPECT_EQ(0u, dwRead);

    // A negative position is refused and the pointer stays where it was.
    SetFilePointer(hFile, 4, nullptr, FILE_BEGIN);
    // From position 4, moving back 5 would reach -1.
    EXPECT_EQ(INVALID_SET_FILE_POINTER, SetFilePointer(hFile, -5, nullptr, FILE_CURRENT));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NEGATIVE_SEEK), GetLastError());
    // A move of 0 from FILE_CURRENT reads the pointer back without changing it.
    EXPECT_EQ(4u, SetFilePointer(hFile, 0, nullptr, FILE_CURRENT));

    // The high part carries positions beyond 4 GiB both ways; nothing is written there.
    LONG lHigh = 1;
    // With lHigh set to 1 the target is 2^32 + 16; the low part 16 comes back and lHigh stays 1.
    EXPECT_EQ(16u, SetFilePointer(hFile, 16, &lHigh, FILE_BEGIN));
    EXPECT_EQ(1, lHigh);
    DWORD dwSizeHigh = 0xDEAD;
    // Seeking alone does not grow the file: the size is still the 10 bytes written, with a zero
    // high part.
    EXPECT_EQ(10u, GetFileSize(hFile, &dwSizeHigh));
    EXPECT_EQ(0u, dwSizeHigh);

    // Writing past the end fills the gap with zeros; SetEndOfFile cuts at the pointer.
    SetFilePointer(hFile, 12, nullptr, FILE_BEGIN);
    // The pointer is at 12 in a 10-byte file, so bytes 10 and 11 become NUL and the file grows to
    // 13.
    ASSERT_TRUE(WriteFile(hFile, "X", 1, &dwDone, nullptr));
    SetFilePointer(hFile, 0, nullptr, FILE_BEGIN);
    // The explicit length of 13 keeps the two NULs in the expected string; ReadAll's 64 bytes hold
    // the whole file.
    EXPECT_EQ(std::string("0123456789\0\0X", 13), ReadAll(hFile));
    SetFilePointer(hFile, 4, nullptr, FILE_BEGIN);
    // Cuts at the pointer, 4, dropping "456789" and everything after it.
    EXPECT_TRUE(SetEndOfFile(hFile));
    EXPECT_EQ(4u, GetFileSize(hFile, nullptr));
    EXPECT_TRUE(FlushFileBuffers(hFile));
    EXPECT_TRUE(CloseHandle(hFile));
}

TEST_F(KernelFileTest, HandlesRefuseWhatTheyWereNotOpenedFor)
{
    HANDLE hRead = Open(m_folder / "hello.txt", GENERIC_READ);
    ASSERT_NE(INVALID_HANDLE_VALUE, hRead);
    DWORD dwDone = 0xDEAD;
    SetLastError(0);
    // dwDone was planted non-zero, so the zero check below shows that a refused write still
    // reports zero bytes written.
    EXPECT_FALSE(WriteFile(hRead, "x", 1, &dwDone, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
    EXPECT_EQ(0u, dwDone);
    // SetEndOfFile also needs write access; the error code differs when IsRunningUnderWine is
    // true.
    EXPECT_FALSE(SetEndOfFile(hRead));
    // Wine says ERROR_INVALID_PARAMETER here.
    EXPECT_EQ(
        static_cast<DWORD>(IsRunningUnderWine() ? ERROR_INVALID_PARAMETER : ERROR_ACCESS_DENIED),
        GetLastError());
    EXPECT_TRUE(CloseHandle(hRead));

    HANDLE hWrite = Open(m_folder / "hello.txt", GENERIC_WRITE);
    ASSERT_NE(INVALID_HANDLE_VALUE, hWrite);
    char buffer[8];
    // A write-only handle refuses reads with the same access-denied code.
    EXPECT_FALSE(ReadFile(hWrite, buffer, sizeof(buffer), &dwDone, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
    EXPECT_TRUE(CloseHandle(hWrite));
}

TEST_F(KernelFileTest, ClosedAndForeignHandlesAreRefused)
{
    HANDLE hFile = Open(m_folder / "hello.txt", GENERIC_READ);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    // hFile keeps its old value after the close, so the loop below uses it as a stale handle
    // alongside nullptr.
    EXPECT_TRUE(CloseHandle(hFile));

    char buffer[8];
    DWORD dwDone = 0;
    const HANDLE badHandles[] = {hFile, nullptr};
    for (HANDLE hBad : badHandles)
    {
        SCOPED_TRACE(testing::Message() << "handle " << hBad);
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(hBad));
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
        SetLastError(0);
        EXPECT_FALSE(ReadFile(hBad, buffer, sizeof(buffer), &dwDone, nullptr));
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
        // GetFileSize reports failure through INVALID_FILE_SIZE rather than through FALSE.
        EXPECT_EQ(INVALID_FILE_SIZE, GetFileSize(hBad, nullptr));
    }
}

TEST_F(KernelFileTest, SharingModesDecideWhetherASecondOpenSucceeds)
{
    struct Case
    {
        const char* pszName;
        DWORD dwFirstAccess, dwFirstShare;
        DWORD dwSecondAccess, dwSecondShare, dwSecondDisposition;
        bool bSecondOpens;
    };
    const DWORD R = GENERIC_READ, W = GENERIC_WRITE;
    // The second open must fit the first handle's share mode, and its own share mode must allow
    // the first handle's access. In "deny-write reader after writer", the second open's
    // FILE_SHARE_READ refuses the existing writer, so it fails. The last row checks that
    // CREATE_ALWAYS is refused before it can truncate.
    const Case cases[] = {
        {"readers sharing reading", R, FILE_SHARE_READ, R, FILE_SHARE_READ, OPEN_EXISTING, true},
        {"writer after deny-write reader", R, FILE_SHARE_READ, W, kShareAll, OPEN_EXISTING, false},
        {"reader denying read after reader", R, kShareAll, R, FILE_SHARE_WRITE, OPEN_EXISTING,
         false},
        {"deny-write reader after writer", W, kShareAll, R, FILE_SHARE_READ, OPEN_EXISTING, false},
        {"writer after share-all reader", R, kShareAll, W, kShareAll, OPEN_EXISTING, true},
        {"exclusive then reader", R, 0, R, kShareAll, OPEN_EXISTING, false},
        {"overwrite of a deny-write file", R, FILE_SHARE_READ, W, kShareAll, CREATE_ALWAYS, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        const std::string strPath = m_folder / "hello.txt";
        HANDLE hFirst = Open(strPath, c.dwFirstAccess, c.dwFirstShare);
        ASSERT_NE(INVALID_HANDLE_VALUE, hFirst);
        SetLastError(0);
        HANDLE hSecond = Open(strPath, c.dwSecondAccess, c.dwSecondShare, c.dwSecondDisposition);
        EXPECT_EQ(c.bSecondOpens, hSecond != INVALID_HANDLE_VALUE);
        if (hSecond == INVALID_HANDLE_VALUE)
        {
            EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), GetLastError());
        }
        else
            CloseHandle(hSecond);
        CloseHandle(hFirst);
        // A refused overwrite must not have emptied the file.
        HANDLE hCheck = Open(strPath, GENERIC_READ);
        EXPECT_EQ(5u, GetFileSize(hCheck, nullptr));
        CloseHandle(hCheck);
    }
}

TEST_F(KernelFileTest, DeleteFileFollowsWindowsRules)
{
    m_folder.MakeFolder("sub");
    const std::string strHello = m_folder / "hello.txt";

    // kShareAll lacks FILE_SHARE_DELETE, so deleting is a sharing violation while hOpen stays
    // open.
    HANDLE hOpen = Open(strHello, GENERIC_READ, kShareAll);
    SetLastError(0);
    EXPECT_FALSE(DeleteFileA(strHello.c_str())) << "open without FILE_SHARE_DELETE";
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), GetLastError());
    CloseHandle(hOpen);

    struct Case
    {
        const char* pszName;
        std::string strPath;
        DWORD dwError;
    };
    // DeleteFileA refuses a directory with access denied, and tells a missing file from a missing
    // parent folder by the error code.
    const Case failures[] = {
        {"missing file", m_folder / "missing.txt", ERROR_FILE_NOT_FOUND},
        {"missing folder", m_folder / "nowhere\\missing.txt", ERROR_PATH_NOT_FOUND},
        {"a folder", m_folder / "sub", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : failures)
    {
        SCOPED_TRACE(c.pszName);
        SetLastError(0);
        EXPECT_FALSE(DeleteFileA(c.strPath.c_str()));
        EXPECT_EQ(c.dwError, GetLastError());
    }

    // With hOpen closed, the same delete now succeeds.
    EXPECT_TRUE(DeleteFileA(strHello.c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(strHello.c_str()));
    // The failed GetFileAttributesA on the deleted file is what sets ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
}

TEST_F(KernelFileTest, AttributesTellFoldersFromFilesWhicheverSeparator)
{
    // The rows expect sub\inner to exist after this single call.
    m_folder.MakeFolder("sub\\inner");
    struct Case
    {
        std::string strPath;
        bool bExists;
        bool bFolder;
        DWORD dwError;
    };
    // Rows built from Path() + "/" must find the same entries as the backslash rows. dwError is
    // checked only for missing paths: a missing leaf gives ERROR_FILE_NOT_FOUND, a missing parent
    // ERROR_PATH_NOT_FOUND.
    const Case cases[] = {
        {m_folder / "hello.txt", true, false, 0},
        {m_folder.Path() + "/hello.txt", true, false, 0},
        {m_folder / "sub\\inner", true, true, 0},
        {m_folder.Path() + "/sub/inner", true, true, 0},
        {m_folder / "missing.txt", false, false, ERROR_FILE_NOT_FOUND},
        {m_folder / "nowhere\\x", false, false, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strPath);
        SetLastError(0);
        const DWORD dwAttributes = GetFileAttributesA(c.strPath.c_str());
        EXPECT_EQ(c.bExists, dwAttributes != INVALID_FILE_ATTRIBUTES);
        if (c.bExists)
        {
            EXPECT_EQ(c.bFolder, (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
        }
        else
        {
            EXPECT_EQ(c.dwError, GetLastError());
        }
    }
}

} // namespace
