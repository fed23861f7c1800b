// The framework's exceptions, thrown as pointers, caught and deleted for a test to look at.
// Header only: the programs that include it link the framework themselves.
#pragma once

#include "platform/afx/afx.h"

#include <functional>
#include <string>

// Runs the action and reports whether it threw an E* (deleted here).
template <class E, class F> bool ThrowsFramework(F&& action)
{
    try
    {
        action();
    }
    catch (E* e)
    {
        e->Delete();
        return true;
    }
    return false;
}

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
