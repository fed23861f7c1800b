// The statements of a resource script.
#include "resources/compiler/ScriptParser.h"

#include "resources/compiler/InputFile.h"
#include "resources/compiler/ScriptError.h"
#include "resources/compiler/ScriptLexer.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

namespace quarn::rc
{

namespace
{

// A script name paired with its number. The tables are searched by name only, so two entries may
// share a value, as WS_GROUP and WS_MINIMIZEBOX do.
struct NamedValue
{
    const char* m_pszName;
    std::uint32_t m_nValue;
};

// The style names a script may use, with their Win32 values. STYLE and EXSTYLE share the table
// since the names do not overlap.
const NamedValue kStyles[] = {
    {"DS_ABSALIGN", 0x01},
    {"DS_SYSMODAL", 0x02},
    {"DS_3DLOOK", 0x04},
    {"DS_FIXEDSYS", 0x08},
    {"DS_NOFAILCREATE", 0x10},
    {"DS_LOCALEDIT", 0x20},
    {"DS_SETFONT", 0x40},
    {"DS_MODALFRAME", 0x80},
    {"DS_NOIDLEMSG", 0x100},
    {"DS_SETFOREGROUND", 0x200},
    {"DS_CONTROL", 0x400},
    {"DS_CENTER", 0x800},
    {"DS_CENTERMOUSE", 0x1000},
    {"DS_CONTEXTHELP", 0x2000},
    {"DS_SHELLFONT", 0x48},
    {"WS_OVERLAPPED", 0x00000000},
    {"WS_POPUP", 0x80000000},
    {"WS_CHILD", 0x40000000},
    {"WS_MINIMIZE", 0x20000000},
    {"WS_VISIBLE", 0x10000000},
    {"WS_DISABLED", 0x08000000},
    {"WS_CLIPSIBLINGS", 0x04000000},
    {"WS_CLIPCHILDREN", 0x02000000},
    {"WS_MAXIMIZE", 0x01000000},
    {"WS_CAPTION", 0x00C00000},
    {"WS_BORDER", 0x00800000},
    {"WS_DLGFRAME", 0x00400000},
    {"WS_VSCROLL", 0x00200000},
    {"WS_HSCROLL", 0x00100000},
    {"WS_SYSMENU", 0x00080000},
    {"WS_THICKFRAME", 0x00040000},
    {"WS_GROUP", 0x00020000},
    {"WS_TABSTOP", 0x00010000},
    {"WS_MINIMIZEBOX", 0x00020000},
    {"WS_MAXIMIZEBOX", 0x00010000},
    {"WS_POPUPWINDOW", 0x80880000},
    {"WS_OVERLAPPEDWINDOW", 0x00CF0000},
    {"WS_EX_DLGMODALFRAME", 0x01},
    {"WS_EX_NOPARENTNOTIFY", 0x04},
    {"WS_EX_TOPMOST", 0x08},
    {"WS_EX_ACCEPTFILES", 0x10},
    {"WS_EX_TRANSPARENT", 0x20},
    {"WS_EX_TOOLWINDOW", 0x80},
    {"WS_EX_WINDOWEDGE", 0x100},
    {"WS_EX_CLIENTEDGE", 0x200},
    {"WS_EX_CONTEXTHELP", 0x400},
    {"WS_EX_CONTROLPARENT", 0x10000},
    {"WS_EX_STATICEDGE", 0x20000},
    {"WS_EX_APPWINDOW", 0x40000},
};

// The primary and sub-language names of LANGUAGE statements.
const NamedValue kLanguages[] = {
    {"LANG_NEUTRAL", 0x00},
    {"LANG_GERMAN", 0x07},
    {"LANG_ENGLISH", 0x09},
    {"LANG_SPANISH", 0x0A},
    {"LANG_FRENCH", 0x0C},
    {"LANG_ITALIAN", 0x10},
    {"LANG_DUTCH", 0x13},
    {"SUBLANG_NEUTRAL", 0x00},
    {"SUBLANG_DEFAULT", 0x01},
    {"SUBLANG_SYS_DEFAULT", 0x02},
    {"SUBLANG_ENGLISH_US", 0x01},
    {"SUBLANG_ENGLISH_UK", 0x02},
    {"SUBLANG_FRENCH", 0x01},
    {"SUBLANG_FRENCH_BELGIAN", 0x02},
    {"SUBLANG_FRENCH_CANADIAN", 0x03},
    {"SUBLANG_FRENCH_SWISS", 0x04},
    {"SUBLANG_GERMAN", 0x01},
};

// Keywords of the resource language that mark memory attributes; they mean nothing here.
const char* const kMemoryOptions[] = {"PRELOAD", "LOADONCALL", "FIXED",  "MOVEABLE", "DISCARDABLE",
                                      "PURE",    "IMPURE",     "SHARED", "NONSHARED"};

// The fixed part of a VERSIONINFO resource, before its BEGIN.
const char* const kVersionStatements[] = {"FILEVERSION", "PRODUCTVERSION", "FILEFLAGSMASK",
                                          "FILEFLAGS",   "FILEOS",         "FILETYPE",
                                          "FILESUBTYPE"};

// Without a LANGUAGE statement the resource compilers take US English.
constexpr std::uint16_t kUsEnglish = (0x01 << 10) | 0x09;
// The compilers' default dialog style when the script gives none: WS_POPUPWINDOW.
constexpr std::uint32_t kDefaultDialogStyle = 0x80880000;
// DS_SETFONT's bit. ReadDialog ORs it into a dialog's style at its end whenever a FONT face name
// was given.
constexpr std::uint32_t kSetFont = 0x40;

// Linear search by exact, case-sensitive name. It returns the first match or nullptr, never pEnd,
// so callers can test the result directly in an if.
const NamedValue* FindNamed(const NamedValue* pBegin, const NamedValue* pEnd,
                            const std::string& strName)
{
    const NamedValue* p = std::find_if(
        pBegin, pEnd, [&](const NamedValue& entry) { return strName == entry.m_pszName; });
    return p == pEnd ? nullptr : p;
}

// Compares case-sensitively, so callers upper-case the word first. An empty word, as PeekUpper
// gives for a non-word, matches none.
template <std::size_t N> bool IsOneOf(const std::string& strWord, const char* const (&words)[N])
{
    return std::find_if(std::begin(words), std::end(words),
                        [&](const char* psz) { return strWord == psz; }) != std::end(words);
}

// Only ASCII a to z change; the copy is changed and returned.
std::string ToUpper(std::string str)
{
    for (char& ch : str)
        ch = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
    return str;
}

// Only space and tab count. Directive and header lines are already split at '\n' before these
// helpers see them.
bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

// A value such as "-1" or a quoted text does not start with one of these, so ParseDefine drops
// such a #define.
bool IsNameChar(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           ch == '_';
}

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// The digits of a number with its suffixes (L, U) dropped: hexadecimal after 0x, else decimal
// (a leading zero does not make octal). False when not a number or beyond 32 bits.
bool ParseNumber(std::string str, std::uint32_t& nValue)
{
    // Strips every trailing L, l, U or u in any order and number, so "100UL" becomes "100" and
    // "0x1Fu" becomes "0x1F". A word that is only suffixes ends up empty and fails below.
    while (!str.empty() && std::string("lLuU").find(str.back()) != std::string::npos)
        str.pop_back();
    int nBase = 10;
    std::size_t nStart = 0;
    // The check needs more than two characters, so "0x" alone stays decimal and fails on its 'x'.
    if (str.size() > 2 && str[0] == '0' && (str[1] == 'x' || str[1] == 'X'))
    {
        nBase = 16;
        nStart = 2;
    }
    if (nStart >= str.size())
        return false;
    // The value is held in 64 bits so the check below can see it pass 32 bits. n is at most
    // 0xFFFFFFFF before each step, and that times 16 plus 15 still fits.
    std::uint64_t n = 0;
    for (std::size_t i = nStart; i < str.size(); ++i)
    {
        const char ch = str[i];
        int nDigit;
        if (IsDigit(ch))
            nDigit = ch - '0';
        else if (nBase == 16 && ch >= 'a' && ch <= 'f')
            nDigit = ch - 'a' + 10;
        else if (nBase == 16 && ch >= 'A' && ch <= 'F')
            nDigit = ch - 'A' + 10;
        else
            return false;
        // For "0x1F": 0*16+1 = 1, then 1*16+15 = 31.
        n = n * nBase + nDigit;
        // Fails at the first digit that takes the value past 0xFFFFFFFF, so "4294967295" passes
        // and "4294967296" fails.
        if (n > 0xFFFFFFFFu)
            return false;
    }
    nValue = static_cast<std::uint32_t>(n);
    return true;
}

// Takes a #define line: NAME followed by a number or another name, perhaps in parentheses.
// Function-like macros and empty definitions are left alone.
bool ParseDefine(const std::string& strLine, std::string& strName, std::string& strValue)
{
    // n walks the line. Both lambdas share it and leave it just past what they consumed.
    std::size_t n = 0;
    auto skipBlanks = [&]
    {
        while (n < strLine.size() && IsBlank(strLine[n]))
            ++n;
    };
    auto takeName = [&]
    {
        const std::size_t nStart = n;
        while (n < strLine.size() && IsNameChar(strLine[n]))
            ++n;
        return strLine.substr(nStart, n - nStart);
    };
    skipBlanks();
    // Blanks may come before '#' and between '#' and "define".
    if (n >= strLine.size() || strLine[n] != '#')
        return false;
    ++n;
    skipBlanks();
    if (strLine.compare(n, 6, "define") != 0)
        return false;
    n += 6;
    // A blank must follow "define", so "#defined X 1" and a bare "#define" are refused.
    if (n >= strLine.size() || !IsBlank(strLine[n]))
        return false;
    skipBlanks();
    if (n >= strLine.size() || IsDigit(strLine[n]))
        return false;
    strName = takeName();
    // In "#define F(x) x" a '(' follows the name directly and fails here, which keeps
    // function-like macros out. A name with nothing after it fails here too.
    if (strName.empty() || n >= strLine.size() || !IsBlank(strLine[n]))
        return false;
    skipBlanks();
    // One opening parenthesis is stepped over, so "#define X (5)" gives "5". The closing one is
    // never looked at.
    if (n < strLine.size() && strLine[n] == '(')
    {
        ++n;
        skipBlanks();
    }
    // The value is only the first run of name characters. "#define A 100  // note" gives "100" and
    // "#define V 2003, 1" gives "2003", while a value starting with '"' gives nothing and the
    // define is dropped.
    strValue = takeName();
    return !strValue.empty();
}

// The file name of an #include "..." line, if the line is one.
bool ParseQuotedInclude(const std::string& strLine, std::string& strFile)
{
    // Directive tokens start with '#', so the scan begins one character past it.
    std::size_t n = 1; // past '#'
    while (n < strLine.size() && IsBlank(strLine[n]))
        ++n;
    if (strLine.compare(n, 7, "include") != 0)
        return false;
    n += 7;
    while (n < strLine.size() && IsBlank(strLine[n]))
        ++n;
    // Only the quoted form counts. "#include <windows.h>" returns false here and is dropped like
    // any other directive.
    if (n >= strLine.size() || strLine[n] != '"')
        return false;
    // The name runs to the next quote, and the rest of the line is ignored.
    const std::size_t nClose = strLine.find('"', n + 1);
    if (nClose == std::string::npos)
        return false;
    strFile = strLine.substr(n + 1, nClose - n - 1);
    return true;
}

// Wraps text in single quotes for error messages.
std::string Quote(const std::string& str)
{
    return "'" + str + "'";
}

// Walks the token list once from front to back, building m_script. Directives are acted on as Peek
// passes them, so a #define serves only the statements after it in token order.
class Parser
{
public:
    // m_nLastLine ends as the line of the last non-directive token, or stays 1 if there is none.
    Parser(std::vector<ScriptToken> tokens, const std::string& strFolder)
        : m_tokens(std::move(tokens)), m_strFolder(strFolder)
    {
        for (const ScriptToken& token : m_tokens)
            if (token.m_kind != TokenKind::Directive)
                m_nLastLine = token.m_nLine;
    }

    ResourceScript Run()
    {
        // Peek also takes directives that follow the last statement, so a header included there is
        // still read. Each ReadStatement call is therefore sure to find a first token.
        while (Peek() != nullptr)
            ReadStatement();
        return std::move(m_script);
    }

private:
    // --- Tokens --------------------------------------------------------------------------------

    // The next token that is not a directive, having taken the directives before it; nullptr at
    // the end of the script.
    const ScriptToken* Peek()
    {
        // m_nIndex moves past each directive as it is taken, so a later Peek never takes it again.
        while (m_nIndex < m_tokens.size() && m_tokens[m_nIndex].m_kind == TokenKind::Directive)
            TakeDirective(m_tokens[m_nIndex++]);
        return m_nIndex < m_tokens.size() ? &m_tokens[m_nIndex] : nullptr;
    }

    // Sets m_nLine to the token's line, or to the last line that has one at the end.
    const ScriptToken* Next()
    {
        // Only here does m_nIndex move over a non-directive token. m_nLine records that token's
        // line, so errors raised after a Next point at the token just read.
        const ScriptToken* pToken = Peek();
        if (pToken == nullptr)
        {
            m_nLine = m_nLastLine;
            return nullptr;
        }
        ++m_nIndex;
        m_nLine = pToken->m_nLine;
        return pToken;
    }

    // Gives an empty string for a string, symbol or the end; no keyword list matches that.
    std::string PeekUpper()
    {
        const ScriptToken* pToken = Peek();
        return pToken != nullptr && pToken->m_kind == TokenKind::Word ? ToUpper(pToken->m_strText)
                                                                      : std::string();
    }

    // Symbols are single characters, so the first character is the whole symbol.
    bool PeekSymbol(char ch)
    {
        const ScriptToken* pToken = Peek();
        return pToken != nullptr && pToken->m_kind == TokenKind::Symbol &&
               pToken->m_strText[0] == ch;
    }

    // A string is shown in double quotes inside the single ones, e.g. '"About"', to tell it apart
    // from a word.
    static std::string Describe(const ScriptToken* pToken)
    {
        if (pToken == nullptr)
            return "the end of the script";
        if (pToken->m_kind == TokenKind::String)
            return Quote("\"" + pToken->m_strText + "\"");
        return Quote(pToken->m_strText);
    }

    // Every parse error goes through here; parsing stops at the first one.
    [[noreturn]] void Fail(int nLine, const std::string& strMessage) const
    {
        throw ScriptError(nLine, strMessage);
    }

    // Takes the next token whatever it is. On a mismatch the message uses that token's line, or
    // the last line when the script has ended.
    void Expect(char ch, const std::string& strWhat)
    {
        const ScriptToken* pToken = Next();
        if (pToken == nullptr || pToken->m_kind != TokenKind::Symbol || pToken->m_strText[0] != ch)
            Fail(m_nLine,
                 std::string("expected '") + ch + "' " + strWhat + ", found " + Describe(pToken));
    }

    // --- Directives ----------------------------------------------------------------------------

    void TakeDirective(const ScriptToken& token)
    {
        std::string strFile;
        std::string strName;
        std::string strValue;
        if (ParseQuotedInclude(token.m_strText, strFile))
            ReadHeader(strFile, token.m_nLine);
        else if (ParseDefine(token.m_strText, strName, strValue))
            m_defines[strName] = strValue;
    }

    // Only the header's #define lines count.
    void ReadHeader(const std::string& strFile, int nLine)
    {
        // The header is read as raw lines and not lexed. Its #include lines are not followed and
        // its other text is never checked.
        const std::string text = ReadNamedFile(strFile, kMaxScriptSize, "included file", nLine);
        std::size_t nStart = 0;
        while (nStart < text.size())
        {
            // Lines are split at '\n'. A '\r' left at a line's end stops a value just as a blank
            // does.
            std::size_t nEnd = text.find('\n', nStart);
            if (nEnd == std::string::npos)
                nEnd = text.size();
            std::string strName;
            std::string strValue;
            if (ParseDefine(text.substr(nStart, nEnd - nStart), strName, strValue))
                m_defines[strName] = strValue;
            // For a last line without a newline, nEnd equals the size, so this passes the end and
            // the loop stops.
            nStart = nEnd + 1;
        }
    }

    // A file named in the script, relative to the script's folder; '\' separates folders too.
    std::string ReadNamedFile(std::string strFile, std::size_t nMaxSize, const std::string& strWhat,
                              int nLine) const
    {
        // "res\app.ico" becomes "res/app.ico". It is then joined to m_strFolder unless it starts
        // with '/'.
        std::replace(strFile.begin(), strFile.end(), '\\', '/');
        if (strFile.empty() || strFile[0] != '/')
            strFile = m_strFolder + "/" + strFile;
        try
        {
            // A read error from ReadInputFile is thrown again with the script line, and its
            // message is prefixed by strWhat, e.g. "icon file".
            return ReadInputFile(strFile, nMaxSize);
        }
        catch (const ScriptError& error)
        {
            Fail(nLine, strWhat + " " + error.Message());
        }
    }

    // --- Values --------------------------------------------------------------------------------

    // The value of a word: a number, a style or language name, or a #define.
    std::uint32_t ValueOf(std::string strWord, int nLine) const
    {
        // Holds the names already followed, to stop a chain that loops back. With A defined as B
        // and B as A, A leads to B, B leads back to A, and the second A fails as an unknown name.
        std::set<std::string> seen;
        // A word starting with a digit is read as a number. Any other word is tried as a style
        // name, then a language name, then a define, so "#define S WS_POPUP" gives 0x80000000.
        while (!IsDigit(strWord[0]))
        {
            if (const NamedValue* p = FindNamed(std::begin(kStyles), std::end(kStyles), strWord))
                return p->m_nValue;
            if (const NamedValue* p =
                    FindNamed(std::begin(kLanguages), std::end(kLanguages), strWord))
                return p->m_nValue;
            auto it = m_defines.find(strWord);
            // Fail does not return, so it->second is read only when the name was found.
            if (it == m_defines.end() || !seen.insert(strWord).second)
                Fail(nLine, "unknown name " + Quote(strWord));
            strWord = it->second;
        }
        std::uint32_t nValue = 0;
        if (!ParseNumber(strWord, nValue))
            Fail(nLine, Quote(strWord) + " is not a number (decimal or 0x hexadecimal, 32 bits)");
        return nValue;
    }

    // A number, a negative number or a name, which must lie in [nMin, nMax].
    std::int64_t ReadNumber(const std::string& strWhat, std::int64_t nMin, std::int64_t nMax)
    {
        // A '-' symbol before the value negates it. ValueOf gives at most 0xFFFFFFFF, so both
        // signs fit in 64 bits: "-5" gives -5 and "-0xFFFFFFFF" gives -4294967295.
        const ScriptToken* pToken = Next();
        bool bNegative = false;
        if (pToken != nullptr && pToken->m_kind == TokenKind::Symbol && pToken->m_strText == "-")
        {
            bNegative = true;
            pToken = Next();
        }
        if (pToken == nullptr || pToken->m_kind != TokenKind::Word)
            Fail(m_nLine, "expected " + strWhat + ", found " + Describe(pToken));
        const std::int64_t nMagnitude = ValueOf(pToken->m_strText, m_nLine);
        const std::int64_t nValue = bNegative ? -nMagnitude : nMagnitude;
        if (nValue < nMin || nValue > nMax)
            Fail(m_nLine, strWhat + " " + std::to_string(nValue) + " is out of " +
                              std::to_string(nMin) + ".." + std::to_string(nMax));
        return nValue;
    }

    std::int16_t ReadCoordinate(const std::string& strWhat)
    {
        // The range is checked against the 16-bit limits, so the cast keeps the value.
        return static_cast<std::int16_t>(ReadNumber(strWhat, -32768, 32767));
    }

    // Primary language in the low 10 bits, sub-language in the high 6.
    std::uint16_t ReadLanguage()
    {
        // "LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US" gives 0x09 and 0x01, so (0x01 << 10) | 0x09
        // = 0x409, which equals kUsEnglish.
        const std::int64_t nPrimary = ReadNumber("a language", 0, 0x3FF);
        Expect(',', "between the language and the sub-language");
        const std::int64_t nSub = ReadNumber("a sub-language", 0, 0x3F);
        return static_cast<std::uint16_t>((nSub << 10) | nPrimary);
    }

    // A style: names and numbers joined by '|', each possibly preceded by NOT to clear its bits.
    std::uint32_t ReadStyle(const std::string& strWhat)
    {
        // Starts from zero, so a STYLE statement replaces the default dialog style wholly rather
        // than adding to it.
        std::uint32_t dwStyle = 0;
        for (;;)
        {
            const ScriptToken* pToken = Next();
            bool bClear = false;
            // NOT is matched case-sensitively, unlike the keywords that go through ToUpper.
            if (pToken != nullptr && pToken->m_kind == TokenKind::Word &&
                pToken->m_strText == "NOT")
            {
                bClear = true;
                pToken = Next();
            }
            if (pToken == nullptr || pToken->m_kind != TokenKind::Word)
                Fail(m_nLine, "expected a style in " + strWhat + ", found " + Describe(pToken));
            // Unlike ValueOf, this refuses #define names: each term must be a number starting with
            // a digit or a name in kStyles.
            if (!IsDigit(pToken->m_strText[0]) &&
                FindNamed(std::begin(kStyles), std::end(kStyles), pToken->m_strText) == nullptr)
                Fail(m_nLine, "unknown style name " + Quote(pToken->m_strText) + " in " + strWhat);
            const std::uint32_t dwBits = ValueOf(pToken->m_strText, m_nLine);
            // Terms apply left to right. In "WS_POPUP | WS_CAPTION | NOT WS_VISIBLE" the value
            // goes 0x80000000, then 0x80C00000, and the NOT clears 0x10000000, which was never
            // set. NOT clears only bits set by earlier terms of this expression.
            dwStyle = bClear ? (dwStyle & ~dwBits) : (dwStyle | dwBits);
            if (!PeekSymbol('|'))
                return dwStyle;
            // Takes the '|' and reads the next term. The expression ends at the first term that no
            // '|' follows.
            Next();
        }
    }

    std::string ReadString(const std::string& strWhat)
    {
        // The token's text is already the string's value, without quotes.
        const ScriptToken* pToken = Next();
        if (pToken == nullptr || pToken->m_kind != TokenKind::String)
            Fail(m_nLine, "expected " + strWhat + " in quotes, found " + Describe(pToken));
        return pToken->m_strText;
    }

    // --- Statements ----------------------------------------------------------------------------

    static bool IsBegin(const ScriptToken& token)
    {
        // Braces count only as symbols. Any other token counts by its text in any case, so "Begin"
        // matches.
        return token.m_kind == TokenKind::Symbol ? token.m_strText == "{"
                                                 : ToUpper(token.m_strText) == "BEGIN";
    }

    static bool IsEnd(const ScriptToken& token)
    {
        return token.m_kind == TokenKind::Symbol ? token.m_strText == "}"
                                                 : ToUpper(token.m_strText) == "END";
    }

    void ReadStatement()
    {
        // Never nullptr, since Run calls this only after Peek found a token.
        const ScriptToken* pFirst = Next();
        // The line is kept because later Next calls move m_nLine.
        const int nIdLine = m_nLine;
        // A top-level LANGUAGE sets the language of the dialogs after it.
        if (pFirst->m_kind == TokenKind::Word && ToUpper(pFirst->m_strText) == "LANGUAGE")
        {
            m_nLanguage = ReadLanguage();
            return;
        }
        // String tokens skip IsEnd and IsBegin, so a quoted "END" is reported as a missing
        // resource id instead.
        if (pFirst->m_kind != TokenKind::String && IsEnd(*pFirst))
            Fail(nIdLine, Describe(pFirst) + " without a BEGIN");
        if (pFirst->m_kind != TokenKind::String && IsBegin(*pFirst))
            Fail(nIdLine, Describe(pFirst) + " outside a resource");
        if (pFirst->m_kind != TokenKind::Word)
            Fail(nIdLine, "expected a resource id, found " + Describe(pFirst));
        const std::string strId = pFirst->m_strText;

        const ScriptToken* pType = Next();
        if (pType == nullptr)
            Fail(nIdLine,
                 "expected a resource type after " + Quote(strId) + ", found " + Describe(pType));
        // A type that is not a word, e.g. a string, gets an empty name. It then reaches the
        // unsupported-type error with its text shown.
        const std::string strType =
            pType->m_kind == TokenKind::Word ? ToUpper(pType->m_strText) : "";
        // Memory options after the type, as in "100 ICON DISCARDABLE", are dropped.
        while (IsOneOf(PeekUpper(), kMemoryOptions))
            Next();

        // A version resource is for Windows' file properties; its names come from <windows.h>,
        // which is not read here, so neither its id nor its values are evaluated.
        if (strType == "VERSIONINFO")
        {
            // This runs before the id is checked, so a VERSIONINFO id need be neither a number nor
            // a define.
            SkipVersionInfo(strId);
            return;
        }

        // Only numbers and #define names may be ids. A style or language name is refused here,
        // though ValueOf would resolve it.
        if (!IsDigit(strId[0]) && m_defines.count(strId) == 0)
            Fail(nIdLine, "resource id " + Quote(strId) + " is neither a number nor a #define");
        const std::uint32_t nId = ValueOf(strId, nIdLine);
        // The range is checked before the cast to 16 bits, so 65536 fails rather than wrapping to
        // 0.
        if (nId < 1 || nId > 65535)
            Fail(nIdLine, "resource id " + std::to_string(nId) + " is out of 1..65535");

        if (strType == "ICON")
            ReadIcon(static_cast<std::uint16_t>(nId), nIdLine);
        else if (strType == "DIALOG" || strType == "DIALOGEX")
            ReadDialog(static_cast<std::uint16_t>(nId), nIdLine, strType == "DIALOGEX");
        else
            Fail(nIdLine, "resource type " + Describe(pType) +
                              " is not supported here (DIALOG, DIALOGEX, ICON, VERSIONINFO)");
    }

    void ReadIcon(std::uint16_t nId, int nIdLine)
    {
        // Ids are compared among icons only, so an icon and a dialog may share a number.
        for (const IconGroup& icon : m_script.m_icons)
            if (icon.m_nId == nId)
                Fail(nIdLine, "icon group " + std::to_string(nId) + " is defined twice");
        const std::string strFile = ReadString("the icon's file name");
        std::string bytes = ReadNamedFile(strFile, kMaxIconSize, "icon file", nIdLine);
        // An icon file begins with a zero reserved word, then type 1 in little-endian. Those four
        // bytes are checked here, and a shorter file compares unequal and fails. The whole file is
        // stored unchanged.
        if (bytes.compare(0, 4, std::string("\0\0\1\0", 4)) != 0)
            Fail(nIdLine, Quote(strFile) + " is not an icon file");
        m_script.m_icons.push_back({nId, std::move(bytes)});
    }

    void ReadDialog(std::uint16_t nId, int nIdLine, bool bExtended)
    {
        // Duplicates are checked among dialogs only, whatever their language.
        for (const DialogTemplate& dialog : m_script.m_dialogs)
            if (dialog.m_nId == nId)
                Fail(nIdLine, "dialog " + std::to_string(nId) + " is defined twice");
        const std::string strDialog = "dialog " + std::to_string(nId);
        // The template starts with the id, the language of the last top-level LANGUAGE (US English
        // if none) and kDefaultDialogStyle. The statements below overwrite these, and a later
        // statement wins over an earlier one.
        DialogTemplate dialog{nId, m_nLanguage, kDefaultDialogStyle, 0, 0, 0, 0, 0, "", 0, ""};
        dialog.m_x = ReadCoordinate("the dialog's x");
        Expect(',', "after the dialog's x");
        dialog.m_y = ReadCoordinate("the dialog's y");
        Expect(',', "after the dialog's y");
        dialog.m_cx = ReadCoordinate("the dialog's width");
        Expect(',', "after the dialog's width");
        dialog.m_cy = ReadCoordinate("the dialog's height");
        // Only DIALOGEX takes a help id after the height. It is range-checked and then dropped.
        if (bExtended && PeekSymbol(','))
        {
            Next();
            ReadNumber("the dialog's help id", -0xFFFFFFFFll, 0xFFFFFFFF);
        }

        for (;;)
        {
            const ScriptToken* pStatement = Next();
            if (pStatement == nullptr)
                Fail(m_nLine, strDialog + ": the script ends before BEGIN");
            // The statements before BEGIN end here, in any order and any number.
            if (IsBegin(*pStatement))
                break;
            const std::string strStatement =
                pStatement->m_kind == TokenKind::Word ? ToUpper(pStatement->m_strText) : "";
            if (strStatement == "STYLE")
                dialog.m_dwStyle = ReadStyle("the STYLE of " + strDialog);
            else if (strStatement == "EXSTYLE")
                dialog.m_dwExStyle = ReadStyle("the EXSTYLE of " + strDialog);
            else if (strStatement == "CAPTION")
                dialog.m_strCaption = ReadString("the caption");
            else if (strStatement == "FONT")
            {
                dialog.m_nPointSize =
                    static_cast<std::uint16_t>(ReadNumber("the font's point size", 0, 0xFFFF));
                Expect(',', "after the font's point size");
                dialog.m_strFaceName = ReadString("the font's face name");
                // DIALOGEX adds weight, italic and character set, which the subset does not use.
                while (PeekSymbol(','))
                {
                    Next();
                    ReadNumber("a font attribute", -0xFFFFFFFFll, 0xFFFFFFFF);
                }
            }
            else if (strStatement == "LANGUAGE")
                dialog.m_nLanguage = ReadLanguage();
            else if (strStatement == "CHARACTERISTICS" || strStatement == "VERSION")
                ReadNumber("a number", -0xFFFFFFFFll, 0xFFFFFFFF);
            else
                Fail(m_nLine, strDialog + ": " + Describe(pStatement) +
                                  " is not a dialog statement known here");
        }
        const ScriptToken* pEnd = Next();
        if (pEnd == nullptr)
            Fail(m_nLine, strDialog + ": the script ends before END");
        // Only END may follow BEGIN, since a dialog here has no controls.
        if (!IsEnd(*pEnd))
            Fail(m_nLine,
                 strDialog + ": controls are not supported, expected END, found " + Describe(pEnd));

        // A FONT statement makes the template carry a font, as the resource compilers do.
        if (!dialog.m_strFaceName.empty())
            dialog.m_dwStyle |= kSetFont;
        // STYLE WS_POPUP with a FONT face name is stored as 0x80000040. An empty face name ""
        // leaves the style as it was read.
        m_script.m_dialogs.push_back(std::move(dialog));
    }

    // The fixed statements, each a keyword and an expression of names and numbers, then the
    // BEGIN ... END blocks of BLOCK and VALUE lines, which must balance.
    void SkipVersionInfo(const std::string& strId)
    {
        const std::string strResource = "VERSIONINFO " + strId;
        for (;;)
        {
            // Each pass takes one keyword from kVersionStatements and then its expression, until
            // BEGIN.
            const ScriptToken* pToken = Next();
            if (pToken == nullptr)
                Fail(m_nLine, strResource + ": the script ends before BEGIN");
            if (IsBegin(*pToken))
                break;
            if (pToken->m_kind != TokenKind::Word ||
                !IsOneOf(ToUpper(pToken->m_strText), kVersionStatements))
                Fail(m_nLine, strResource + ": " + Describe(pToken) +
                                  " is not a VERSIONINFO statement known here");
            // Operands joined by operators: a word after an operand starts the next statement.
            bool bNeedOperand = true;
            // bNeedOperand is true after the keyword or after an operator, and false after an
            // operand or ')'.
            for (;;)
            {
                const ScriptToken* pValue = Peek();
                if (pValue == nullptr)
                    break;
                // A word is an operand only where one is due and when it is neither a version
                // keyword nor BEGIN. In "FILEVERSION 1,2,3,4 FILEFLAGSMASK 0x3F", the 1 ends the
                // need and ',' renews it. After 4, the keyword stops this loop and the outer loop
                // reads it.
                if (pValue->m_kind == TokenKind::Word &&
                    !IsOneOf(ToUpper(pValue->m_strText), kVersionStatements) && !IsBegin(*pValue) &&
                    bNeedOperand)
                    bNeedOperand = false;
                else if (pValue->m_kind == TokenKind::Symbol &&
                         std::string(",|+-~()").find(pValue->m_strText) != std::string::npos)
                    bNeedOperand = pValue->m_strText != ")";
                else
                    break;
                // A token is consumed only once accepted. What stops the loop, such as a string or
                // a second operand word, is left for the outer loop, which fails unless it is
                // BEGIN or a version keyword.
                Next();
            }
        }
        // The BEGIN just taken is depth 1, and the loop ends at its matching END.
        int nDepth = 1;
        while (nDepth > 0)
        {
            const ScriptToken* pToken = Next();
            if (pToken == nullptr)
                Fail(m_nLine, strResource + ": the script ends before END");
            // Quoted VALUE texts are skipped, so a string "END" does not close a block.
            if (pToken->m_kind == TokenKind::String)
                continue;
            // Every other token, such as BLOCK, VALUE, names and commas, is passed over unchecked.
            if (IsBegin(*pToken))
                ++nDepth;
            else if (IsEnd(*pToken))
                --nDepth;
        }
    }

    std::vector<ScriptToken> m_tokens;
    std::string m_strFolder;
    // The index of the first token not yet taken, directive or not.
    std::size_t m_nIndex = 0;
    // The line of the token last taken by Next, which is the line most errors report.
    int m_nLine = 1;
    int m_nLastLine = 1;
    // Maps each name to the text after it in its #define, either a number or another name that
    // ValueOf follows.
    std::map<std::string, std::string> m_defines;
    // Only a top-level LANGUAGE changes this. A LANGUAGE inside a dialog sets that dialog's
    // language alone.
    std::uint16_t m_nLanguage = kUsEnglish;
    // Filled by ReadIcon and ReadDialog in script order; VERSIONINFO adds nothing.
    ResourceScript m_script;
};

} // namespace

ResourceScript ParseScript(std::string_view text, const std::string& strFolder)
{
    // The whole text is lexed before parsing starts, so a lexing error is thrown before any parse
    // error, even one on an earlier line.
    return Parser(LexScript(text), strFolder).Run();
}

} // namespace quarn::rc
