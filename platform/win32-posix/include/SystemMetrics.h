// The metrics of the window frame and of the screen, system colours, and the window rectangle
// that a client rectangle needs. The frame metrics are the classic look's at 96 dpi.
#pragma once

#include "platform/win32-posix/include/Win32Types.h"

// Indices for GetSystemMetrics, with Win32's values. Each index selects one number; for example
// SM_CYCAPTION selects the caption's height in pixels.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CXFRAME 32
#define SM_CYFRAME 33
// The FIXED and SIZE names are aliases of the older DLGFRAME and FRAME indices, so both spellings
// ask for the same metric.
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME
#define SM_CXSIZEFRAME SM_CXFRAME
#define SM_CYSIZEFRAME SM_CYFRAME
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CYSMCAPTION 51

// SystemParametersInfoA's action for the work area: pvParam points to a RECT that receives it.
#define SPI_GETWORKAREA 0x0030

// Indices for GetSysColor; COLOR_3DFACE and COLOR_DESKTOP are aliases. The result is a COLORREF,
// and its parts are read with GetRValue, GetGValue and GetBValue.
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_DESKTOP COLOR_BACKGROUND

int WINAPI GetSystemMetrics(int nIndex);
BOOL WINAPI SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);
// Grows the client rectangle in place into the window rectangle that the styles and an optional
// menu need, so left and top decrease and right and bottom increase by the frame and caption
// sizes.
BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
DWORD WINAPI GetSysColor(int nIndex);
BOOL WINAPI MessageBeep(UINT uType);

#define SystemParametersInfo SystemParametersInfoA
