// Parameters split by Windows' command-line rules, which reach a started program in place of a
// shell's. Our own helper, so Linux only.
#include "platform/win32-posix/kernel32/CommandLine.h"

#include <gtest/gtest.h>

namespace
{

TEST(CommandLineTest, SplitsAsWindowsProgramsDo)
{
    struct Case
    {
        const char* pszLine;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"", {}},
        {" \t ", {}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {"\"two words\" x", {"two words", "x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"\"unterminated arg", {"unterminated arg"}},
        {"\\\\server\\share\\", {"\\\\server\\share\\"}},
        {"a\\\"b", {"a\"b"}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"\"a\"\"b\" c", {"a\"b", "c"}},
        {"; $HOME | * `id` 'q'", {";", "$HOME", "|", "*", "`id`", "'q'"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszLine);
        EXPECT_EQ(c.arguments, quarn::win32::SplitCommandLine(c.pszLine));
    }
}

} // namespace
