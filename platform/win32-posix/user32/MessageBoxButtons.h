// The buttons of a message box style, labelled as on a French Windows.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

#include <vector>

namespace quarn::win32
{

struct MessageBoxButton
{
    int m_nId;
    const char* m_pszLabel;
};

// Empty for a style this subset does not know.
std::vector<MessageBoxButton> GetMessageBoxButtons(UINT uType);

// The button that Escape or the close box stands for: Cancel where there is one, OK alone for
// MB_OK, none (0) where Windows offers no way out but the buttons.
int GetMessageBoxEscapeButton(UINT uType);

} // namespace quarn::win32
