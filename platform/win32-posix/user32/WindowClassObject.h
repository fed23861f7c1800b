// A registered window class: its name, atom, WNDCLASSA, class data and how many windows use it.
#pragma once

#include "platform/win32-posix/include/Window.h"

#include <string>
#include <vector>

namespace quarn::win32
{

struct WindowClass
{
    std::string m_strName;
    std::string m_strMenuName;
    ATOM m_atom = 0;
    WNDCLASSA m_wc{}; // its name pointers are not kept; see the strings above
    std::vector<BYTE> m_extra;
    int m_nWindows = 0;
    bool m_bSystem = false; // built in, never unregistered
};

// The built-in dialog class's window procedure is DefDlgProcA; its window data holds the
// dialog procedure (DWLP_DLGPROC).
constexpr const char* kDialogClassName = "#32770";

// The colour of a class background: a brush, or a system colour index plus one.
bool GetBackgroundColor(HBRUSH hbr, COLORREF* pColor);

} // namespace quarn::win32
