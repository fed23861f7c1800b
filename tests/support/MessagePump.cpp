/*
 * Takes messages with PeekMessage and dispatches all of them except WM_QUIT, which is only noted.
 * Each call takes at most 100000 messages.
 */
#include "tests/support/MessagePump.h"

#include "platform/win32api.h"

bool PumpPendingMessages()
{
    bool bQuit = false;
    MSG msg = {};
    for (int i = 0; i < 100000 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
    {
        if (msg.message == WM_QUIT)
        {
            bQuit = true;
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return bQuit;
}
