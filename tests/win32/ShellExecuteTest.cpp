// The shell over POSIX: programs started from an argument vector in the right folder and waited
// for, documents, links and host names handed to the opener, the French error boxes and codes,
// and no child left as a zombie. Linux only: the programs are #! scripts and the opener is a
// recording xdg-open put first in PATH.
#include "ShellTestSupport.h"
#include "platform/win32-posix/testhooks/TestHooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>
#include <vector>

namespace
{

constexpr INT kShowMaximized = 3; // SW_SHOWMAXIMIZED
constexpr INT kShow = 5;          // SW_SHOW
// Handed as the owner to ShellExecuteExA and ShellExecuteA in the failure test, and expected back
// unchanged as the owner of the recorded box.
const HWND kOwner = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x5150));

// Records where it runs, its show command and its arguments beside itself, then ends with 7.
const char kRecordingProgram[] = R"(out="$0.out"
pwd -P > "$out"
printf '%s\n' "$QUARN_STARTUP_SHOW" "$#" >> "$out"
for argument in "$@"; do printf '%s\n' "$argument" >> "$out"; done
exit 7
)";

// Runs until a file named after it appears, then says it has ended.
const char kWaitingProgram[] = R"(while [ ! -e "$0.go" ]; do sleep 0.01; done
echo ended > "$0.ended"
)";

// One captured message box. The text and caption are copied into strings, so they stay readable
// after the caller's buffers are gone.
struct RecordedBox
{
    HWND hWnd;
    std::string strText;
    std::string strCaption;
    UINT uType;
};

// The boxes recorded since the last clear. It is global because the handler is a plain function
// pointer with no room for test state.
std::vector<RecordedBox> g_boxes;

// Stands in for the real box while a test runs: it records the call and answers IDOK at once, so
// failure paths need no one to click.
int RecordBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    g_boxes.push_back({hWnd, lpText, lpCaption, uType});
    return IDOK;
}

// Breaks text at each newline, which getline drops: "a\nb\n" gives {"a", "b"}, a last line without
// a newline still counts, and empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& strText)
{
    std::vector<std::string> lines;
    std::istringstream stream(strText);
    for (std::string strLine; std::getline(stream, strLine);)
        lines.push_back(strLine);
    return lines;
}

// Children of this process, running or ended and not reaped.
int CountChildren()
{
    int nChildren = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error))
    {
        const std::string strName = entry.path().filename().string();
        if (strName.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process that ends between the listing and the read gives no text, so no ')' is found
        // and it is skipped.
        const std::string strStat = ReadTextFile(entry.path().string() + "/stat").value_or("");
        // The stat line reads pid (name) state parent and so on. The name may hold spaces or ')',
        // so the fixed fields begin after the last ')', the state first and the parent's pid next.
        const std::string::size_type nParen = strStat.rfind(')');
        if (nParen == std::string::npos)
            continue;
        std::istringstream fields(strStat.substr(nParen + 1));
        char chState = 0;
        long nParent = 0;
        fields >> chState >> nParent;
        // A zombie keeps its parent's pid until it is reaped, so it counts just like a running
        // child.
        nChildren += nParent == getpid();
    }
    return nChildren;
}

// Polls every 5 ms for up to 20 seconds and returns false on time-out, so a child that is never
// reaped fails the test instead of hanging it.
bool WaitUntil(const std::function<bool()>& isDone)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!isDone())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Puts strFolder first so its recording xdg-open is found before any other; an unset PATH falls
// back to /usr/bin:/bin.
std::string PrependToPath(const std::string& strFolder)
{
    const char* pszPath = std::getenv("PATH");
    return strFolder + ":" + (pszPath ? pszPath : "/usr/bin:/bin");
}

class ShellExecuteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_boxes.clear();
        m_previousHandler = QuarnSetMessageBoxHandler(RecordBox);
        m_folder.MakeFolder("work");
        m_folder.MakeFolder("bin");
        WriteScript(m_folder, "bin/xdg-open",
                    "printf '%s\\n' \"$#:$1\" >> '" + OpenedLog() + "'\n");
        WriteScript(m_folder, "prog.sh", kRecordingProgram);
        WriteScript(m_folder, "waiter.sh", kWaitingProgram);
    }
    void TearDown() override { QuarnSetMessageBoxHandler(m_previousHandler); }

    std::string OpenedLog() const { return m_folder.Path() + "/opened.txt"; }
    std::string PosixPath(const std::string& strName) const
    {
        return m_folder.Path() + "/" + strName;
    }

    // The record keeps strFile by pointer: it must outlive the record.
    static SHELLEXECUTEINFOA MakeInfo(const std::string& strFile, ULONG fMask)
    {
        // Zeroed so the verb, parameters, folder and owner stay null unless a test sets them.
        SHELLEXECUTEINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = fMask;
        info.lpFile = strFile.c_str();
        // The recording program prints this back as "3", its second line of output.
        info.nShow = kShowMaximized;
        return info;
    }

    KernelTempFolder m_folder;
    // Declared after m_folder, so the folder exists when this initializer reads its path.
    ScopedEnvironment m_path{"PATH", PrependToPath(m_folder.Path() + "/bin").c_str()};
    QuarnMessageBoxHandler m_previousHandler = nullptr;
};

TEST_F(ShellExecuteTest, ProgramsStartWithTheirArgumentsInTheirFolderAndAreWaitedFor)
{
    // pwd -P prints the folder with links resolved, so the expected folders are made canonical as
    // well.
    const std::string strWork = std::filesystem::canonical(PosixPath("work")).string();
    const std::string strFolder = std::filesystem::canonical(m_folder.Path()).string();
    struct Case
    {
        std::string strFile;
        const char* pszDirectory;
        std::string strExpectedFolder;
    };
    const std::string strWorkWin32 = m_folder / "work";
    // An absolute file with no folder runs in the current folder, which is set to work below. A
    // bare name with lpDirectory is found in that folder and runs there. A backslashed relative
    // name is resolved against lpDirectory, so ..\prog.sh from work is the script one level up,
    // and it runs in work.
    const Case cases[] = {
        {m_folder / "prog.sh", nullptr, strWork},
        {"prog.sh", m_folder.Path().c_str(), strFolder},
        {"..\\prog.sh", strWorkWin32.c_str(), strWork},
    };

    char szPrevious[4096];
    ASSERT_GT(GetCurrentDirectoryA(sizeof(szPrevious), szPrevious), 0u);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strFile);
        // Removes the previous case's output, so a program that never started cannot pass on an
        // old file.
        std::remove(PosixPath("prog.sh.out").c_str());
        SHELLEXECUTEINFOA info = MakeInfo(c.strFile, SEE_MASK_NOCLOSEPROCESS);
        info.lpDirectory = c.pszDirectory;
        // This splits into six arguments. Double quotes keep two words together and a backslashed
        // quote stays a quote, while ;, $HOME and * reach the program with nothing expanding them.
        info.lpParameters = R"(one "two words" a;b $HOME "x\"y" *)";
        // The current folder is changed only around the call and restored before any ASSERT can
        // return early.
        ASSERT_TRUE(SetCurrentDirectoryA(strWorkWin32.c_str()));
        const BOOL bStarted = ShellExecuteExA(&info);
        SetCurrentDirectoryA(szPrevious);
        ASSERT_TRUE(bStarted) << GetLastError();
        EXPECT_GT(reinterpret_cast<UINT_PTR>(info.hInstApp), 32u);
        ASSERT_NE(nullptr, info.hProcess);

        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(info.hProcess, INFINITE));
        DWORD dwExitCode = 0;
        EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &dwExitCode));
        EXPECT_EQ(7u, dwExitCode);
        EXPECT_TRUE(CloseHandle(info.hProcess));
        // Once closed, the handle is refused and the last error is ERROR_INVALID_HANDLE.
        EXPECT_EQ(WAIT_FAILED, WaitForSingleObject(info.hProcess, 0)) << "a closed handle";
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());

        const std::vector<std::string> expected = {
            c.strExpectedFolder, "3", "6", "one", "two words", "a;b", "$HOME", "x\"y", "*"};
        EXPECT_EQ(expected, SplitLines(ReadTextFile(PosixPath("prog.sh.out")).value_or("")));
    }
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ShellExecuteTest, ARunningProgramIsSignalledOnlyOnceItEnds)
{
    const std::string strFile = m_folder / "waiter.sh";
    SHELLEXECUTEINFOA info = MakeInfo(strFile, SEE_MASK_NOCLOSEPROCESS);
    ASSERT_TRUE(ShellExecuteExA(&info));
    ASSERT_NE(nullptr, info.hProcess);

    // The script loops until waiter.sh.go exists, so the waits of 0 and 20 ms both time out and
    // the exit code reads STILL_ACTIVE.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(info.hProcess, 0));
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(info.hProcess, 20));
    DWORD dwExitCode = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &dwExitCode));
    EXPECT_EQ(static_cast<DWORD>(STILL_ACTIVE), dwExitCode);

    // The go file ends the loop. The script's last command, echo, succeeds, so it exits with 0.
    std::ofstream(PosixPath("waiter.sh.go")) << "go\n";
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(info.hProcess, INFINITE));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(info.hProcess, 0)) << "stays signalled";
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &dwExitCode));
    EXPECT_EQ(0u, dwExitCode);
    EXPECT_TRUE(CloseHandle(info.hProcess));
}

TEST_F(ShellExecuteTest, FailuresShowTheFrenchBoxThenSetTheError)
{
    // Written without chmod, so it lacks the execute bit although it is a valid script.
    std::ofstream(PosixPath("notexec.sh")) << "#!/bin/sh\nexit 0\n";
    // WriteScript makes the file executable. Rewriting it keeps that mode but replaces the body
    // with a #! line naming an interpreter that does not exist.
    WriteScript(m_folder, "nointerp.sh", "");
    std::ofstream(PosixPath("nointerp.sh")) << "#!/nonexistent/interpreter\n";
    struct Case
    {
        const char* pszName;
        std::string strFile;
        const char* pszVerb;
        DWORD dwError;
        UINT_PTR nResult;
        const char* pszTextStart;
    };
    const Case cases[] = {
        {"missing file", m_folder / "absent.exe", nullptr, ERROR_FILE_NOT_FOUND, SE_ERR_FNF,
         "Impossible de trouver"},
        {"missing folder", m_folder / "absent\\setup.exe", nullptr, ERROR_PATH_NOT_FOUND,
         SE_ERR_PNF, "Impossible de trouver"},
        {"program without execute permission", m_folder / "notexec.sh", nullptr,
         ERROR_ACCESS_DENIED, SE_ERR_ACCESSDENIED, "Impossible de lancer"},
        {"missing interpreter", m_folder / "nointerp.sh", nullptr, ERROR_BAD_FORMAT,
         ERROR_BAD_FORMAT, "Impossible de lancer"},
        {"verb other than open", m_folder / "prog.sh", "print", ERROR_NO_ASSOCIATION,
         SE_ERR_NOASSOC, "Aucun programme"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        g_boxes.clear();
        SHELLEXECUTEINFOA info = MakeInfo(c.strFile, SEE_MASK_NOCLOSEPROCESS);
        info.hwnd = kOwner;
        info.lpVerb = c.pszVerb;
        // Cleared first, so a code left over from the previous case cannot satisfy the check.
        SetLastError(0);
        EXPECT_FALSE(ShellExecuteExA(&info));
        EXPECT_EQ(c.dwError, GetLastError());
        EXPECT_EQ(c.nResult, reinterpret_cast<UINT_PTR>(info.hInstApp));
        EXPECT_EQ(nullptr, info.hProcess);
        // Each failure gives exactly one box. It is owned by info.hwnd, captioned with the file
        // exactly as given, and has an error icon and only an OK button.
        ASSERT_EQ(1u, g_boxes.size());
        EXPECT_EQ(kOwner, g_boxes[0].hWnd);
        EXPECT_EQ(c.strFile, g_boxes[0].strCaption);
        EXPECT_EQ(UINT(MB_OK | MB_ICONERROR), g_boxes[0].uType);
        EXPECT_EQ(0u, g_boxes[0].strText.find(c.pszTextStart)) << g_boxes[0].strText;
        // The file name sits between guillemets, with no-break spaces inside them.
        EXPECT_NE(std::string::npos, g_boxes[0].strText.find("«\u00A0" + c.strFile + "\u00A0»"))
            << g_boxes[0].strText;

        // With SEE_MASK_FLAG_NO_UI, and through ShellExecuteA, the same failure gives the same
        // codes but no further box. ShellExecuteA returns the code as its HINSTANCE.
        info.fMask |= SEE_MASK_FLAG_NO_UI;
        EXPECT_FALSE(ShellExecuteExA(&info));
        EXPECT_EQ(c.dwError, GetLastError());
        EXPECT_EQ(reinterpret_cast<HINSTANCE>(c.nResult),
                  ShellExecuteA(kOwner, c.pszVerb, c.strFile.c_str(), nullptr, nullptr, kShow));
        EXPECT_EQ(1u, g_boxes.size()) << "no box without user interface";
    }
}

TEST_F(ShellExecuteTest, DocumentsFoldersLinksAndHostNamesGoToTheOpener)
{
    std::ofstream(PosixPath("notes.txt")) << "notes\n";
    WriteScript(m_folder, "catalogue.pdf", "");
    // The file stays executable from WriteScript, but its body is a PDF header with no #! line, so
    // it goes to the opener like any document.
    std::ofstream(PosixPath("catalogue.pdf")) << "%PDF-1.4\n"; // executable, yet no program
    struct Case
    {
        std::string strFile;
        std::string strOpened;
    };
    const Case cases[] = {
        {m_folder / "notes.txt", PosixPath("notes.txt")},
        {m_folder / "catalogue.pdf", PosixPath("catalogue.pdf")},
        {m_folder / "work", PosixPath("work")},
        {"www.example.fr", "http://www.example.fr"},
        {"WWW.example.fr/catalogue?page=2", "http://WWW.example.fr/catalogue?page=2"},
        {"mailto:info@example.fr?Subject=Information",
         "mailto:info@example.fr?Subject=Information"},
        {"https://example.fr/page", "https://example.fr/page"},
    };
    size_t nOpened = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strFile);
        SHELLEXECUTEINFOA info = MakeInfo(c.strFile, SEE_MASK_NOCLOSEPROCESS);
        // Parameters never reach the opener: each recorded line must start with 1:, meaning one
        // argument.
        info.lpParameters = "ignored";
        ASSERT_TRUE(ShellExecuteExA(&info)) << GetLastError();
        EXPECT_GT(reinterpret_cast<UINT_PTR>(info.hInstApp), 32u);
        EXPECT_EQ(nullptr, info.hProcess) << "the opener's process is not the document's";
        // The log only grows, so the expected line count rises by one per case, and the newest
        // call is the last line.
        const std::vector<std::string> lines = SplitLines(WaitForLines(OpenedLog(), ++nOpened));
        ASSERT_EQ(nOpened, lines.size());
        EXPECT_EQ("1:" + c.strOpened, lines.back());
    }
    EXPECT_GT(reinterpret_cast<UINT_PTR>(
                  ShellExecuteA(nullptr, "open", "www.example.fr", nullptr, nullptr, kShow)),
              32u);
    EXPECT_EQ(nOpened + 1, SplitLines(WaitForLines(OpenedLog(), nOpened + 1)).size());
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ShellExecuteTest, WithoutAnOpenerNoProgramIsAssociated)
{
    std::ofstream(PosixPath("notes.txt")) << "notes\n";
    m_folder.MakeFolder("empty");
    // PATH now names only an empty folder, so no xdg-open can be found.
    ScopedEnvironment path("PATH", PosixPath("empty").c_str());
    const std::string strFile = m_folder / "notes.txt";
    SHELLEXECUTEINFOA info = MakeInfo(strFile, 0);
    EXPECT_FALSE(ShellExecuteExA(&info));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_ASSOCIATION), GetLastError());
    EXPECT_EQ(static_cast<UINT_PTR>(SE_ERR_NOASSOC), reinterpret_cast<UINT_PTR>(info.hInstApp));
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ(0u, g_boxes[0].strText.find("Aucun programme")) << g_boxes[0].strText;
}

TEST_F(ShellExecuteTest, NoChildIsLeftAsAZombie)
{
    // A program whose handle is not asked for, one whose handle is closed while it runs, and
    // the opener: none is waited for by the caller.
    const std::string strQuick = m_folder / "prog.sh";
    SHELLEXECUTEINFOA quick = MakeInfo(strQuick, 0);
    ASSERT_TRUE(ShellExecuteExA(&quick));
    EXPECT_EQ(nullptr, quick.hProcess);

    const std::string strRunning = m_folder / "waiter.sh";
    SHELLEXECUTEINFOA running = MakeInfo(strRunning, SEE_MASK_NOCLOSEPROCESS);
    ASSERT_TRUE(ShellExecuteExA(&running));
    EXPECT_TRUE(CloseHandle(running.hProcess));

    const std::string strHost = "www.example.fr";
    SHELLEXECUTEINFOA opened = MakeInfo(strHost, 0);
    ASSERT_TRUE(ShellExecuteExA(&opened));

    std::ofstream(PosixPath("waiter.sh.go")) << "go\n";
    EXPECT_EQ("ended\n", WaitForLines(PosixPath("waiter.sh.ended")))
        << "closing the handle does not end the process";
    // Run without parameters, prog.sh writes three lines: the folder, the show command and a count
    // of 0.
    EXPECT_EQ(3u, SplitLines(WaitForLines(PosixPath("prog.sh.out"), 3)).size());
    EXPECT_EQ("1:http://www.example.fr\n", WaitForLines(OpenedLog()));
    // Once ended, each is reaped: a zombie would stay a child of this process for good.
    EXPECT_TRUE(WaitUntil([] { return CountChildren() == 0; }))
        << CountChildren() << " children left";
}

} // namespace
