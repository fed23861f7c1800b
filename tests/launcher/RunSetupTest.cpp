// The Install action with real small programs: how the list file is read, where the program
// runs from, the waiting, and the two French messages.

#include "launcher/RunSetup.h"
#include "tests/launcher/LauncherTestSupport.h"

namespace
{

// Changes the current folder for the object's life.
class ScopedCurrentFolder
{
public:
    explicit ScopedCurrentFolder(const std::string& path)
        : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~ScopedCurrentFolder() { std::filesystem::current_path(m_previous); }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

class RunSetupTest : public LauncherTest
{
protected:
    void SetUp() override
    {
        // Each program says which it is, where it runs, with what arguments and show command;
        // "fin" once it has slept, so that a record holding it shows the launcher waited.
        for (const char* pszProgram : {"install.sh", "setup/install.sh"})
            m_folder.WriteScript(pszProgram, std::string("echo \"") + pszProgram +
                                                 "|$(pwd)|$*|$QUARN_STARTUP_SHOW\" >> '" +
                                                 m_folder.Path("runs.log") +
                                                 "'\nsleep 0.2\necho fin >> '" +
                                                 m_folder.Path("runs.log") + "'\n");
        std::filesystem::create_directories(m_folder.Path("elsewhere"));
        ASSERT_NE(OpenLauncher(), nullptr);
    }

    std::string Run(const std::string& program) const
    {
        return program + "|" + m_folder.Path("elsewhere") + "||3\nfin\n";
    }
};

} // namespace

TEST_F(RunSetupTest, ListFileNamesTheProgram)
{
    const char kBadList[] = "Mauvais param dans quarnsetup.lst";
    const char kNoLaunch[] = "Erreur de lancement";
    const struct
    {
        const char* name;
        const char* list; // nullptr: no list file
        const char* ran;  // the program that ran, or nullptr
        const char* message;
    } cases[] = {
        {"as written", "[Param]\nNomSetup=install.sh\n", "install.sh", nullptr},
        {"lower case", "[param]\nnomsetup=install.sh\n", "install.sh", nullptr},
        {"upper case, CRLF", "[PARAM]\r\nNOMSETUP=install.sh\r\n", "install.sh", nullptr},
        {"blanks around", "[Param]\nNomSetup =  \tinstall.sh  \n", "install.sh", nullptr},
        {"among others", "[Autre]\nNomSetup=x\n[Param]\nLangue=fr\nNomSetup=install.sh\n",
         "install.sh", nullptr},
        {"sub-folder", "[Param]\nNomSetup=setup\\install.sh\n", "setup/install.sh", nullptr},
        {"empty value", "[Param]\nNomSetup=\n", nullptr, kBadList},
        {"blank value", "[Param]\nNomSetup=   \n", nullptr, kBadList},
        {"other section", "[Parametres]\nNomSetup=install.sh\n", nullptr, kBadList},
        {"other key", "[Param]\nSetup=install.sh\n", nullptr, kBadList},
        {"no list file", nullptr, nullptr, kBadList},
        {"missing program", "[Param]\nNomSetup=absent.sh\n", nullptr, kNoLaunch},
    };
    ScopedCurrentFolder elsewhere(m_folder.Path("elsewhere"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_folder.Remove("quarnsetup.lst");
        if (c.list != nullptr)
            m_folder.WriteFile("quarnsetup.lst", c.list);
        m_folder.Remove("runs.log");
        m_boxes.boxes.clear();

        const BOOL bResult = RunSetup();

        EXPECT_EQ(bResult, c.ran != nullptr ? TRUE : FALSE);
        EXPECT_EQ(m_folder.ReadText("runs.log"), c.ran != nullptr ? Run(c.ran) : "");
        if (c.message == nullptr)
        {
            EXPECT_TRUE(m_boxes.boxes.empty());
            continue;
        }
        // A program that cannot be started is first reported by the shell itself.
        ASSERT_EQ(m_boxes.boxes.size(), c.message == kNoLaunch ? 2u : 1u);
        const RecordedBox& box = m_boxes.boxes.back();
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.caption, AfxGetAppName());
        EXPECT_STREQ(AfxGetAppName(), "launcher_tests");
        EXPECT_EQ(box.style, UINT(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_EQ(box.owner, MainHwnd());
        if (c.message == kNoLaunch)
        {
            EXPECT_NE(m_boxes.boxes[0].text, kNoLaunch);
        }
    }
}

// An absolute path is still put behind the program folder, so even an existing program there
// is not found.
TEST_F(RunSetupTest, AbsolutePathCannotBeStarted)
{
    m_folder.WriteFile("quarnsetup.lst", "[Param]\nNomSetup=" + m_folder.Path("install.sh") + "\n");
    EXPECT_FALSE(RunSetup());
    EXPECT_FALSE(m_folder.Exists("runs.log"));
    ASSERT_EQ(m_boxes.boxes.size(), 2u);
    EXPECT_NE(m_boxes.boxes[0].text, "Erreur de lancement");
    EXPECT_EQ(m_boxes.boxes[1].text, "Erreur de lancement");
    EXPECT_EQ(m_boxes.boxes[1].owner, MainHwnd());
}

// Each click reads the list anew and starts the program again once the last run has ended.
TEST_F(RunSetupTest, EachClickOnInstallStartsTheProgramAgain)
{
    ScopedCurrentFolder elsewhere(m_folder.Path("elsewhere"));
    m_folder.WriteFile("quarnsetup.lst", "[Param]\nNomSetup=install.sh\n");
    Click(MainHwnd(), 400, 450);
    EXPECT_EQ(m_folder.ReadText("runs.log"), Run("install.sh"));

    m_folder.WriteFile("quarnsetup.lst", "[Param]\nNomSetup=setup\\install.sh\n");
    Click(MainHwnd(), 400, 450);
    EXPECT_EQ(m_folder.ReadText("runs.log"), Run("install.sh") + Run("setup/install.sh"));
    EXPECT_TRUE(m_boxes.boxes.empty());
}
