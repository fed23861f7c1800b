// The file rules the JPEG and image streams share: a file handed in stays its caller's, a file
// opened from the stream's path is its own and is deleted when the stream lets go of it.
#pragma once

#include "platform/afx/CFile.h"
#include "platform/afx/CString.h"

// Opens strPath when pFile is NULL, always untranslated; throws CFileException (badPath for an
// empty path, or the open failure naming the file).
void OpenStreamFile(CFile*& pFile, const CString& strPath, UINT nOpenFlags);

// Closes (or, with bAbort, abandons) and deletes a file of the stream's own; a file handed in is
// only forgotten, and only when bDetachOnClose. A throwing close still deletes the file.
void ReleaseStreamFile(CFile*& pFile, const CString& strPath, BOOL bDetachOnClose, bool bAbort);
