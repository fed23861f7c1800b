// The command-line splitter.
#include "platform/win32-posix/kernel32/CommandLine.h"

namespace quarn::win32
{

// Scans the line once from left to right and builds one argument per run of non-blank text. An
// empty or all-blank line gives an empty vector, while "" gives one empty argument.
std::vector<std::string> SplitCommandLine(std::string_view commandLine)
{
    std::vector<std::string> arguments;
    size_t i = 0;
    const size_t nLength = commandLine.size();
    for (;;)
    {
        while (i < nLength && (commandLine[i] == ' ' || commandLine[i] == '\t'))
            ++i;
        if (i == nLength)
            return arguments;

        std::string strArgument;
        bool bQuoted = false;
        // While bQuoted is set, blanks belong to the argument. The loop stops at a blank only
        // outside quotes or at the end, so an unclosed quote takes the rest of the line.
        while (i < nLength && (bQuoted || (commandLine[i] != ' ' && commandLine[i] != '\t')))
        {
            const char ch = commandLine[i];
            if (ch == '\\')
            {
                // The whole run of backslashes is counted first, because its meaning depends on
                // the character that follows it.
                size_t nBackslashes = 0;
                while (i < nLength && commandLine[i] == '\\')
                {
                    ++nBackslashes;
                    ++i;
                }
                if (i < nLength && commandLine[i] == '"')
                {
                    // Before a quote, each pair of backslashes gives one backslash. Three then
                    // give one backslash and a literal quote, while four give two backslashes and
                    // leave the quote to toggle quoting.
                    strArgument.append(nBackslashes / 2, '\\');
                    if (nBackslashes % 2 == 1)
                    {
                        strArgument += '"';
                        ++i;
                    }
                }
                else
                {
                    strArgument.append(nBackslashes, '\\');
                }
            }
            else if (ch == '"')
            {
                // Inside quotes, a doubled quote is a literal quote and quoting stays on, so
                // "a""b" gives a"b.
                if (bQuoted && i + 1 < nLength && commandLine[i + 1] == '"')
                {
                    strArgument += '"';
                    i += 2;
                }
                else
                {
                    // A lone quote only toggles quoting and is itself dropped, so a"b c"d gives
                    // the single argument ab cd.
                    bQuoted = !bQuoted;
                    ++i;
                }
            }
            else
            {
                strArgument += ch;
                ++i;
            }
        }
        // The argument is pushed even when it is empty, so a pair of quotes alone still gives one
        // argument.
        arguments.push_back(std::move(strArgument));
    }
}

} // namespace quarn::win32
