// Window classes: registered by name (case-insensitive) or found by their atom. Classes are
// process-wide; the instance handle given with a name is not part of its key.
#include "platform/win32-posix/include/Window.h"

#include "platform/win32-posix/include/LastError.h"
#include "platform/win32-posix/user32/WindowManager.h"

using namespace quarn::win32;

// Registers, removes and queries window classes held by the WindowManager and found by name.
// RegisterClassA copies the WNDCLASSA into a shared WindowClass, keeps the class and menu names as
// owned strings and clears the pointers, so no caller memory is kept. GetClassInfoA puts pointers
// back when the class is read. Unregistering refuses built-in classes and classes that windows
// still use.
ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass)
{
    // Names at or below 0xFFFF are integer atoms rather than strings and are rejected, as are
    // negative extra-byte counts.
    if (!lpWndClass || !lpWndClass->lpszClassName ||
        reinterpret_cast<ULONG_PTR>(lpWndClass->lpszClassName) <= 0xFFFF ||
        !lpWndClass->lpfnWndProc || lpWndClass->cbClsExtra < 0 || lpWndClass->cbWndExtra < 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto pClass = std::make_shared<WindowClass>();
    pClass->m_strName = lpWndClass->lpszClassName;
    // An integer menu resource id is not kept, so GetClassInfoA reports the menu name as null.
    if (lpWndClass->lpszMenuName && reinterpret_cast<ULONG_PTR>(lpWndClass->lpszMenuName) > 0xFFFF)
        pClass->m_strMenuName = lpWndClass->lpszMenuName;
    pClass->m_wc = *lpWndClass;
    pClass->m_wc.lpszClassName = nullptr;
    pClass->m_wc.lpszMenuName = nullptr;
    pClass->m_extra.assign(static_cast<size_t>(lpWndClass->cbClsExtra), 0);
    WindowManager& manager = WindowManager::Get();
    // A name already present, or a refused AddClass, both report that the class exists.
    if (manager.FindClass(lpWndClass->lpszClassName) || !manager.AddClass(pClass))
    {
        SetLastError(kErrorClassAlreadyExists);
        return 0;
    }
    // Returns the atom as AddClass left it in the shared class object.
    return pClass->m_atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE)
{
    WindowManager& manager = WindowManager::Get();
    std::shared_ptr<WindowClass> pClass = manager.FindClass(lpClassName);
    if (!pClass || pClass->m_bSystem)
    {
        SetLastError(kErrorClassDoesNotExist);
        return FALSE;
    }
    // m_nWindows counts windows of this class; while any remain, the class stays registered.
    if (pClass->m_nWindows > 0)
    {
        SetLastError(kErrorClassHasWindows);
        return FALSE;
    }
    manager.RemoveClass(pClass);
    return TRUE;
}

BOOL WINAPI GetClassInfoA(HINSTANCE, LPCSTR lpClassName, LPWNDCLASSA lpWndClass)
{
    std::shared_ptr<WindowClass> pClass = WindowManager::Get().FindClass(lpClassName);
    if (!pClass)
    {
        SetLastError(kErrorClassDoesNotExist);
        return FALSE;
    }
    // The class is looked up first, so a missing class reports does-not-exist even when the output
    // pointer is null.
    if (!lpWndClass)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpWndClass = pClass->m_wc;
    // As on Windows: the caller's own name pointer comes back.
    lpWndClass->lpszClassName = lpClassName;
    // Points into the class's own string rather than a copy.
    lpWndClass->lpszMenuName =
        pClass->m_strMenuName.empty() ? nullptr : pClass->m_strMenuName.c_str();
    return TRUE;
}
