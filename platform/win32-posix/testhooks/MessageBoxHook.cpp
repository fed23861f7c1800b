// The hook that answers every message box, for tests and for tools without a user.
#include "platform/win32-posix/testhooks/MessageBoxHook.h"

#include <atomic>

namespace
{
std::atomic<QuarnMessageBoxHandler> g_handler{nullptr};
} // namespace

QuarnMessageBoxHandler QuarnSetMessageBoxHandler(QuarnMessageBoxHandler handler)
{
    return g_handler.exchange(handler);
}

namespace quarn::win32
{

QuarnMessageBoxHandler GetMessageBoxHandler()
{
    return g_handler.load();
}

} // namespace quarn::win32
