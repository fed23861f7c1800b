// What a resource script defines, in the order it defines it, as the Win32 subset registers it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quarn::rc
{

// Ranges are checked by the parser against the fields of the subset's structures.
struct DialogTemplate
{
    std::uint16_t m_nId;
    std::uint16_t m_nLanguage;
    std::uint32_t m_dwStyle;
    std::uint32_t m_dwExStyle;
    std::int16_t m_x;
    std::int16_t m_y;
    std::int16_t m_cx;
    std::int16_t m_cy;
    std::string m_strCaption;
    std::uint16_t m_nPointSize;
    std::string m_strFaceName; // empty: no FONT statement
};

struct IconGroup
{
    std::uint16_t m_nId;
    std::string m_bytes; // the .ico file
};

struct ResourceScript
{
    std::vector<DialogTemplate> m_dialogs;
    std::vector<IconGroup> m_icons;
};

} // namespace quarn::rc
