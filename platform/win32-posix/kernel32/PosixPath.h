// Win32 path strings to POSIX ones: '\' and '/' both separate. Drive letters and UNC names
// have no meaning here and pass through as ordinary characters.
//
// A POSIX name may hold a '\', which a Win32 string would take for a separator. Paths that the
// subset reports (module, system and current folders, full paths) therefore write each '\' of
// a name as kPathEscape 'b', and a kPathEscape of a name as kPathEscape 'e'; ToPosixPath undoes
// both, so a program may cut and join such a path like any Windows path and get the same
// entries back. kPathEscape is a control character, which no Windows file name holds.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

#include <string>

namespace quarn::win32
{

inline bool IsPathSeparator(char ch)
{
    return ch == '\\' || ch == '/';
}

constexpr char kPathEscape = '\x1b';

std::string ToPosixPath(LPCSTR lpszPath);

// The Win32 string that a POSIX path is reported as: ToPosixPath gives the path back.
std::string ToWin32Path(const std::string& strPosixPath);

// The full POSIX path, by GetFullPathNameA's rules (nothing looked up); empty on failure, the
// last error set.
std::string GetFullPosixPath(LPCSTR lpszPath);

// The folder part of a POSIX path: "." for a bare name, "/" for an entry of the root.
std::string GetPosixParentFolder(const std::string& strPath);

} // namespace quarn::win32
