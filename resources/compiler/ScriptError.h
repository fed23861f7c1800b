// The one failure of the resource compiler: a message that names the script and, when the fault
// is in its text, the line, as compilers write them so that editors can jump there.
#pragma once

#include <stdexcept>
#include <string>

namespace quarn::rc
{

class ScriptError : public std::runtime_error
{
public:
    // A fault at a line of the script; the parser adds the script's name.
    ScriptError(int nLine, const std::string& strMessage)
        : std::runtime_error(strMessage), m_nLine(nLine), m_strMessage(strMessage)
    {
    }
    // A fault of the script as a whole (nLine 0), or one already located.
    ScriptError(const std::string& strFile, int nLine, const std::string& strMessage)
        : std::runtime_error(strFile + ":" + (nLine > 0 ? std::to_string(nLine) + ":" : "") +
                             " error: " + strMessage),
          m_nLine(nLine), m_strMessage(strMessage)
    {
    }

    int Line() const { return m_nLine; }
    const std::string& Message() const { return m_strMessage; }

private:
    int m_nLine;
    std::string m_strMessage;
};

} // namespace quarn::rc
