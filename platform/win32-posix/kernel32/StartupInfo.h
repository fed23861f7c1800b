// The show command the starting program gave this process, for GetStartupInfoA and for the
// first window's ShowWindow.
#pragma once

namespace quarn::win32
{

// The show command this process was started with, or -1 when it was given none.
int GetStartupShowCommand();

} // namespace quarn::win32
