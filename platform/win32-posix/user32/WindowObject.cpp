// Calls into a window's procedure.
#include "platform/win32-posix/user32/WindowObject.h"

namespace quarn::win32
{

LRESULT CallWindow(const WindowPtr& pWindow, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    WindowPtr pKeep = pWindow;
    if (!pKeep->m_pfnWndProc)
        return 0;
    return pKeep->m_pfnWndProc(pKeep->m_hWnd, uMsg, wParam, lParam);
}

} // namespace quarn::win32
