// The #SYSTEM and table-of-contents readers: bounded scans, nothing allocated from lengths.
#include "platform/win32-posix/hhctrl/ChmTopic.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace quarn::hhctrl
{
namespace
{

// The caller must make sure two bytes exist at nOffset; "\x34\x12" gives 0x1234.
uint16_t ReadWord(std::string_view bytes, size_t nOffset)
{
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[nOffset]) |
                                 (static_cast<unsigned char>(bytes[nOffset + 1]) << 8));
}

bool StartsWithNoCase(std::string_view text, size_t nOffset, std::string_view prefix)
{
    // An offset past the end yields false before any subtraction, so text.size() - nOffset cannot
    // wrap.
    return nOffset <= text.size() && text.size() - nOffset >= prefix.size() &&
           strncasecmp(text.data() + nOffset, prefix.data(), prefix.size()) == 0;
}

bool IsSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// Matches without regard to case, so "&AMP;" decodes too; a single pass means "&amp;lt;" becomes
// "&lt;", not "<", and unknown entities are copied as they are.
std::string DecodeEntities(std::string_view text)
{
    static const struct
    {
        std::string_view m_entity;
        char m_ch;
    } kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    std::string strDecoded;
    for (size_t i = 0; i < text.size();)
    {
        bool bDecoded = false;
        for (const auto& entity : kEntities)
        {
            if (StartsWithNoCase(text, i, entity.m_entity))
            {
                strDecoded += entity.m_ch;
                i += entity.m_entity.size();
                bDecoded = true;
                break;
            }
        }
        if (!bDecoded)
            strDecoded += text[i++];
    }
    return strDecoded;
}

// The attributes of one tag, from just after its name to its '>': names lower-cased.
struct Attribute
{
    std::string m_strName;
    std::string_view m_value;
};

// Advances the caller's i and stops at the tag's '>' or at the end of the text; values are views
// into text, which must outlive them, and an attribute without '=' keeps an empty value.
std::vector<Attribute> ReadAttributes(std::string_view text, size_t& i)
{
    std::vector<Attribute> attributes;
    for (;;)
    {
        // A slash counts as a separator, so "/>" closes a tag just as ">" does.
        while (i < text.size() && (IsSpace(text[i]) || text[i] == '/'))
            ++i;
        if (i >= text.size() || text[i] == '>')
            return attributes;
        Attribute attribute;
        while (i < text.size() && !IsSpace(text[i]) && text[i] != '=' && text[i] != '>')
            attribute.m_strName +=
                static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++])));
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        if (i < text.size() && text[i] == '=')
        {
            ++i;
            while (i < text.size() && IsSpace(text[i]))
                ++i;
            if (i < text.size() && (text[i] == '"' || text[i] == '\''))
            {
                const char quote = text[i++];
                // An unclosed quote runs to the end of the text; i then passes the size by one,
                // and the next check returns.
                const size_t nEnd = std::min(text.find(quote, i), text.size());
                attribute.m_value = text.substr(i, nEnd - i);
                i = nEnd + 1;
            }
            else
            {
                const size_t nStart = i;
                while (i < text.size() && !IsSpace(text[i]) && text[i] != '>')
                    ++i;
                attribute.m_value = text.substr(nStart, i - nStart);
            }
        }
        attributes.push_back(std::move(attribute));
    }
}

} // namespace

std::string FindSystemRecord(std::string_view system, uint16_t nCode)
{
    // Records start after the 4-byte version field.
    size_t nOffset = 4;
    while (system.size() >= nOffset + 4)
    {
        const uint16_t nRecordCode = ReadWord(system, nOffset);
        const size_t nLength = ReadWord(system, nOffset + 2);
        nOffset += 4;
        // A record running past the end stops the search with an empty result instead of a partial
        // one.
        if (system.size() - nOffset < nLength)
            return {};
        if (nRecordCode == nCode)
        {
            const std::string_view record = system.substr(nOffset, nLength);
            // A record with code 2, length 6 and bytes "a.htm\0" gives "a.htm".
            return std::string(record.substr(0, record.find('\0')));
        }
        nOffset += nLength;
    }
    return {};
}

std::string FindFirstContentsTopic(std::string_view contents)
{
    for (size_t i = 0; i < contents.size(); ++i)
    {
        // Only "<param" followed by whitespace starts a match, so "<params" is skipped; the size
        // test comes before reading the character at i + 6.
        if (contents[i] != '<' || !StartsWithNoCase(contents, i + 1, "param") ||
            i + 6 >= contents.size() || !IsSpace(contents[i + 6]))
            continue;
        // i now points at the whitespace; ReadAttributes leaves it at the '>', and the loop's
        // increment resumes after the tag.
        i += 6;
        std::string_view name;
        std::string_view value;
        for (const Attribute& attribute : ReadAttributes(contents, i))
        {
            if (attribute.m_strName == "name")
                name = attribute.m_value;
            else if (attribute.m_strName == "value")
                value = attribute.m_value;
        }
        // The exact length of 5 admits "Local" or "LOCAL" but not "Locale"; a param with an empty
        // value is passed over and the search continues.
        if (name.size() == 5 && StartsWithNoCase(name, 0, "local") && !value.empty())
            return DecodeEntities(value);
    }
    return {};
}

const std::vector<std::string>& GetUsualStartPages()
{
    // Built once, on the first call.
    static const std::vector<std::string> s_pages = {"index.htm", "index.html", "default.htm",
                                                     "default.html"};
    return s_pages;
}

} // namespace quarn::hhctrl
