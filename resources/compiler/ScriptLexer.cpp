// The tokens of a resource script.
#include "resources/compiler/ScriptLexer.h"

#include "resources/compiler/ScriptError.h"

namespace quarn::rc
{

namespace
{

// A name starts with an ASCII letter or underscore; digits may follow it.
bool IsNameStart(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_';
}

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// A word starting with a digit takes letters and digits but no underscore, so "0x1F" and "10L" are
// single words.
bool IsLetterOrDigit(char ch)
{
    return IsDigit(ch) || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// Checked before anything else, so that no byte of a multi-byte character is taken for a token.
void CheckAscii(std::string_view text)
{
    // Lines are counted so that the error names the line holding the byte.
    int nLine = 1;
    for (char ch : text)
    {
        if (ch == '\n')
            ++nLine;
        else if (static_cast<unsigned char>(ch) >= 0x80)
            throw ScriptError(nLine, "a byte outside ASCII; write the script in ASCII");
    }
}

class Lexer
{
public:
    explicit Lexer(std::string_view text) : m_text(text) {}

    std::vector<ScriptToken> Run()
    {
        while (m_nPos < m_text.size())
        {
            const char ch = m_text[m_nPos];
            // Each newline outside strings and block comments is counted here; line comments and
            // directives end just before it, so theirs is counted too.
            if (ch == '\n')
            {
                ++m_nLine;
                ++m_nPos;
            }
            else if (ch == ' ' || ch == '\t' || ch == '\r')
                ++m_nPos;
            else if (ch == '"')
                ReadString();
            else if (ch == '/' && At(1) == '/')
                m_nPos = LineEnd();
            else if (ch == '/' && At(1) == '*')
                SkipBlockComment();
            else if (ch == '#')
                Take(TokenKind::Directive, LineEnd());
            else if (IsNameStart(ch))
                Take(TokenKind::Word,
                     ScanWhile(m_nPos + 1, [](char c) { return IsNameStart(c) || IsDigit(c); }));
            else if (IsDigit(ch))
                Take(TokenKind::Word, ScanWhile(m_nPos + 1, IsLetterOrDigit));
            else
                Take(TokenKind::Symbol, m_nPos + 1);
        }
        // Moves the tokens out, so Run gives them only once; LexScript calls it on a fresh Lexer.
        return std::move(m_tokens);
    }

private:
    // '\0' past the end matches no test in Run, so a '/' as the last byte becomes a Symbol.
    char At(std::size_t nOffset) const
    {
        return m_nPos + nOffset < m_text.size() ? m_text[m_nPos + nOffset] : '\0';
    }

    std::size_t LineEnd() const
    {
        const std::size_t nEnd = m_text.find('\n', m_nPos);
        return nEnd == std::string_view::npos ? m_text.size() : nEnd;
    }

    template <typename Predicate> std::size_t ScanWhile(std::size_t nPos, Predicate predicate) const
    {
        while (nPos < m_text.size() && predicate(m_text[nPos]))
            ++nPos;
        return nPos;
    }

    // A token is the text from m_nPos up to nEnd, with the line where it starts.
    void Take(TokenKind kind, std::size_t nEnd)
    {
        m_tokens.push_back({kind, std::string(m_text.substr(m_nPos, nEnd - m_nPos)), m_nLine});
        m_nPos = nEnd;
    }

    void SkipBlockComment()
    {
        const std::size_t nEnd = m_text.find("*/", m_nPos + 2);
        if (nEnd == std::string_view::npos)
            throw ScriptError(m_nLine, "a comment opened here is not closed");
        // Newlines inside the comment are counted so that later tokens keep their line.
        for (std::size_t n = m_nPos; n < nEnd; ++n)
            m_nLine += m_text[n] == '\n' ? 1 : 0;
        m_nPos = nEnd + 2;
    }

    // A string ends on its line: the resource compilers do not continue one on the next.
    void ReadString()
    {
        std::string value;
        std::size_t nPos = m_nPos + 1;
        for (;;)
        {
            if (nPos >= m_text.size() || m_text[nPos] == '\n')
                throw ScriptError(m_nLine, "a string opened here is not closed on its line");
            const char ch = m_text[nPos];
            // A doubled quote stands for one quote: "a""b" gives a"b.
            if (ch == '"' && nPos + 1 < m_text.size() && m_text[nPos + 1] == '"')
            {
                value += '"';
                nPos += 2;
            }
            else if (ch == '"')
                break;
            else if (ch == '\\')
            {
                // A backslash as the last byte reads as a line end, so it is reported as an
                // unclosed string.
                const char escaped = nPos + 1 < m_text.size() ? m_text[nPos + 1] : '\n';
                if (escaped == '\\' || escaped == '"')
                    value += escaped;
                else if (escaped == 'n')
                    value += '\n';
                else if (escaped == 't')
                    value += '\t';
                else if (escaped == '\n' || escaped == '\r')
                    throw ScriptError(m_nLine, "a string opened here is not closed on its line");
                else
                    throw ScriptError(m_nLine, std::string("unknown escape '\\") + escaped +
                                                   "' in a string");
                nPos += 2;
            }
            else
            {
                value += ch;
                ++nPos;
            }
        }
        // The token carries the line where the string began, which is also where it ended.
        m_tokens.push_back({TokenKind::String, std::move(value), m_nLine});
        // Resumes past the closing quote.
        m_nPos = nPos + 1;
    }

    // The text is viewed, not owned; it must outlive the Lexer, as it does within LexScript.
    std::string_view m_text;
    std::size_t m_nPos = 0;
    int m_nLine = 1;
    std::vector<ScriptToken> m_tokens;
};

} // namespace

std::vector<ScriptToken> LexScript(std::string_view text)
{
    // Runs before lexing, so a non-ASCII byte is reported ahead of any token error earlier in the
    // text.
    CheckAscii(text);
    return Lexer(text).Run();
}

} // namespace quarn::rc
