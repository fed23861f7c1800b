// A window class that records every message it receives and lets a test answer some of them.
// Written against Win32 only.
#pragma once

#include "platform/win32api.h"

#include <functional>
#include <vector>

struct RecordedMessage
{
    HWND hWnd;
    UINT uMsg;
    WPARAM wParam;
    LPARAM lParam;
};

// The test's hook answers a message by returning true and setting the result; otherwise the
// default window procedure does.
using MessageHook = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;

class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static const char* ClassName() { return "QuarnTestRecorder"; }

    // Messages of one kind, in order.
    std::vector<RecordedMessage> Of(UINT uMsg) const;
    // The position of the first message of a kind in the log, or -1.
    int IndexOf(UINT uMsg) const;

    std::vector<RecordedMessage> m_messages;
    MessageHook m_hook;
};

// Creates a visible popup of the recorder's class with the given client size.
HWND CreateRecordedWindow(int nClientWidth, int nClientHeight,
                          DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU, DWORD dwExStyle = 0,
                          HWND hOwner = nullptr);
