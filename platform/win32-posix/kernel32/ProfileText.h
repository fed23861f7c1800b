// The INI text format behind the private-profile calls, parsed from bytes alone so that the
// parser can be fuzzed. Names match without regard to ASCII letter case; other bytes are
// compared as they are (no code-page folding).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::win32
{

struct ProfileEntry
{
    std::string m_strKey;
    std::string m_strValue;
};

struct ProfileSection
{
    std::string m_strName;
    std::vector<ProfileEntry> m_entries;
};

// Sections in file order. Entries before the first header belong to a section named "".
// A UTF-8 byte-order mark is skipped; LF and CRLF end lines; lines without '=' are ignored (so
// is a ';' comment, unless it holds an '='); blanks around names and values are dropped; a value
// wholly inside matching double or single quotes loses them.
std::vector<ProfileSection> ParseProfile(std::string_view text);

// The first section of that name, or nullptr. Later sections of the same name are never
// searched, as on Windows.
const ProfileSection* FindProfileSection(const std::vector<ProfileSection>& sections,
                                         std::string_view section);

// The value of the section's first entry of that key.
std::optional<std::string> FindProfileString(const std::vector<ProfileSection>& sections,
                                             std::string_view section, std::string_view key);

} // namespace quarn::win32
