// The recording window class of the window tests.
#include "WindowTestSupport.h"

namespace
{

// The one recorder WndProc reports to. Constructing a second recorder replaces the first here, and
// destroying either one sets it back to null.
MessageRecorder* g_pRecorder = nullptr;

} // namespace

MessageRecorder::MessageRecorder()
{
    WNDCLASSA wc = {};
    wc.style = 0;
    wc.lpfnWndProc = &MessageRecorder::WndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = ClassName();
    // The class must be registered before CreateRecordedWindow can name it.
    RegisterClassA(&wc);
    g_pRecorder = this;
}

MessageRecorder::~MessageRecorder()
{
    // Cleared before the class is unregistered, so any message that arrives after this point goes
    // straight to DefWindowProcA and is not logged.
    g_pRecorder = nullptr;
    UnregisterClassA(ClassName(), GetModuleHandleA(nullptr));
}

LRESULT CALLBACK MessageRecorder::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (g_pRecorder)
    {
        // Every message is logged before the hook sees it, including the ones the hook answers.
        g_pRecorder->m_messages.push_back({hWnd, uMsg, wParam, lParam});
        // A hook that returns true without setting the result answers 0.
        LRESULT nResult = 0;
        if (g_pRecorder->m_hook && g_pRecorder->m_hook(hWnd, uMsg, wParam, lParam, &nResult))
            return nResult;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

std::vector<RecordedMessage> MessageRecorder::Of(UINT uMsg) const
{
    std::vector<RecordedMessage> found;
    for (const RecordedMessage& message : m_messages)
    {
        if (message.uMsg == uMsg)
            found.push_back(message);
    }
    return found;
}

int MessageRecorder::IndexOf(UINT uMsg) const
{
    for (size_t i = 0; i < m_messages.size(); ++i)
    {
        if (m_messages[i].uMsg == uMsg)
            return static_cast<int>(i);
    }
    return -1;
}

HWND CreateRecordedWindow(int nClientWidth, int nClientHeight, DWORD dwStyle, DWORD dwExStyle,
                          HWND hOwner)
{
    RECT rc = {0, 0, nClientWidth, nClientHeight};
    // Grows the client rectangle to the outer size for these styles, so the window's client area
    // comes out at exactly the requested width and height.
    AdjustWindowRectEx(&rc, dwStyle, FALSE, dwExStyle);
    HWND hWnd = CreateWindowExA(dwExStyle, MessageRecorder::ClassName(), "Fenêtre d'essai", dwStyle,
                                40, 50, rc.right - rc.left, rc.bottom - rc.top, hOwner, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    // A window is shown only when it was created; on failure null is returned.
    if (hWnd)
        ShowWindow(hWnd, SW_SHOW);
    return hWnd;
}
