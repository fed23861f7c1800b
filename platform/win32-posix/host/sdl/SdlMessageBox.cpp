// Message boxes through SDL2, modal to their owner's host window; the buttons read left to
// right, the first answering Return.
#include "platform/win32-posix/host/sdl/SdlHost.h"

namespace quarn::win32
{
namespace
{

// An unknown icon gives no flag, so SDL shows the box without an icon.
Uint32 GetSdlIconFlags(HostMessageIcon icon)
{
    switch (icon)
    {
        case HostMessageIcon::Error:
            return SDL_MESSAGEBOX_ERROR;
        case HostMessageIcon::Warning:
            return SDL_MESSAGEBOX_WARNING;
        case HostMessageIcon::Information:
            return SDL_MESSAGEBOX_INFORMATION;
        default:
            return 0;
    }
}

} // namespace

bool ShowSdlMessageBox(const HostMessageBox& box, int* pnButton)
{
    // The labels are pointers into box, not copies, so box must outlive the call.
    std::vector<SDL_MessageBoxButtonData> sdlButtons;
    for (size_t i = 0; i < box.m_buttons.size(); ++i)
    {
        Uint32 uFlags = 0;
        if (i == 0)
            uFlags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // Every button whose id equals m_nEscapeButton gets Escape. If none matches, Escape has no
        // default button.
        if (box.m_buttons[i].m_nId == box.m_nEscapeButton)
            uFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        sdlButtons.push_back({uFlags, box.m_buttons[i].m_nId, box.m_buttons[i].m_pszLabel});
    }
    SDL_MessageBoxData data{};
    data.flags = GetSdlIconFlags(box.m_icon);
#if SDL_VERSION_ATLEAST(2, 0, 12)
    // Only SDL 2.0.12 and newer have this flag; older versions lay the buttons out in their own
    // order.
    data.flags |= SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
#endif
    data.title = box.m_pszCaption;
    data.message = box.m_pszText;
    data.numbuttons = static_cast<int>(sdlButtons.size());
    data.buttons = sdlButtons.data();
    data.window = box.m_pOwner ? box.m_pOwner->m_pSdl : nullptr;
    *pnButton = -1;
    // pnButton is set to -1 beforehand, so it still holds -1 if SDL returns without a choice. The
    // result is true only when SDL reports success.
    return SDL_ShowMessageBox(&data, pnButton) == 0;
}

} // namespace quarn::win32
