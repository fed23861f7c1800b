// The framework's one window procedure, which hands each message to the CWnd of its window, and
// the per-thread records it keeps: the message being handled and the window being created.
#pragma once

#include "../win32api.h"

class CWnd;

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// The message AfxWndProc is handling on this thread (the innermost one when sends nest); a
// zeroed message outside any.
const MSG* AfxGetCurrentMessage();

// CWnd::CreateEx names the object being created; the first message AfxWndProc gets for a window
// it does not know attaches that window to it, so that WM_NCCREATE and WM_CREATE reach the
// object's message map. AfxUnhookWindowCreate ends the record and tells whether it was still
// waiting (no message reached AfxWndProc: the class has another window procedure).
void AfxHookWindowCreate(CWnd* pWnd);
BOOL AfxUnhookWindowCreate();
