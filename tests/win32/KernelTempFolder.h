// The shared temporary folder, seen as the file conformance tests see it. Written with Win32 calls
// and the standard library only, so it builds against <windows.h>.
#pragma once

#include "platform/win32api.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <string>

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

class KernelTempFolder
{
public:
    // Paths as the system writes them: the real folder, then backslashes.
    KernelTempFolder() : m_folder("quarn-kernel-"), m_strPath(m_folder.Root()) {}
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
        std::filesystem::create_directories(m_folder.Folder() / strRelative);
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
    TempFolder m_folder;
    std::string m_strPath;
};
