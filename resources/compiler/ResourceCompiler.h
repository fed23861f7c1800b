// The build step: a resource script in, the registration source out.
#pragma once

#include <string>

namespace quarn::rc
{

// The source for the script at strScriptPath. Throws ScriptError naming the script, and the
// line when the fault is in its text.
std::string CompileResourceScript(const std::string& strScriptPath);

// The command line: quarnrc SCRIPT OUTPUT. Writes OUTPUT only when the script compiles, and
// returns the process's exit status; messages go to stderr.
int RunResourceCompiler(int argc, const char* const* argv);

} // namespace quarn::rc
