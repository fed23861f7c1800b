// Paths as the system writes them: folder and extension split off, names joined with a
// backslash, and whether a file or folder exists. Narrow-character paths only; paths of
// MAX_PATH characters or more are refused (see below).
#pragma once

#include "platform/afx/afx.h"

// Drive and directory, ending in the separator. Empty for NULL and for MAX_PATH or more
// characters, which the splitter's fixed buffers cannot hold.
CString GetFileFolder(LPCTSTR lpszPath);

// The final component's extension with its dot, case kept; empty when there is none and, as
// for GetFileFolder, for NULL and for paths of MAX_PATH or more characters.
CString GetFileExtension(LPCTSTR lpszPath);

// Exactly one backslash between the two; only a trailing backslash counts as a separator.
CString JoinPath(LPCTSTR lpszFolder, LPCTSTR lpszName);

// TRUE for an existing file or folder; FALSE for NULL and the empty string.
BOOL FileExists(LPCTSTR lpszPath);
