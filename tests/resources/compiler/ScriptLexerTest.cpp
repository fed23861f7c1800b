// The tokens of a script: kinds, values and lines, and the faults the lexer reports itself.
#include "resources/compiler/ScriptError.h"
#include "resources/compiler/ScriptLexer.h"

#include <gtest/gtest.h>

namespace
{

using quarn::rc::LexScript;
using quarn::rc::ScriptError;
using quarn::rc::ScriptToken;
using quarn::rc::TokenKind;

TEST(ScriptLexerTest, TokensCarryTheirKindValueAndLine)
{
    const std::vector<ScriptToken> tokens = LexScript("#define A 1 // not a comment here\r\n"
                                                      "/* two\n lines */ A DIALOG 0x2aL,-3\n"
                                                      "CAPTION \"a \"\"b\"\" \\\\ \\n\\t # // c\"\n"
                                                      "1_2 {}");
    struct Expected
    {
        TokenKind kind;
        std::string strText;
        int nLine;
    };
    const Expected expected[] = {
        {TokenKind::Directive, "#define A 1 // not a comment here\r", 1},
        {TokenKind::Word, "A", 3},
        {TokenKind::Word, "DIALOG", 3},
        {TokenKind::Word, "0x2aL", 3},
        {TokenKind::Symbol, ",", 3},
        {TokenKind::Symbol, "-", 3},
        {TokenKind::Word, "3", 3},
        {TokenKind::Word, "CAPTION", 4},
        {TokenKind::String, "a \"b\" \\ \n\t # // c", 4},
        // A number takes letters and digits only, so '_' starts a name.
        {TokenKind::Word, "1", 5},
        {TokenKind::Word, "_2", 5},
        {TokenKind::Symbol, "{", 5},
        {TokenKind::Symbol, "}", 5},
    };
    // Counts first, so a missing or extra token fails here rather than indexing past either array.
    ASSERT_EQ(std::size(expected), tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i)
    {
        SCOPED_TRACE("token " + std::to_string(i));
        EXPECT_EQ(expected[i].kind, tokens[i].m_kind);
        EXPECT_EQ(expected[i].strText, tokens[i].m_strText);
        EXPECT_EQ(expected[i].nLine, tokens[i].m_nLine);
    }
}

TEST(ScriptLexerTest, FaultsNameTheirLine)
{
    struct Case
    {
        const char* pszText;
        int nLine;
        const char* pszMessage;
    };
    const Case cases[] = {
        {"1 DIALOG\nCAPTION \"d\xc3\xa9j\xc3\xa0\"\n", 2, "a byte outside ASCII"},
        {"\n\nCAPTION \"open", 3, "a string opened here is not closed"},
        {"CAPTION \"broken\nline\"", 1, "a string opened here is not closed"},
        {"CAPTION \"ends on a backslash\\\n\"", 1, "a string opened here is not closed"},
        {"1\n/* open\n\n", 2, "a comment opened here is not closed"},
        {"\nCAPTION \"\\q\"", 2, "unknown escape '\\q' in a string"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszText);
        try
        {
            LexScript(c.pszText);
            // Reached only when LexScript returned; any exception other than ScriptError escapes
            // the catch and gtest fails the test.
            ADD_FAILURE() << "no error";
        }
        catch (const ScriptError& error)
        {
            EXPECT_EQ(c.nLine, error.Line());
            EXPECT_NE(std::string::npos, error.Message().find(c.pszMessage)) << error.Message();
        }
    }
}

} // namespace
