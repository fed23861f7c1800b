// CString over std::string. Out-of-range indexes and counts are clamped instead of trusted,
// and case mapping is ASCII-only so that UTF-8 bytes are never altered.
#include "platform/afx/CString.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
// Resource ids (MAKEINTRESOURCE values) are not strings: we have no string table to load them.
bool IsTextPointer(LPCSTR lpsz)
{
    // A pointer whose value fits in 16 bits is taken as a MAKEINTRESOURCE id: 0x0065 shifted right
    // by 16 gives 0, so it is treated like null and the caller uses no text.
    return lpsz != nullptr && (reinterpret_cast<uintptr_t>(lpsz) >> 16) != 0;
}

char ToUpperAscii(char ch)
{
    // Only 'a' to 'z' move, by the 32 between the ASCII cases; bytes from 0x80 up pass unchanged.
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
}
char ToLowerAscii(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + 32) : ch;
}

bool IsBlank(char ch)
{
    // The six C white-space characters, tested directly so the result depends neither on the
    // locale nor on whether char is signed.
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
}
} // namespace

// A null pointer or a resource id leaves the string empty.
CString::CString(LPCSTR lpsz)
{
    if (IsTextPointer(lpsz))
        m_str = lpsz;
}

CString::CString(LPCSTR lpch, int nLength)
{
    // A length of zero or less gives an empty string; otherwise exactly nLength bytes are copied,
    // zero bytes included.
    if (lpch != nullptr && nLength > 0)
        m_str.assign(lpch, static_cast<size_t>(nLength));
}

CString::CString(char ch, int nRepeat)
{
    // A repeat count of zero or less gives an empty string.
    if (nRepeat > 0)
        m_str.assign(static_cast<size_t>(nRepeat), ch);
}

CString& CString::operator=(LPCSTR lpsz)
{
    // Unlike the constructor, assignment must clear the old text when the pointer holds none.
    if (IsTextPointer(lpsz))
        m_str = lpsz;
    else
        m_str.clear();
    return *this;
}

CString& CString::operator=(char ch)
{
    m_str.assign(1, ch);
    return *this;
}

char CString::GetAt(int nIndex) const
{
    // Out-of-range reads give '\0' rather than failing; SetAt ignores out-of-range writes the same
    // way.
    if (nIndex < 0 || nIndex >= GetLength())
        return '\0';
    return m_str[static_cast<size_t>(nIndex)];
}

void CString::SetAt(int nIndex, char ch)
{
    if (nIndex >= 0 && nIndex < GetLength())
        m_str[static_cast<size_t>(nIndex)] = ch;
}

CString& CString::operator+=(const CString& str)
{
    m_str += str.m_str;
    return *this;
}

CString& CString::operator+=(LPCSTR lpsz)
{
    // A null or resource-id pointer appends nothing.
    if (IsTextPointer(lpsz))
        m_str += lpsz;
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_str += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, LPCSTR b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(LPCSTR a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, char b)
{
    CString result(a);
    result += b;
    return result;
}

int CString::Compare(LPCSTR lpsz) const
{
    // A pointer without text compares as "", so a null argument equals an empty string.
    return std::strcmp(m_str.c_str(), IsTextPointer(lpsz) ? lpsz : "");
}

int CString::CompareNoCase(LPCSTR lpsz) const
{
    const char* a = m_str.c_str();
    const char* b = IsTextPointer(lpsz) ? lpsz : "";
    // Bytes are compared as unsigned after ASCII lowering until the first difference or the shared
    // terminator: "abc" against "ABCD" differs at the fourth byte, 0 against 'd', and gives -1.
    for (;; ++a, ++b)
    {
        const unsigned char ca = static_cast<unsigned char>(ToLowerAscii(*a));
        const unsigned char cb = static_cast<unsigned char>(ToLowerAscii(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

CString CString::Mid(int nFirst) const
{
    // Passing the length as the count reaches the end from any start.
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const
{
    // 64-bit arithmetic keeps first plus count from overflowing: Mid(5, INT_MAX) on a 10-byte
    // string cuts the count to 5 and returns the last five bytes.
    const int64_t len = GetLength();
    int64_t first = nFirst < 0 ? 0 : nFirst;
    int64_t count = nCount < 0 ? 0 : nCount;
    if (first >= len)
        return CString();
    if (first + count > len)
        count = len - first;
    CString result;
    result.m_str = m_str.substr(static_cast<size_t>(first), static_cast<size_t>(count));
    return result;
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    if (nCount <= 0)
        return CString();
    // A count covering the whole string returns a copy; otherwise Right(3) of "abcdef" is Mid(3,
    // 3), "def".
    if (nCount >= GetLength())
        return *this;
    return Mid(GetLength() - nCount, nCount);
}

void CString::MakeUpper()
{
    for (char& ch : m_str)
        ch = ToUpperAscii(ch);
}

void CString::MakeLower()
{
    for (char& ch : m_str)
        ch = ToLowerAscii(ch);
}

int CString::Find(char ch) const
{
    const size_t pos = m_str.find(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(LPCSTR lpszSub, int nStart) const
{
    // A start past the end finds nothing and a negative start searches from 0; a start equal to
    // the length still finds an empty substring there.
    if (!IsTextPointer(lpszSub) || nStart > GetLength())
        return -1;
    const size_t pos = m_str.find(lpszSub, nStart < 0 ? 0 : static_cast<size_t>(nStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const
{
    const size_t pos = m_str.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Replace(LPCSTR lpszOld, LPCSTR lpszNew)
{
    // An empty pattern would match at every position, so it replaces nothing and returns 0.
    if (!IsTextPointer(lpszOld) || *lpszOld == '\0')
        return 0;
    const std::string oldText(lpszOld);
    const std::string newText(IsTextPointer(lpszNew) ? lpszNew : "");
    std::string result;
    int nCount = 0;
    size_t from = 0;
    // Each search resumes after the previous match, so matches never overlap: replacing "aa" in
    // "aaa" makes one replacement.
    for (size_t pos; (pos = m_str.find(oldText, from)) != std::string::npos; ++nCount)
    {
        result.append(m_str, from, pos - from);
        result += newText;
        from = pos + oldText.size();
    }
    // With no match the string is left as it was and the built copy is dropped.
    if (nCount > 0)
    {
        result.append(m_str, from, std::string::npos);
        m_str.swap(result);
    }
    return nCount;
}

void CString::TrimLeft()
{
    size_t n = 0;
    while (n < m_str.size() && IsBlank(m_str[n]))
        ++n;
    m_str.erase(0, n);
}

void CString::TrimRight()
{
    size_t n = m_str.size();
    while (n > 0 && IsBlank(m_str[n - 1]))
        --n;
    m_str.erase(n);
}

void CString::Format(LPCSTR lpszFormat, ...)
{
    m_str.clear();
    if (!IsTextPointer(lpszFormat))
        return;
    va_list args;
    va_start(args, lpszFormat);
    va_list argsCopy;
    // The first vsnprintf pass uses up args, so the copy feeds the second, writing pass.
    va_copy(argsCopy, args);
    const int nNeeded = std::vsnprintf(nullptr, 0, lpszFormat, args);
    va_end(args);
    // A result of zero, or a negative one for a formatting error, leaves the string empty.
    if (nNeeded > 0)
    {
        m_str.resize(static_cast<size_t>(nNeeded));
        // The size given includes the terminator that std::string keeps after size(), so all
        // nNeeded characters are written in place.
        std::vsnprintf(&m_str[0], static_cast<size_t>(nNeeded) + 1, lpszFormat, argsCopy);
    }
    va_end(argsCopy);
}

LPSTR CString::GetBuffer(int nMinBufLength)
{
    // The buffer only grows, padded with zero bytes; a request no longer than the text keeps the
    // text and returns its buffer.
    if (nMinBufLength > GetLength())
        m_str.resize(static_cast<size_t>(nMinBufLength));
    return &m_str[0];
}

void CString::ReleaseBuffer(int nNewLength)
{
    size_t len = m_str.size();
    // -1 cuts at the first zero byte, so text written through GetBuffer ends at its own
    // terminator; a new length above the size is ignored.
    if (nNewLength < 0)
        len = std::strlen(m_str.c_str()); // the terminator at size() bounds the scan
    else if (static_cast<size_t>(nNewLength) < len)
        len = static_cast<size_t>(nNewLength);
    m_str.resize(len);
}
