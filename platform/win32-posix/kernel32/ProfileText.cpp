// The INI text reader: one pass over the lines per query, no table of the file built.
#include "platform/win32-posix/kernel32/ProfileText.h"

#include <strings.h>

namespace quarn::win32
{
namespace
{

constexpr char kUnknownCharacter = '?';

// Encodes one code point in 1 to 4 bytes, chosen by its range. For example, U+00E9 gives
// 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9. Callers pass only non-surrogate units or
// combined pairs, which stay at or below U+10FFFF.
void AppendUtf8(std::string& strOut, char32_t ch)
{
    if (ch < 0x80)
    {
        strOut += static_cast<char>(ch);
    }
    else if (ch < 0x800)
    {
        strOut += static_cast<char>(0xC0 | (ch >> 6));
        strOut += static_cast<char>(0x80 | (ch & 0x3F));
    }
    else if (ch < 0x10000)
    {
        strOut += static_cast<char>(0xE0 | (ch >> 12));
        strOut += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        strOut += static_cast<char>(0x80 | (ch & 0x3F));
    }
    else
    {
        strOut += static_cast<char>(0xF0 | (ch >> 18));
        strOut += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        strOut += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        strOut += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

// Well-formed sequences are kept; each maximal broken part of one becomes a single '?'.
std::string RepairUtf8(std::string_view text)
{
    std::string strOut;
    strOut.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80)
        {
            strOut += static_cast<char>(lead);
            ++i;
            continue;
        }
        // nLength stays 0 for leads 0x80-0xC1 and 0xF5-0xFF, which are continuation bytes,
        // overlong two-byte leads or leads past the range. Such a byte becomes one '?' and
        // advances i by 1.
        size_t nLength = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
            nLength = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            nLength = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
            high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            nLength = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
        }
        // nGood counts the lead plus the continuation bytes accepted so far. Only the first
        // continuation byte gets the narrowed low/high range; later ones take 0x80-0xBF.
        size_t nGood = 1;
        while (nLength != 0 && nGood < nLength && i + nGood < text.size())
        {
            const unsigned char next = static_cast<unsigned char>(text[i + nGood]);
            if (next < (nGood == 1 ? low : 0x80) || next > (nGood == 1 ? high : 0xBF))
                break;
            ++nGood;
        }
        if (nLength != 0 && nGood == nLength)
            strOut.append(text.substr(i, nLength));
        else
            strOut += kUnknownCharacter;
        // On a break, all accepted bytes are skipped together, so the broken part gives a single
        // '?' and the offending byte starts the next round. For example, E2 82 41 gives '?' then
        // 'A'. A sequence cut off at the end of the text also gives one '?'.
        i += nGood;
    }
    return strOut;
}

std::string DecodeUtf16(std::string_view bytes, bool bBigEndian)
{
    std::string strOut;
    strOut.reserve(bytes.size());
    // Integer division drops an odd last byte.
    const size_t nUnits = bytes.size() / 2;
    auto unitAt = [&](size_t n)
    {
        const unsigned char first = static_cast<unsigned char>(bytes[2 * n]);
        const unsigned char second = static_cast<unsigned char>(bytes[2 * n + 1]);
        return static_cast<char32_t>(bBigEndian ? (first << 8) | second : (second << 8) | first);
    };
    for (size_t n = 0; n < nUnits; ++n)
    {
        const char32_t unit = unitAt(n);
        if (unit < 0xD800 || unit > 0xDFFF)
        {
            AppendUtf8(strOut, unit);
            continue;
        }
        // A unit past the end reads as 0, so a high surrogate in the last unit fails the pair test
        // and becomes '?'.
        const char32_t next = n + 1 < nUnits ? unitAt(n + 1) : 0;
        if (unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF)
        {
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The low unit
            // is consumed with it.
            AppendUtf8(strOut, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
            ++n;
            continue;
        }
        // A lone low surrogate, or a high one not followed by a low one, is replaced and consumes
        // only its own unit.
        strOut += kUnknownCharacter;
    }
    return strOut;
}

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view RemoveQuotes(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Names and values are C strings in the end: what follows a NUL is lost, as on Windows.
std::string_view CutAtNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // The size check comes first, so strncasecmp only ever compares views of equal length.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// One meaningful line: a section header, or an entry.
struct ProfileLine
{
    bool m_bHeader = false;
    std::string_view m_name;
    std::string_view m_value;
};

// The next header or entry of the text, which it consumes; false at the end.
bool ReadProfileLine(std::string_view& text, ProfileLine& line)
{
    while (!text.empty())
    {
        // Both CR and LF end a line. After CRLF, the '\n' left behind makes an empty line that the
        // next round skips. With no line end, the rest of the text is the last line and text
        // becomes empty.
        const std::string_view::size_type nEnd = text.find_first_of("\r\n");
        const std::string_view strLine = Trim(text.substr(0, nEnd));
        text.remove_prefix(nEnd == std::string_view::npos ? text.size() : nEnd + 1);

        // Windows knows no comments: a ';' line with '=' in it is an entry like any other.
        if (strLine.empty())
            continue;
        if (strLine.front() == '[')
        {
            // Text after the closing bracket is ignored; a header without one names the rest.
            std::string_view name = strLine.substr(1);
            name = name.substr(0, name.find(']'));
            line = {true, CutAtNul(Trim(name)), {}};
            return true;
        }
        // Only the first '=' splits, so "a=b=c" gives name "a" and value "b=c".
        const std::string_view::size_type nEquals = strLine.find('=');
        if (nEquals == std::string_view::npos)
            continue;
        line = {false, CutAtNul(Trim(strLine.substr(0, nEquals))),
                CutAtNul(RemoveQuotes(Trim(strLine.substr(nEquals + 1))))};
        return true;
    }
    return false;
}

// Calls onEntry(line) for each entry of the first section of that name, until it returns true.
template <typename OnEntry>
void VisitSection(std::string_view text, std::string_view section, OnEntry onEntry)
{
    // Starting inside when the wanted name is empty makes the entries before the first header
    // match.
    const std::string_view wanted = Trim(section);
    // Entries before any header make a section named "" of their own.
    bool bInside = wanted.empty();
    bool bSectionSeen = false;
    ProfileLine line;
    while (ReadProfileLine(text, line))
    {
        if (line.m_bHeader)
        {
            // Once the wanted section has been entered, the next header ends the visit, so a later
            // section of the same name is never searched. The nameless part before the first
            // header counts as entered only after it has had an entry. With no such entries, a
            // later "[]" header is taken instead.
            if (bInside && bSectionSeen)
                return;
            bInside = EqualsNoCase(line.m_name, wanted);
            bSectionSeen = bInside;
            continue;
        }
        if (!bInside)
            continue;
        bSectionSeen = true;
        if (onEntry(line))
            return;
    }
}

} // namespace

std::string DecodeProfileText(std::string bytes)
{
    const std::string_view text = bytes;
    // substr clamps to the text's size, so short or empty input simply fails these comparisons.
    // Only UTF-8 after a mark is repaired.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        return RepairUtf8(text.substr(3));
    if (text.substr(0, 2) == "\xFF\xFE")
        return DecodeUtf16(text.substr(2), false);
    if (text.substr(0, 2) == "\xFE\xFF")
        return DecodeUtf16(text.substr(2), true);
    return bytes;
}

std::optional<std::string> FindProfileString(std::string_view text, std::string_view section,
                                             std::string_view key)
{
    const std::string_view wanted = Trim(key);
    std::optional<std::string> value;
    VisitSection(text, section,
                 [&](const ProfileLine& line)
                 {
                     if (!EqualsNoCase(line.m_name, wanted))
                         return false;
                     // The first matching key wins: returning true stops the visit, so later
                     // duplicates are ignored. An absent key gives an empty optional, while an
                     // entry with nothing after '=' gives an empty string.
                     value.emplace(line.m_value);
                     return true;
                 });
    return value;
}

std::vector<std::string> ListProfileSections(std::string_view text)
{
    std::vector<std::string> names;
    ProfileLine line;
    while (ReadProfileLine(text, line))
    {
        // Every header is listed, duplicates and empty names included. Entries before the first
        // header add no name, since only headers count here.
        if (line.m_bHeader)
            names.emplace_back(line.m_name);
    }
    return names;
}

std::vector<std::string> ListProfileKeys(std::string_view text, std::string_view section)
{
    std::vector<std::string> names;
    VisitSection(text, section,
                 [&](const ProfileLine& line)
                 {
                     names.emplace_back(line.m_name);
                     // Returning false keeps the visit going, so every key of the section is
                     // listed, duplicates included.
                     return false;
                 });
    return names;
}

} // namespace quarn::win32
