// The bound on what a private profile read takes in.
#pragma once

#include <cstddef>

namespace quarn::win32
{

// The largest profile read, in bytes; a larger file reads as missing. A list file holds a few
// lines, and the whole file is read on every call.
constexpr size_t kMaxPrivateProfileBytes = 1024 * 1024;

} // namespace quarn::win32
