// Guarantees of our Win32 subset that Windows does not make, or that only POSIX can provoke:
// resource exhaustion mapped to Win32 codes, stale global handles refused, overlong path parts
// cut. Linux only.
#include "KernelTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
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

} // namespace
