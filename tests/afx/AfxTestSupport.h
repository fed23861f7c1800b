// Helpers for the framework's tests: catching the framework's pointer exceptions, and the
// shared temporary folder.
#pragma once

#include "platform/afx/afx.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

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
