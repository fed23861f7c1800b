// CFile over Win32 file handles: unbuffered, binary, 32-bit positions. Failures throw
// CFileException naming the file; the destructor and Abort never throw.
#include "platform/afx/CFile.h"

#include <cstdint>
#include <cstring>
#include <string>

// The object is empty until Open succeeds: m_hFile starts at hFileNull, which is
// INVALID_HANDLE_VALUE and not null.
IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace
{
// Throws the last Win32 error, or a generic failure when the call left no code behind.
[[noreturn]] void ThrowLastError(LPCSTR lpszFileName, int defaultCause = CFileException::generic)
{
    // The code is read before any other call can overwrite it; when it is zero the exception
    // carries the given default cause and -1 as its system code.
    const LONG lOsError = static_cast<LONG>(::GetLastError());
    if (lOsError == 0)
        AfxThrowFileException(defaultCause, -1, lpszFileName);
    AfxThrowFileException(CFileException::OsErrorToException(lOsError), lOsError, lpszFileName);
}

// Both backslash and slash count, since Windows paths may use either.
bool IsSeparator(char ch)
{
    return ch == '\\' || ch == '/';
}
} // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
}

// CFile's own Open is called, so an override in a derived class never runs here; its failure
// details come back in e and are thrown again as a heap exception with the same cause, code and
// name.
CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : CFile()
{
    CFileException e;
    if (!CFile::Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

// Only a handle that Open made is closed. The qualified Abort ignores close errors, so the
// destructor never throws.
CFile::~CFile()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        CFile::Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Reopening must not leak the handle held so far.
    if (m_hFile != hFileNull)
        CFile::Abort();

    // Records the cause, the system code and the name in pError when one is given, then returns
    // FALSE for Open to pass on.
    auto fail = [&](LONG lOsError)
    {
        if (pError != nullptr)
        {
            pError->m_cause = CFileException::OsErrorToException(lOsError);
            // A failure never reads as "no error", even for a code that maps to none.
            if (pError->m_cause == CFileException::none)
                pError->m_cause = CFileException::generic;
            pError->m_lOsError = lOsError;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    };

    // A null or empty name fails as path not found, without calling the system.
    if (lpszFileName == nullptr || *lpszFileName == '\0')
        return fail(ERROR_PATH_NOT_FOUND);

    DWORD dwAccess = 0;
    // Bits 0 and 1 choose the access. For modeReadWrite | shareDenyWrite = 0x22, 0x22 & 3 is 2,
    // giving read and write; the value 3 names no mode and is refused.
    switch (nOpenFlags & 3)
    {
        case modeRead:
            dwAccess = GENERIC_READ;
            break;
        case modeWrite:
            dwAccess = GENERIC_WRITE;
            break;
        case modeReadWrite:
            dwAccess = GENERIC_READ | GENERIC_WRITE;
            break;
        default:
            return fail(ERROR_INVALID_PARAMETER);
    }

    DWORD dwShare = 0;
    // Bits 4 to 6 choose the sharing; the patterns 0x50, 0x60 and 0x70 name none and are refused.
    switch (nOpenFlags & 0x70)
    {
        case shareCompat:
        case shareExclusive:
            dwShare = 0;
            break;
        case shareDenyWrite:
            dwShare = FILE_SHARE_READ;
            break;
        case shareDenyRead:
            dwShare = FILE_SHARE_WRITE;
            break;
        case shareDenyNone:
            dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
            break;
        default:
            return fail(ERROR_INVALID_PARAMETER);
    }

    // Without modeCreate the file must already exist. modeCreate alone empties an existing file,
    // and with modeNoTruncate it keeps its contents.
    DWORD dwCreate = OPEN_EXISTING;
    if (nOpenFlags & modeCreate)
        dwCreate = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;

    // Child processes inherit the handle unless modeNoInherit is given.
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};
    const HANDLE hFile = ::CreateFileA(lpszFileName, dwAccess, dwShare, &sa, dwCreate,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        // A zero code becomes -1, which OsErrorToException maps to generic.
        const LONG lOsError = static_cast<LONG>(::GetLastError());
        return fail(lOsError != 0 ? lOsError : -1);
    }
    // State is set only on success, so a failed Open leaves the object closed, as the earlier
    // Abort left it.
    m_hFile = hFile;
    m_bCloseOnDelete = TRUE;
    m_strFileName = lpszFileName;
    return TRUE;
}

DWORD CFile::GetPosition() const
{
    // Moving by zero from the current place reads the position without changing it.
    const DWORD dwPos = ::SetFilePointer(m_hFile, 0, nullptr, FILE_CURRENT);
    if (dwPos == INVALID_SET_FILE_POINTER)
        ThrowLastError(m_strFileName);
    return dwPos;
}

LONG CFile::Seek(LONG lOff, UINT nFrom)
{
    // A position before the start is refused here, whatever the system would make of it.
    int64_t nBase = 0;
    // The base lets a negative result be caught before the system is asked: at position 10,
    // Seek(-20, current) gives 10 - 20 = -10 and throws badSeek. A begin seek keeps a base of 0.
    if (nFrom == current)
        nBase = GetPosition();
    else if (nFrom == end)
        nBase = GetLength();
    if (nFrom > end || nBase + lOff < 0)
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    // begin, current and end equal FILE_BEGIN, FILE_CURRENT and FILE_END, so nFrom passes straight
    // through.
    const DWORD dwPos = ::SetFilePointer(m_hFile, lOff, nullptr, nFrom);
    if (dwPos == INVALID_SET_FILE_POINTER)
        ThrowLastError(m_strFileName, CFileException::badSeek);
    return static_cast<LONG>(dwPos);
}

DWORD CFile::SeekToEnd()
{
    return static_cast<DWORD>(Seek(0, end));
}

void CFile::SeekToBegin()
{
    Seek(0, begin);
}

DWORD CFile::GetLength() const
{
    ::SetLastError(0);
    // INVALID_FILE_SIZE is also a possible size, so only a nonzero error code, cleared just
    // before, marks a failure.
    const DWORD dwLen = ::GetFileSize(m_hFile, nullptr);
    if (dwLen == INVALID_FILE_SIZE && ::GetLastError() != 0)
        ThrowLastError(m_strFileName);
    return dwLen;
}

void CFile::SetLength(DWORD dwNewLen)
{
    // The end of file is set where the pointer stands, so the position afterwards is the new
    // length. A length above 0x7FFFFFFF turns negative as a LONG: 0x80000000 becomes -2147483648,
    // and Seek throws badSeek.
    Seek(static_cast<LONG>(dwNewLen), begin);
    if (!::SetEndOfFile(m_hFile))
        ThrowLastError(m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    // A zero count makes no system call, so a null buffer is accepted with it.
    if (nCount == 0)
        return 0;
    DWORD dwRead = 0;
    if (!::ReadFile(m_hFile, lpBuf, nCount, &dwRead, nullptr))
        ThrowLastError(m_strFileName);
    // Fewer bytes than asked, down to 0 at the end of the file, is a normal result and not an
    // error.
    return dwRead;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD dwWritten = 0;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &dwWritten, nullptr))
        ThrowLastError(m_strFileName);
    // A write that succeeds but stores fewer bytes than asked is reported as a full disk.
    if (dwWritten < nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CFile::Flush()
{
    // Flushing a closed file does nothing.
    if (m_hFile == hFileNull)
        return;
    if (!::FlushFileBuffers(m_hFile))
        ThrowLastError(m_strFileName);
}

void CFile::Close()
{
    BOOL bError = FALSE;
    LONG lOsError = 0;
    if (m_hFile != hFileNull)
    {
        // The error code is taken right after the close, before later calls can change it.
        bError = !::CloseHandle(m_hFile);
        lOsError = static_cast<LONG>(::GetLastError());
    }
    // The name is kept so that the exception can still name the file. The object is reset before
    // throwing, so it counts as closed even when the close failed, and the destructor does not
    // close it again.
    const CString strName = m_strFileName;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    if (bError)
        AfxThrowFileException(lOsError != 0 ? CFileException::OsErrorToException(lOsError)
                                            : CFileException::generic,
                              lOsError != 0 ? lOsError : -1, strName);
}

void CFile::Abort()
{
    // The result of the close is ignored.
    if (m_hFile != hFileNull)
        ::CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

BOOL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus)
{
    // Wildcards would make the search report some other entry as this one.
    if (lpszFileName == nullptr || *lpszFileName == '\0')
        return FALSE;
    for (LPCSTR p = lpszFileName; *p != '\0'; ++p)
    {
        if (*p == '*' || *p == '?')
            return FALSE;
    }

    // A full path that does not fit the record is refused, as the ANSI calls refuse it on
    // Windows: a cut name would be some other entry's.
    char szFullName[MAX_PATH];
    // When the buffer is too small, the call returns the size it needs including the terminator;
    // on success it returns the length without it. So any value from MAX_PATH up means the path
    // did not fit.
    const DWORD dwLen = ::GetFullPathNameA(lpszFileName, MAX_PATH, szFullName, nullptr);
    if (dwLen == 0 || dwLen >= MAX_PATH)
        return FALSE;

    // A folder is found by its own name, without a trailing separator; a root keeps its own.
    std::string searchPath(szFullName, dwLen);
    // "C:\\Data\\" becomes "C:\\Data", while "C:\\" stays as it is because the character before
    // its separator is the colon.
    while (searchPath.size() > 1 && IsSeparator(searchPath.back()) &&
           searchPath[searchPath.size() - 2] != ':')
        searchPath.pop_back();

    WIN32_FIND_DATAA findData;
    // Only the first match is needed, so the search handle is closed at once.
    const HANDLE hFind = ::FindFirstFileA(searchPath.c_str(), &findData);
    if (hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    ::FindClose(hFind);

    // m_size is a LONG, so a file of 3 GiB, or any file over 0x7FFFFFFF bytes, reports 0x7FFFFFFF.
    const bool bTooLarge = findData.nFileSizeHigh != 0 || findData.nFileSizeLow > 0x7FFFFFFFu;
    rStatus.m_size = bTooLarge ? 0x7FFFFFFF : static_cast<LONG>(findData.nFileSizeLow);
    // Only the low eight bits of the attributes fit the BYTE.
    rStatus.m_attribute = static_cast<BYTE>(findData.dwFileAttributes);
    // The full name from GetFullPathNameA is copied, not the trimmed search path; dwLen + 1 also
    // takes the terminator and fits, since dwLen is below MAX_PATH.
    std::memcpy(rStatus.m_szFullName, szFullName, dwLen + 1);
    return TRUE;
}
