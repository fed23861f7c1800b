// Win32 path strings to POSIX ones: '\' and '/' both separate. Drive letters and UNC names
// have no meaning here and pass through as ordinary characters.
#pragma once

#include "platform/win32/Win32Types.h"

#include <string>

namespace quarn::win32
{

inline bool IsPathSeparator(char ch)
{
    return ch == '\\' || ch == '/';
}

std::string ToPosixPath(LPCSTR lpszPath);

// The full POSIX path, by GetFullPathNameA's rules (nothing looked up); empty on failure, the
// last error set.
std::string GetFullPosixPath(LPCSTR lpszPath);

// The folder part of a POSIX path: "." for a bare name, "/" for an entry of the root.
std::string GetPosixParentFolder(const std::string& strPath);

} // namespace quarn::win32
