// Windows' rules for splitting a command line into arguments, so that parameters given to the
// shell reach a program as they would on Windows, without a shell interpreter in between.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarn::win32
{

// Blanks (spaces, tabs) separate arguments outside double quotes. Backslashes are literal
// unless they precede a double quote: 2n of them then give n and the quote opens or closes
// quoting, 2n+1 give n and a literal quote. Inside quotes, "" is a literal quote (the C
// run-time's rule since 2008). Nothing else is special: ';', '$', '*' and '|' pass as they are.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

} // namespace quarn::win32
