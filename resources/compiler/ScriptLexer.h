// Cuts the text of a resource script into tokens, each with its line. The text is not
// preprocessed: each directive comes out whole as one token, for the parser to take #define
// and #include from and to skip the rest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarn::rc
{

enum class TokenKind
{
    Word,      // a name or a number: letters, digits and '_'
    String,    // a quoted text, held as its value
    Symbol,    // any other single character: ',', '|', '-', '{', ...
    Directive, // '#' to the end of its line
};

struct ScriptToken
{
    TokenKind m_kind;
    std::string m_strText;
    int m_nLine;
};

// Throws ScriptError with the line of a byte outside ASCII, of a string or a comment left open,
// or of an unknown escape. In strings "" stands for a quote and \\, \", \n and \t are escapes.
std::vector<ScriptToken> LexScript(std::string_view text);

} // namespace quarn::rc
