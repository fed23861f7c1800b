// The thread's message queue: posting, sending, retrieving and dispatching messages, the quit
// message and window timers. One user-interface thread; the host's events feed the queue.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"
#include "platform/win32-posix/include/WindowMessages.h"

// GetMessageA and PeekMessageA fill this structure, and TranslateMessage and DispatchMessageA read
// it. hwnd chooses the window procedure that receives message, wParam and lParam.
typedef struct tagMSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *PMSG, *LPMSG;

// SetTimer takes this procedure in place of a posted WM_TIMER. It gets the timer's id as idEvent.
typedef void(CALLBACK* TIMERPROC)(HWND hwnd, UINT uMsg, UINT_PTR idEvent, DWORD dwTime);

// PeekMessageA's wRemoveMsg: PM_NOREMOVE leaves the message in the queue, PM_REMOVE takes it off
// as GetMessageA does, and PM_NOYIELD is a bit added to either.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// The range Win32 allows for SetTimer's uElapse, in milliseconds: 10 up to 0x7FFFFFFF.
#define USER_TIMER_MINIMUM 0x0000000A
#define USER_TIMER_MAXIMUM 0x7FFFFFFF

// On Win32, GetMessageA returns FALSE when it retrieves the quit message posted by
// PostQuitMessage, so a loop written as while (GetMessage(...)) stops there.
BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg);
BOOL WINAPI TranslateMessage(const MSG* lpMsg);
LRESULT WINAPI DispatchMessageA(const MSG* lpMsg);
BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int nExitCode);
LONG WINAPI GetMessageTime();

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent);

#define GetMessage GetMessageA
#define PeekMessage PeekMessageA
#define DispatchMessage DispatchMessageA
#define PostMessage PostMessageA
#define SendMessage SendMessageA
