// Acting from inside a modal loop that a test has started and that blocks it.
#pragma once

#include "platform/win32api.h"

#include <deque>
#include <functional>

// Steps run one per message, through a hidden window of its own: posted before a modal loop
// starts (or from inside the flash that precedes it), they run inside that loop. Each step is
// posted after whatever the step before it posted, so clicks and keys a step posts are handled
// first.
class ModalProbe
{
public:
    ModalProbe();
    ~ModalProbe();
    ModalProbe(const ModalProbe&) = delete;
    ModalProbe& operator=(const ModalProbe&) = delete;

    void Then(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    void Start();
    bool Done() const { return m_steps.empty(); }

    // The dialog that an owner's modal loop is running, or NULL.
    static HWND FindDialog(HWND hOwner);

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    std::deque<std::function<void()>> m_steps;
};
