// Message boxes through the host. Text and caption are UTF-8 and pass through; a NULL caption is
// "Erreur" as on a French Windows. The box is modal to its owner's top-level window, which is
// disabled while it shows. Without a display the box goes to stderr as "caption: text" and the
// first button answers.
#include "platform/win32-posix/include/MessageBox.h"

#include "platform/win32-posix/user32/Diagnostics.h"
#include "platform/win32-posix/user32/HostInput.h"
#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/user32/MessageBoxButtons.h"
#include "platform/win32-posix/kernel32/PosixError.h"
#include "platform/win32-posix/testhooks/MessageBoxHook.h"
#include "platform/win32-posix/user32/WindowManager.h"

#include <cstdio>

using namespace quarn::win32;

namespace
{

int ShowBox(const Window* pOwner, const std::vector<MessageBoxButton>& buttons, const char* pszText,
            const char* pszCaption, HWND hWnd, UINT uType);

HostMessageIcon GetHostIcon(UINT uType)
{
    switch (uType & MB_ICONMASK)
    {
        case MB_ICONHAND:
            return HostMessageIcon::Error;
        case MB_ICONEXCLAMATION:
            return HostMessageIcon::Warning;
        case MB_ICONQUESTION:
        case MB_ICONASTERISK:
            return HostMessageIcon::Information;
        default:
            return HostMessageIcon::None;
    }
}

} // namespace

namespace quarn::win32
{

std::vector<MessageBoxButton> GetMessageBoxButtons(UINT uType)
{
    switch (uType & MB_TYPEMASK)
    {
        case MB_OK:
            return {{IDOK, "OK"}};
        case MB_OKCANCEL:
            return {{IDOK, "OK"}, {IDCANCEL, "Annuler"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, "Abandonner"}, {IDRETRY, "Recommencer"}, {IDIGNORE, "Ignorer"}};
        case MB_YESNOCANCEL:
            return {{IDYES, "Oui"}, {IDNO, "Non"}, {IDCANCEL, "Annuler"}};
        case MB_YESNO:
            return {{IDYES, "Oui"}, {IDNO, "Non"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, "Recommencer"}, {IDCANCEL, "Annuler"}};
        default:
            return {};
    }
}

int GetMessageBoxEscapeButton(UINT uType)
{
    for (const MessageBoxButton& button : GetMessageBoxButtons(uType))
    {
        if (button.m_nId == IDCANCEL)
            return IDCANCEL;
    }
    return (uType & MB_TYPEMASK) == MB_OK ? IDOK : 0;
}

} // namespace quarn::win32

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    const std::vector<MessageBoxButton> buttons = GetMessageBoxButtons(uType);
    if (buttons.empty())
    {
        SetLastError(kErrorInvalidMessageBoxStyle);
        return 0;
    }
    const char* pszText = lpText ? lpText : "";
    const char* pszCaption = lpCaption ? lpCaption : "Erreur";
    WindowManager& manager = WindowManager::Get();
    WindowPtr pOwner = hWnd ? manager.GetTopLevel(manager.FindQuietly(hWnd)) : nullptr;
    const bool bDisableOwner = pOwner && pOwner->IsEnabled();
    if (bDisableOwner)
        EnableWindow(pOwner->m_hWnd, FALSE);
    const int nResult = ShowBox(pOwner.get(), buttons, pszText, pszCaption, hWnd, uType);
    if (pOwner && IsWindow(pOwner->m_hWnd))
    {
        // Clicks that reached the owner while the box was up are dropped before it wakes.
        PumpHostEvents();
        if (bDisableOwner)
            EnableWindow(pOwner->m_hWnd, TRUE);
        SetActiveWindow(pOwner->m_hWnd);
    }
    return nResult;
}

namespace
{

int ShowBox(const Window* pOwner, const std::vector<MessageBoxButton>& buttons, const char* pszText,
            const char* pszCaption, HWND hWnd, UINT uType)
{
    TraceMessageBox(pszCaption, pszText);
    if (QuarnMessageBoxHandler handler = GetMessageBoxHandler())
        return handler(hWnd, pszText, pszCaption, uType);

    const int nEscape = GetMessageBoxEscapeButton(uType);
    HostMessageBox box;
    box.m_pOwner = pOwner ? pOwner->m_pHostWindow.get() : nullptr;
    box.m_pszCaption = pszCaption;
    box.m_pszText = pszText;
    box.m_icon = GetHostIcon(uType);
    box.m_buttons = buttons;
    box.m_nEscapeButton = nEscape;

    int nButton = -1;
    if (!GetHost().m_pfnShowMessageBox(box, &nButton))
    {
        std::fprintf(stderr, "%s: %s\n", pszCaption, pszText);
        return buttons.front().m_nId;
    }
    // Closed without a button: what Escape would have answered, else the default button.
    if (nButton < 0)
        return nEscape ? nEscape : buttons.front().m_nId;
    return nButton;
}

} // namespace
