/*
 * Runs queued steps one at a time from a hidden 1x1 popup's procedure. Start posts a private
 * message; each time it arrives, the front step runs and the message is posted again while steps
 * remain. Steps therefore run inside whatever loop dispatches the window's messages, a modal loop
 * included.
 */
#include "tests/support/ModalProbe.h"

namespace
{
constexpr UINT kStepMessage = WM_APP + 7;
}

ModalProbe::ModalProbe()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "QuarnTestModalProbe";
    ::RegisterClassA(&wc);
    m_hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               wc.hInstance, nullptr);
    ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ModalProbe::~ModalProbe()
{
    ::DestroyWindow(m_hWnd);
}

void ModalProbe::Start()
{
    ::PostMessageA(m_hWnd, kStepMessage, 0, 0);
}

HWND ModalProbe::FindDialog(HWND hOwner)
{
    return ::GetWindow(hOwner, GW_ENABLEDPOPUP);
}

LRESULT CALLBACK ModalProbe::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    auto* pProbe = reinterpret_cast<ModalProbe*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (uMsg != kStepMessage || pProbe == nullptr)
        return ::DefWindowProcA(hWnd, uMsg, wParam, lParam);
    if (!pProbe->m_steps.empty())
    {
        // Taken off the queue before it runs, so a step that adds steps through Then extends the
        // same queue safely.
        std::function<void()> step = std::move(pProbe->m_steps.front());
        pProbe->m_steps.pop_front();
        step();
        if (!pProbe->m_steps.empty())
            pProbe->Start();
    }
    return 0;
}
