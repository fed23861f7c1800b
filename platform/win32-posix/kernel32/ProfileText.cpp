// The INI text parser: one pass over the lines, nothing looked up.
#include "platform/win32-posix/kernel32/ProfileText.h"

#include <strings.h>

namespace quarn::win32
{
namespace
{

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

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

std::vector<ProfileSection> ParseProfile(std::string_view text)
{
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());

    std::vector<ProfileSection> sections(1);
    while (!text.empty())
    {
        const std::string_view::size_type nEnd = text.find('\n');
        const std::string_view line = Trim(text.substr(0, nEnd));
        text.remove_prefix(nEnd == std::string_view::npos ? text.size() : nEnd + 1);

        // Windows knows no comments: a ';' line with '=' in it is an entry like any other.
        if (line.empty())
            continue;
        if (line.front() == '[')
        {
            // Text after the closing bracket is ignored; a header without one names the rest.
            std::string_view name = line.substr(1);
            name = name.substr(0, name.find(']'));
            sections.push_back({std::string(Trim(name)), {}});
            continue;
        }
        const std::string_view::size_type nEquals = line.find('=');
        if (nEquals == std::string_view::npos)
            continue;
        sections.back().m_entries.push_back(
            {std::string(Trim(line.substr(0, nEquals))),
             std::string(RemoveQuotes(Trim(line.substr(nEquals + 1))))});
    }
    if (sections.front().m_entries.empty())
        sections.erase(sections.begin());
    return sections;
}

const ProfileSection* FindProfileSection(const std::vector<ProfileSection>& sections,
                                         std::string_view section)
{
    const std::string_view wanted = Trim(section);
    for (const ProfileSection& candidate : sections)
    {
        if (EqualsNoCase(candidate.m_strName, wanted))
            return &candidate;
    }
    return nullptr;
}

std::optional<std::string> FindProfileString(const std::vector<ProfileSection>& sections,
                                             std::string_view section, std::string_view key)
{
    const ProfileSection* pSection = FindProfileSection(sections, section);
    if (!pSection)
        return std::nullopt;
    const std::string_view wanted = Trim(key);
    for (const ProfileEntry& entry : pSection->m_entries)
    {
        if (EqualsNoCase(entry.m_strKey, wanted))
            return entry.m_strValue;
    }
    return std::nullopt;
}

} // namespace quarn::win32
