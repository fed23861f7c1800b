// Modal dialog boxes from the registered dialog templates (Resources.h), with a default dialog
// procedure; dialogs have no controls. Dialog units use MS Sans Serif 8 pt at 96 dpi.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"
#include "platform/win32-posix/include/MessageQueue.h"
#include "platform/win32-posix/include/Window.h"

typedef INT_PTR(CALLBACK* DLGPROC)(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Dialog styles.
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_3DLOOK 0x04L
#define DS_FIXEDSYS 0x08L
#define DS_NOFAILCREATE 0x10L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L

// The dialog's window data.
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC (DWLP_MSGRESULT + sizeof(LRESULT))
#define DWLP_USER (DWLP_DLGPROC + sizeof(DLGPROC))
#define DLGWINDOWEXTRA (sizeof(void*) == 8 ? 48 : 30)

#define WC_DIALOG (MAKEINTATOM(0x8002))

INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam);
BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult);
BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg);
LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect);
LONG WINAPI GetDialogBaseUnits();

#define DialogBoxA(hInstance, lpTemplate, hWndParent, lpDialogFunc)                                \
    DialogBoxParamA(hInstance, lpTemplate, hWndParent, lpDialogFunc, 0L)
#define DialogBoxParam DialogBoxParamA
#define DialogBox DialogBoxA
#define IsDialogMessage IsDialogMessageA
#define DefDlgProc DefDlgProcA
