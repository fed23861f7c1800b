// A temporary folder for file conformance tests, removed with everything in it at the end.
// Written with Win32 calls and the standard library only, so it builds against <windows.h>.
#pragma once

#include "platform/win32api.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

class KernelTempFolder
{
public:
    KernelTempFolder()
    {
        std::random_device random;
        const auto nTicks = std::chrono::steady_clock::now().time_since_epoch().count();
        m_path = std::filesystem::temp_directory_path() /
                 ("quarn-kernel-" + std::to_string(nTicks) + "-" + std::to_string(random()));
        std::filesystem::create_directories(m_path);
        // Paths as the system writes them: the real folder, then backslashes.
        m_strPath = m_path.string();
    }
    ~KernelTempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    KernelTempFolder(const KernelTempFolder&) = delete;
    KernelTempFolder& operator=(const KernelTempFolder&) = delete;

    const std::string& Path() const { return m_strPath; }
    // name may use '\' between its own components.
    std::string operator/(const std::string& strName) const { return m_strPath + "\\" + strName; }

    void MakeFolder(const std::string& strName) const
    {
        std::string strRelative = strName;
        for (char& ch : strRelative)
        {
            if (ch == '\\')
                ch = '/';
        }
        std::filesystem::create_directories(m_path / strRelative);
    }

    // Creates or replaces a file with the given bytes; returns whether it worked.
    bool WriteFile(const std::string& strName, const std::string& strBytes) const
    {
        HANDLE hFile = ::CreateFileA((*this / strName).c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hFile == INVALID_HANDLE_VALUE)
            return false;
        DWORD dwWritten = 0;
        const BOOL bWritten = ::WriteFile(hFile, strBytes.data(),
                                          static_cast<DWORD>(strBytes.size()), &dwWritten, nullptr);
        return ::CloseHandle(hFile) && bWritten && dwWritten == strBytes.size();
    }

private:
    std::filesystem::path m_path;
    std::string m_strPath;
};
