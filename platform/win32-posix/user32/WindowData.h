// What a window holds for its program: text, window data, id and relations.
#pragma once

#include "platform/win32-posix/user32/WindowObject.h"

#include <cstddef>

namespace quarn::win32
{

// Reads or replaces (pNew not NULL) one item of window data of nSize bytes; returns false for
// an unknown index.
bool ExchangeWindowData(const WindowPtr& pWindow, int nIndex, size_t nSize, const LONG_PTR* pNew,
                        LONG_PTR* pOld);

} // namespace quarn::win32
