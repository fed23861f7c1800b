// Not Win32: entries for tests of the subset and of the programs above it, and for the tools:
// to see inside a blocking call, to answer message boxes without a user, to choose the program
// folder and to feed input through the same path as the user's. All are defined in testhooks/.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

// Called at the start of every Sleep with its duration, so a test can look at a window while
// the program sleeps. Returns the previous hook; nullptr removes it.
typedef void (*QuarnSleepHook)(DWORD dwMilliseconds);
QuarnSleepHook QuarnSetSleepHook(QuarnSleepHook hook);

// Queues the input event that produces a mouse or keyboard message (WM_MOUSEMOVE,
// WM_LBUTTONDOWN/UP, WM_RBUTTONDOWN/UP, WM_KEYDOWN/UP, WM_SYSKEYDOWN/UP with a VK code) for a
// top-level window, in the host's own event queue: it reaches the window, or is dropped, as the
// user's would when the program next pumps messages. Mouse positions are client coordinates.
BOOL QuarnSimulateInput(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Answers every message box in place of the user: the handler gets the owner, text, caption and
// style and returns the button id. Returns the previous handler; nullptr restores the real boxes.
typedef int (*QuarnMessageBoxHandler)(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
QuarnMessageBoxHandler QuarnSetMessageBoxHandler(QuarnMessageBoxHandler handler);

// Makes this POSIX path the running executable's, as GetModuleFileNameA reports it, so that any
// folder can be the program folder of a test or a preview. nullptr restores the real path.
void QuarnSetModuleFileName(LPCSTR lpszPath);

// One call of the DIB transfers, the palette selection and realization or the stretch mode,
// with its integer arguments in order (handles and pointers left out), as the call got them.
struct QuarnGdiCall
{
    const char* m_pszName; // "SetDIBitsToDevice", "StretchDIBits", "SelectPalette", ...
    HDC m_hDC;
    int m_nArgs;
    int m_args[10];
};
// Called at the start of each of those calls, so that a test can see which calls a drawing
// made and with what. Returns the previous hook; nullptr removes it.
typedef void (*QuarnGdiCallHook)(const QuarnGdiCall& call);
QuarnGdiCallHook QuarnSetGdiCallHook(QuarnGdiCallHook hook);
