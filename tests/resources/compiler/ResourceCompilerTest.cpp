// The program as the build runs it: exit status, the message on stderr and the output file.
#include "ScriptFolder.h"

#include "resources/compiler/ResourceCompiler.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

// The test's own environment, passed unchanged to posix_spawn so the program runs with the same
// variables.
extern char** environ;

namespace
{

// nStatus is the program's exit code, or -1 when it could not be started or did not exit normally;
// strErrors is all it wrote on stderr.
struct ProgramRun
{
    int nStatus;
    std::string strErrors;
};

// Runs the program with its stderr in a file of the folder.
ProgramRun RunProgram(const ScriptFolder& folder, const std::vector<std::string>& args)
{
    const std::string strErrors = folder.Path("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 2 is redirected in the child only; O_TRUNC matters because every case reuses the
    // same file, and a shorter message would otherwise keep the tail of the previous run.
    posix_spawn_file_actions_addopen(&actions, 2, strErrors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // argv[0] is the program's own path; the const_casts only fit posix_spawn's char* signature,
    // and the strings stay alive because args is held by reference for the whole call.
    std::vector<char*> argv{const_cast<char*>(QUARNRC_PATH)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn reports failure through its return value, and then there is no child to wait
    // for, so the run ends at once with -1.
    const int nSpawned = posix_spawn(&pid, QUARNRC_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (nSpawned != 0)
        return {-1, "cannot start " QUARNRC_PATH};
    int nWait = 0;
    // Waiting for the child first ensures the stderr file is complete before it is read back.
    waitpid(pid, &nWait, 0);
    std::ostringstream errors;
    errors << std::ifstream(strErrors).rdbuf();
    // A child killed by a signal gives -1, which no case expects, so it fails the status check.
    return {WIFEXITED(nWait) ? WEXITSTATUS(nWait) : -1, errors.str()};
}

std::string ReadFile(const std::string& strPath)
{
    std::ostringstream text;
    // Binary mode so the generated source is compared byte for byte, line endings included.
    text << std::ifstream(strPath, std::ios::binary).rdbuf();
    return text.str();
}

TEST(ResourceCompilerTest, WritesTheSourceOfAGoodScript)
{
    ScriptFolder folder;
    folder.WriteFile("window.ico", TinyIcon());
    const std::string strScript =
        folder.WriteFile("good.rc", "1 DIALOG 0, 0, 10, 10\nBEGIN\nEND\n2 ICON \"window.ico\"\n");
    const std::string strOutput = folder.Path("good_rc.cpp");

    const ProgramRun run = RunProgram(folder, {strScript, strOutput});
    EXPECT_EQ(0, run.nStatus) << run.strErrors;
    EXPECT_EQ("", run.strErrors);
    // The file must equal what the library function returns for the same script, so the program
    // adds nothing of its own.
    EXPECT_EQ(quarn::rc::CompileResourceScript(strScript), ReadFile(strOutput));
}

// Each failure: a non-zero status, a message that starts with the script and the line, and no
// output file for the build to take as up to date.
TEST(ResourceCompilerTest, FailuresNameTheScriptAndWriteNothing)
{
    ScriptFolder folder;
    const std::string strBad = folder.WriteFile("bad.rc", "1 DIALOG 0, 0, 10, 10\nSTYLE WS_NONE\n");
    const std::string strOutput = folder.Path("out.cpp");
    struct Case
    {
        const char* pszName;
        std::vector<std::string> args;
        int nStatus;
        std::string strMessage;
    };
    // The folder case checks only the end of the message, because its start is the folder's path;
    // the usage case expects status 2, apart from the 1 of every script fault.
    const Case cases[] = {
        {"bad script",
         {strBad, strOutput},
         1,
         strBad + ":2: error: unknown style name 'WS_NONE' in the STYLE of dialog 1\n"},
        {"missing script",
         {folder.Path("absent.rc"), strOutput},
         1,
         folder.Path("absent.rc") + ": error: '" + folder.Path("absent.rc") + "' not found\n"},
        {"script is a folder", {folder.Path(), strOutput}, 1, "is not a regular file\n"},
        {"usage", {strBad}, 2, "usage: quarnrc SCRIPT.rc OUTPUT.cpp\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        const ProgramRun run = RunProgram(folder, c.args);
        EXPECT_EQ(c.nStatus, run.nStatus);
        // find rather than equality, so the message may carry a prefix such as the script's path.
        EXPECT_NE(std::string::npos, run.strErrors.find(c.strMessage)) << run.strErrors;
        // All cases share one output path, so it must still be absent after every run, not just
        // the first.
        EXPECT_FALSE(std::filesystem::exists(strOutput));
    }
}

} // namespace
