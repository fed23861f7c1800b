// Paths over the C run-time's path splitter and the framework's file status.

#include "image/FilePath.h"

#include <cstring>

namespace
{

// The splitter works on fixed MAX_PATH buffers; longer paths are refused before copying.
BOOL SplitPath(LPCTSTR lpszPath, char* pszDrive, char* pszDir, char* pszExt)
{
    if (lpszPath == nullptr || std::strlen(lpszPath) >= MAX_PATH)
        return FALSE;
    char szPath[MAX_PATH];
    std::strcpy(szPath, lpszPath);
    // Every part as large as the whole path: a directory can be longer than _MAX_DIR.
    char szFileName[MAX_PATH];
    _splitpath(szPath, pszDrive, pszDir, szFileName, pszExt);
    return TRUE;
}

} // namespace

CString GetFileFolder(LPCTSTR lpszPath)
{
    char szDrive[MAX_PATH];
    char szDir[MAX_PATH];
    char szExt[MAX_PATH];
    if (!SplitPath(lpszPath, szDrive, szDir, szExt))
        return CString();
    return CString(szDrive) + szDir;
}

CString GetFileExtension(LPCTSTR lpszPath)
{
    char szDrive[MAX_PATH];
    char szDir[MAX_PATH];
    char szExt[MAX_PATH];
    if (!SplitPath(lpszPath, szDrive, szDir, szExt))
        return CString();
    return CString(szExt);
}

CString JoinPath(LPCTSTR lpszFolder, LPCTSTR lpszName)
{
    CString strFolder(lpszFolder != nullptr ? lpszFolder : "");
    CString strName(lpszName != nullptr ? lpszName : "");
    if (strFolder.IsEmpty())
        return strName;
    if (strFolder[strFolder.GetLength() - 1] == '\\')
        return strFolder + strName;
    return strFolder + '\\' + strName;
}

BOOL FileExists(LPCTSTR lpszPath)
{
    if (lpszPath == nullptr || *lpszPath == '\0')
        return FALSE;
    CFileStatus status;
    return CFile::GetStatus(lpszPath, status);
}
