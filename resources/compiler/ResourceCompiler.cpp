// Reading the script, compiling it and writing the source, with the failures as messages.
#include "resources/compiler/ResourceCompiler.h"

#include "resources/compiler/InputFile.h"
#include "resources/compiler/RegistrationEmitter.h"
#include "resources/compiler/ScriptError.h"
#include "resources/compiler/ScriptParser.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace quarn::rc
{

std::string CompileResourceScript(const std::string& strScriptPath)
{
    const std::filesystem::path path(strScriptPath);
    try
    {
        const std::string text = ReadInputFile(strScriptPath, kMaxScriptSize);
        std::string strFolder = path.parent_path().string();
        // A bare file name has an empty parent path, so the parser is given the current folder
        // instead.
        if (strFolder.empty())
            strFolder = ".";
        // Only the file name goes into the source's first line, so the output does not depend on
        // how the script's path was written.
        return EmitRegistrationSource(ParseScript(text, strFolder), path.filename().string());
    }
    catch (const ScriptError& error)
    {
        // Adds the script's path; a line of 0, as from ReadInputFile, gives "path: error: message"
        // with no line number.
        throw ScriptError(strScriptPath, error.Line(), error.Message());
    }
}

int RunResourceCompiler(int argc, const char* const* argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: quarnrc SCRIPT.rc OUTPUT.cpp\n");
        return 2;
    }
    std::string source;
    try
    {
        source = CompileResourceScript(argv[1]);
    }
    catch (const ScriptError& error)
    {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    output << source;
    // Closing flushes, so the test below also catches a write that failed at the flush.
    output.close();
    if (!output)
    {
        std::fprintf(stderr, "%s: error: cannot write the source\n", argv[2]);
        // A half-written source must not pass for an up-to-date one.
        std::error_code error;
        // The error_code form ignores a failed removal instead of throwing.
        std::filesystem::remove(argv[2], error);
        return 1;
    }
    return 0;
}

} // namespace quarn::rc
