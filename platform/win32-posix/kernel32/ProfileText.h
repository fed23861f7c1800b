// The INI text format behind the private-profile calls, read from bytes alone so that it can be
// fuzzed. Each query is one pass over the lines that keeps only what it was asked for. Names
// match without regard to ASCII letter case; other bytes are compared as they are (no code-page
// folding).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::win32
{

// The file's bytes as narrow text, which on our subset is UTF-8. A file that starts with a
// byte-order mark is read in its encoding: UTF-8, UTF-16LE (Notepad's "Unicode") or UTF-16BE;
// what cannot be decoded (a lone surrogate, a broken UTF-8 sequence) becomes '?', as the ANSI
// call's conversion does on Windows, and an odd last byte of UTF-16 is dropped. Without a mark
// the bytes are already narrow text and pass as they are.
std::string DecodeProfileText(std::string bytes);

// The rules of every query: CR, LF and CRLF end lines; lines without '=' are ignored (so is a
// ';' comment, unless it holds an '='); blanks around names and values are dropped; a value
// wholly inside matching double or single quotes loses them; a name or value ends at a NUL,
// while its line goes on. Entries before the first header belong to a section named "", which
// exists only if it has entries. Only the first section of a name is searched, as on Windows.

// The value of the first entry of that key in the first section of that name.
std::optional<std::string> FindProfileString(std::string_view text, std::string_view section,
                                             std::string_view key);

// The names of all section headers, in file order.
std::vector<std::string> ListProfileSections(std::string_view text);

// The keys of the first section of that name, in file order; empty when there is none.
std::vector<std::string> ListProfileKeys(std::string_view text, std::string_view section);

} // namespace quarn::win32
