// CString: clamped substrings, ASCII-only case mapping, formatting of any length, buffers.
#include "platform/afx/CString.h"

#include <gtest/gtest.h>

#include <string>

TEST(CString, SubstringsClampOutOfRangeArguments)
{
    const CString s("abcdef");
    // Each case holds its label, the result already computed when the array is built, and the
    // expected text.
    struct Case
    {
        const char* name;
        CString actual;
        const char* expected;
    } cases[] = {
        {"Mid(2)", s.Mid(2), "cdef"},       {"Mid(2,3)", s.Mid(2, 3), "cde"},
        {"Mid(-3,2)", s.Mid(-3, 2), "ab"},  {"Mid(4,100)", s.Mid(4, 100), "ef"},
        {"Mid(6)", s.Mid(6), ""},           {"Mid(100,1)", s.Mid(100, 1), ""},
        {"Mid(1,-1)", s.Mid(1, -1), ""},    {"Mid(1,INT_MAX)", s.Mid(1, 0x7FFFFFFF), "bcdef"},
        {"Left(2)", s.Left(2), "ab"},       {"Left(-1)", s.Left(-1), ""},
        {"Left(99)", s.Left(99), "abcdef"}, {"Right(2)", s.Right(2), "ef"},
        {"Right(0)", s.Right(0), ""},       {"Right(99)", s.Right(99), "abcdef"},
    };
    // Looping over the whole table reports every failing case by its label, not only the first.
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, c.actual) << c.name;
}

TEST(CString, CaseMappingTouchesOnlyAsciiLetters)
{
    CString s("Éte été zZ-9");
    s.MakeUpper();
    // A byte-wise upper-casing that touched only ASCII letters gives this result: 't' and 'e'
    // change, while the bytes of é and É stay as they are.
    EXPECT_STREQ("ÉTE éTé ZZ-9", s) << "é and É (two UTF-8 bytes each) must be left as they are";
    s.MakeLower();
    EXPECT_STREQ("Éte été zz-9", CString(s));
    EXPECT_EQ(0, CString("Res\\FOND.JPG").CompareNoCase("res\\fond.jpg"));
    // After case folding, "abc" and "abd" differ at the third letter, and 'c' is lower than 'd',
    // so the result is negative; for "abcd" against "abc", the longer string with the same prefix
    // compares greater.
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    EXPECT_GT(CString("abcd").CompareNoCase("ABC"), 0);
}

TEST(CString, FormatHandlesAnyLength)
{
    const std::string longText(10000, 'x');
    CString s;
    s.Format("%s|%d|%s", "a", 42, longText.c_str());
    // The five extra characters are "a", "|", "42" and the second "|".
    EXPECT_EQ(static_cast<int>(longText.size()) + 5, s.GetLength());
    EXPECT_EQ("a|42|" + longText, s.str());
    // The empty result replaces the earlier 10005-character content entirely.
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, SearchReplaceAndTrim)
{
    CString s("a.b.c");
    EXPECT_EQ(1, s.Find('.'));
    EXPECT_EQ(3, s.ReverseFind('.'));
    // Starting at index 2 skips the dot at index 1 and finds the one at 3; a start past the end
    // returns -1 instead of failing.
    EXPECT_EQ(3, s.Find(".", 2));
    EXPECT_EQ(-1, s.Find(".", 99));
    EXPECT_EQ(-1, s.Find('z'));

    // The replacement text is not scanned again.
    EXPECT_EQ(2, s.Replace(".", ".."));
    EXPECT_STREQ("a..b..c", s);
    // An empty search text matches nothing, so the count is 0 and the string is unchanged.
    EXPECT_EQ(0, s.Replace("", "x"));

    CString blanks(" \t valeur \r\n");
    // TrimLeft removes the leading space, tab and space, and leaves the trailing "\r\n" alone.
    blanks.TrimLeft();
    EXPECT_STREQ("valeur \r\n", blanks);
    blanks.TrimRight();
    EXPECT_STREQ("valeur", blanks);
}

TEST(CString, BufferAccessAndConstructionEdges)
{
    CString s;
    char* p = s.GetBuffer(10);
    // GetBuffer(10) gives room for 10 characters plus the terminator, hence the size of 11 passed
    // to snprintf.
    std::snprintf(p, 11, "%s", "chemin");
    // Without a length, ReleaseBuffer takes it from the terminator: 6 for "chemin".
    s.ReleaseBuffer();
    EXPECT_STREQ("chemin", s);
    EXPECT_EQ(6, s.GetLength());
    s.GetBuffer(0);
    // ReleaseBuffer(3) sets the length explicitly, cutting "chemin" to "che".
    s.ReleaseBuffer(3);
    EXPECT_STREQ("che", s);

    EXPECT_TRUE(CString(static_cast<LPCSTR>(nullptr)).IsEmpty());
    EXPECT_TRUE(CString(MAKEINTRESOURCEA(100)).IsEmpty()) << "a resource id is not a text";
    // A negative repeat count gives an empty string rather than an error.
    EXPECT_TRUE(CString('x', -2).IsEmpty());
    EXPECT_STREQ("xxx", CString('x', 3));
    // An index past the end reads back '\0'.
    EXPECT_EQ('\0', CString("ab").GetAt(5));
    EXPECT_STREQ("ab/c", CString("ab") + '/' + "c");
}
