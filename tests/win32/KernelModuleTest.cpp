// Conformance of the module queries (file name, instance, system folder) and of the
// per-thread last error.
#include "RunningUnderWine.h"
#include "platform/win32api.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace
{

std::string GetModulePath()
{
    char szPath[4096] = {};
    const DWORD dwLength = GetModuleFileNameA(nullptr, szPath, sizeof(szPath));
    EXPECT_GT(dwLength, 0u);
    EXPECT_EQ(dwLength, std::strlen(szPath));
    return szPath;
}

TEST(KernelModuleTest, ModuleFileNameIsTheRunningProgram)
{
    const std::string strPath = GetModulePath();
    const DWORD dwAttributes = GetFileAttributesA(strPath.c_str());
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, dwAttributes) << strPath;
    EXPECT_EQ(0u, dwAttributes & FILE_ATTRIBUTE_DIRECTORY);

    HMODULE hInstance = GetModuleHandleA(nullptr);
    ASSERT_NE(nullptr, hInstance);
    EXPECT_EQ(hInstance, GetModuleHandleA(nullptr));
    char szPath[4096] = {};
    EXPECT_EQ(strPath.size(), GetModuleFileNameA(hInstance, szPath, sizeof(szPath)));
    EXPECT_EQ(strPath, szPath);
}

TEST(KernelModuleTest, ModuleFileNameIsCutToTheBuffer)
{
    const std::string strPath = GetModulePath();
    const DWORD dwLength = static_cast<DWORD>(strPath.size());
    for (DWORD nSize : {dwLength, dwLength / 2, DWORD(1)})
    {
        SCOPED_TRACE(testing::Message() << "buffer of " << nSize);
        std::string strBuffer(nSize + 8, 'G');
        SetLastError(0);
        EXPECT_EQ(nSize, GetModuleFileNameA(nullptr, &strBuffer[0], nSize));
        EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
        // Windows XP, and Wine, fill the buffer without the NUL; later Windows cut one more.
        if (IsRunningUnderWine())
            EXPECT_EQ(strPath.substr(0, nSize), strBuffer.substr(0, nSize));
        else
            EXPECT_EQ(strPath.substr(0, nSize - 1), strBuffer.c_str());
        EXPECT_EQ(std::string(8, 'G'), strBuffer.substr(nSize)) << "nothing written past it";
    }
}

TEST(KernelModuleTest, SystemDirectoryFollowsTheSizeRules)
{
    const UINT uNeeded = GetSystemDirectoryA(nullptr, 0);
    ASSERT_GT(uNeeded, 1u);
    std::string strBuffer(uNeeded, 'G');
    EXPECT_EQ(uNeeded - 1, GetSystemDirectoryA(&strBuffer[0], uNeeded));
    const std::string strSystem = strBuffer.c_str();
    EXPECT_EQ(uNeeded - 1, strSystem.size());

    std::string strSmall(uNeeded - 1, 'G');
    EXPECT_EQ(uNeeded, GetSystemDirectoryA(&strSmall[0], uNeeded - 1));

    // An absolute folder, and not the program's own.
    char szFull[4096];
    EXPECT_EQ(strSystem.size(),
              GetFullPathNameA(strSystem.c_str(), sizeof(szFull), szFull, nullptr));
    const std::string strModule = GetModulePath();
    EXPECT_NE(strModule.substr(0, strModule.find_last_of("\\/")), strSystem);
}

TEST(KernelModuleTest, LastErrorBelongsToEachThread)
{
    // Starting and joining a thread may set this thread's last error itself: both threads set
    // theirs only once the other is running, and read it back before anything else is called.
    std::atomic<int> nStep{0};
    DWORD dwOther = 0xDEAD;
    std::thread other(
        [&]
        {
            SetLastError(ERROR_ACCESS_DENIED);
            nStep = 1;
            while (nStep != 2)
                std::this_thread::yield();
            dwOther = GetLastError();
        });
    while (nStep != 1)
        std::this_thread::yield();
    SetLastError(ERROR_FILE_NOT_FOUND);
    nStep = 2;
    const DWORD dwOwn = GetLastError();
    other.join();
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), dwOwn);
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), dwOther);
}

} // namespace
