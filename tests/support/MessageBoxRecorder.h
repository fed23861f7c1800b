// Message boxes recorded instead of shown, through our subset's hook (Linux build only).
#pragma once

#include "platform/win32api.h"
#include "platform/win32-posix/testhooks/TestHooks.h"

#include <functional>
#include <string>
#include <vector>

// One message box as the program asked for it.
struct RecordedBox
{
    HWND owner;
    std::string caption;
    std::string text;
    UINT style;
};

// Records every box and answers it, for the object's life. onBox, when set, runs while the box
// would be up.
class MessageBoxRecorder
{
public:
    explicit MessageBoxRecorder(int nAnswer = IDOK);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // The boxes' texts, in order.
    std::vector<std::string> Texts() const;

    std::vector<RecordedBox> boxes;
    std::function<void(const RecordedBox&)> onBox;
    int answer;

private:
    static int Record(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

    MessageBoxRecorder* m_pOuter;
    QuarnMessageBoxHandler m_previous;
};
