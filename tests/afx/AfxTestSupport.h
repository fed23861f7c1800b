// Helpers for the framework's tests: catching the framework's pointer exceptions and a
// temporary folder that is removed afterwards.
#pragma once

#include "platform/afx/afx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

// What a CFileException carried; cause -1 when none was thrown.
struct CaughtFileError
{
    int cause = -1;
    LONG osError = 0;
    std::string fileName;
    std::string text;
};

inline CaughtFileError CatchFileException(const std::function<void()>& action)
{
    CaughtFileError caught;
    try
    {
        action();
    }
    catch (CFileException* e)
    {
        caught.cause = e->m_cause;
        caught.osError = e->m_lOsError;
        caught.fileName = e->m_strFileName.str();
        char szText[512];
        e->GetErrorMessage(szText, sizeof(szText));
        caught.text = szText;
        e->Delete();
    }
    return caught;
}

// True when a CMemoryException left the action.
inline bool ThrowsMemoryException(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (CMemoryException* e)
    {
        e->Delete();
        return true;
    }
    return false;
}

class TempFolder
{
public:
    TempFolder()
    {
        const auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i)
        {
            m_path = base / ("quarn_afx_" + std::to_string(reinterpret_cast<uintptr_t>(this)) +
                             "_" + std::to_string(i));
            if (std::filesystem::create_directory(m_path))
                break;
        }
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string Path(const std::string& name) const { return (m_path / name).string(); }
    std::string Root() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};
