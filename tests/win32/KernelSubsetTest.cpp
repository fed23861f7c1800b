// Guarantees of our Win32 subset that Windows does not make, or that only POSIX can provoke:
// resource exhaustion mapped to Win32 codes, stale global handles refused, overlong path parts
// cut, backslashes of POSIX names kept. Linux only.
#include "KernelTempFolder.h"
#include "platform/win32-posix/testhooks/TestHooks.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace
{

HANDLE Open(const std::string& strPath, DWORD dwAccess)
{
    return CreateFileA(strPath.c_str(), dwAccess, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Resource exhaustion reproduced through the operating system: not portable to Windows.
TEST(KernelSubsetTest, ExhaustedResourcesMapToWin32Codes)
{
    HANDLE hFull = Open("/dev/full", GENERIC_WRITE);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFull);
    DWORD dwDone = 0xDEAD;
    EXPECT_FALSE(WriteFile(hFull, "x", 1, &dwDone, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_DISK_FULL), GetLastError());
    EXPECT_EQ(0u, dwDone);
    CloseHandle(hFull);

    KernelTempFolder folder;
    ASSERT_TRUE(folder.WriteFile("hello.txt", "hello"));
    rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &saved));
    rlimit lowered = saved;
    lowered.rlim_cur = 64;
    ASSERT_EQ(0, setrlimit(RLIMIT_NOFILE, &lowered));
    std::vector<HANDLE> handles;
    HANDLE hFile;
    while (handles.size() < 100 &&
           (hFile = Open(folder / "hello.txt", GENERIC_READ)) != INVALID_HANDLE_VALUE)
        handles.push_back(hFile);
    const DWORD dwError = GetLastError();
    for (HANDLE h : handles)
        CloseHandle(h);
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_LT(handles.size(), 100u);
    EXPECT_EQ(static_cast<DWORD>(ERROR_TOO_MANY_OPEN_FILES), dwError);
}

// Windows' answers to stale handles depend on its heap's state; ours refuses them.
TEST(KernelSubsetTest, FreedAndUnknownHandlesAreRefused)
{
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, 10);
    ASSERT_NE(nullptr, hMem);
    void* pBytes = GlobalLock(hMem);
    ASSERT_EQ(nullptr, GlobalFree(hMem));
    int nOnStack = 0;
    for (HGLOBAL hBad : {hMem, static_cast<HGLOBAL>(&nOnStack)})
    {
        SetLastError(0);
        EXPECT_EQ(hBad, GlobalFree(hBad));
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
        EXPECT_EQ(nullptr, GlobalLock(hBad));
        EXPECT_EQ(0u, GlobalSize(hBad));
        EXPECT_EQ(nullptr, GlobalReAlloc(hBad, 20, GMEM_MOVEABLE));
    }
    EXPECT_EQ(nullptr, GlobalHandle(pBytes));
}

// Our guarantee, not the run-time's: parts too long for their buffers are cut, never overrun.
TEST(KernelSubsetTest, CutsOverlongPartsToTheirBuffers)
{
    const std::string strPath =
        "C:" + std::string(1000, 'd') + "\\" + std::string(400, 'n') + "." + std::string(300, 'e');
    struct Guarded
    {
        char szDrive[_MAX_DRIVE];
        char guard1[8];
        char szDir[_MAX_DIR];
        char guard2[8];
        char szName[_MAX_FNAME];
        char guard3[8];
        char szExt[_MAX_EXT];
        char guard4[8];
    } out;
    std::memset(&out, 'G', sizeof(out));
    _splitpath(strPath.c_str(), out.szDrive, out.szDir, out.szName, out.szExt);
    EXPECT_STREQ("C:", out.szDrive);
    EXPECT_EQ(std::string(_MAX_DIR - 1, 'd'), out.szDir);
    EXPECT_EQ(std::string(_MAX_FNAME - 1, 'n'), out.szName);
    EXPECT_EQ("." + std::string(_MAX_EXT - 2, 'e'), out.szExt);
    for (const char* pGuard : {out.guard1, out.guard2, out.guard3, out.guard4})
        EXPECT_EQ(std::string(8, 'G'), std::string(pGuard, 8));
}

std::string ReadSmallFile(const std::string& strPath)
{
    HANDLE hFile = Open(strPath, GENERIC_READ);
    if (hFile == INVALID_HANDLE_VALUE)
        return "(not found)";
    char szBytes[64];
    DWORD dwRead = 0;
    ReadFile(hFile, szBytes, sizeof(szBytes), &dwRead, nullptr);
    CloseHandle(hFile);
    return std::string(szBytes, dwRead);
}

std::string GetFolderOf(LPCSTR lpszPath)
{
    char szDrive[_MAX_DRIVE];
    char szDir[_MAX_DIR];
    _splitpath(lpszPath, szDrive, szDir, nullptr, nullptr);
    return std::string(szDrive) + szDir;
}

// A POSIX name may hold a backslash, which Win32 takes for a separator, and the subset's own
// escape: the module, system, current and full paths that the subset reports can still be cut
// and joined like Windows paths and name the same entries.
TEST(KernelSubsetTest, ReportedPathsKeepTheBackslashesOfNames)
{
    KernelTempFolder folder;
    const std::string strSavedDirectory = std::filesystem::current_path().string();
    for (const std::string strName : {"a\\b", "fin\\",
                                      "e\x1b"
                                      "b",
                                      "e\x1b"
                                      "e\\"})
    {
        SCOPED_TRACE(strName);
        const std::string strPosix = folder.Path() + "/" + strName;
        std::filesystem::create_directories(strPosix + "/res");
        std::ofstream(strPosix + "/res/x.txt") << strName;

        char szModule[1024] = "";
        QuarnSetModuleFileName((strPosix + "/prog").c_str());
        GetModuleFileNameA(nullptr, szModule, sizeof(szModule));
        QuarnSetModuleFileName(nullptr);
        const std::string strFolder = GetFolderOf(szModule);
        EXPECT_EQ(strName, ReadSmallFile(strFolder + "res\\x.txt"));

        char szFull[1024] = "";
        GetFullPathNameA((strFolder + "res\\.\\x.txt").c_str(), sizeof(szFull), szFull, nullptr);
        EXPECT_EQ(strName, ReadSmallFile(szFull));

        ASSERT_TRUE(SetCurrentDirectoryA(strFolder.c_str()));
        char szCurrent[1024] = "";
        GetCurrentDirectoryA(sizeof(szCurrent), szCurrent);
        std::filesystem::current_path(strSavedDirectory);
        EXPECT_EQ(strName, ReadSmallFile(std::string(szCurrent) + "\\res\\x.txt"));

        char szSystem[1024] = "";
        {
            const ScopedEnvironment system("QUARN_SYSTEM_DIR", strPosix + "/res");
            GetSystemDirectoryA(szSystem, sizeof(szSystem));
        }
        EXPECT_EQ(strName, ReadSmallFile(std::string(szSystem) + "\\x.txt"));
    }
}

} // namespace
