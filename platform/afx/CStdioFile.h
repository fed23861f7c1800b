// A file opened by path in text or untranslated mode. Translation of line ends is not done:
// the system opens every such file with typeBinary.
#pragma once

#include "CFile.h"

class CStdioFile : public CFile
{
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    // Throws CFileException naming the file when it cannot be opened.
    CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags);
    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
};
