// The framework's narrow-character string: a value type over std::string.
#pragma once

#include "../win32api.h"

#include <string>

// Every length and index is an int that the member functions check or clamp before touching the
// underlying string.
class CString
{
public:
    CString() = default;
    // Not explicit, so a C string converts in calls and in the mixed comparisons below.
    CString(LPCSTR lpsz);
    CString(LPCSTR lpch, int nLength);
    // Also implicit, so a lone char converts to a one-character string.
    CString(char ch, int nRepeat = 1);
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCSTR lpsz);
    CString& operator=(char ch);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    char GetAt(int nIndex) const;
    void SetAt(int nIndex, char ch);
    char operator[](int nIndex) const { return GetAt(nIndex); }
    // The pointer is into m_str and lasts only until the string next changes.
    operator LPCSTR() const { return m_str.c_str(); }

    CString& operator+=(const CString& str);
    CString& operator+=(LPCSTR lpsz);
    CString& operator+=(char ch);
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCSTR b);
    friend CString operator+(LPCSTR a, const CString& b);
    friend CString operator+(const CString& a, char b);

    int Compare(LPCSTR lpsz) const;
    int CompareNoCase(LPCSTR lpsz) const;
    // Compares all bytes, zero bytes included, while the LPCSTR forms go through strcmp and stop
    // at the first zero.
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
    friend bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, LPCSTR b) { return !(a == b); }
    // Byte-wise order from std::string, so CString can key ordered containers.
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }

    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    // Upper- and lower-casing touch only the ASCII letters; other bytes stay as they are.
    void MakeUpper();
    void MakeLower();
    int Find(char ch) const;
    int Find(LPCSTR lpszSub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int Replace(LPCSTR lpszOld, LPCSTR lpszNew);
    void TrimLeft();
    void TrimRight();
    void Format(LPCSTR lpszFormat, ...);

    // Direct buffer access, as the framework offers it to C APIs.
    LPSTR GetBuffer(int nMinBufLength);
    // -1 cuts at the first zero byte; a smaller length truncates, a larger one is ignored.
    void ReleaseBuffer(int nNewLength = -1);

    // The underlying std::string, read-only.
    const std::string& str() const { return m_str; }

private:
    std::string m_str;
};
