// HtmlHelpA through the system folder's component, with the system folder set by
// QUARN_SYSTEM_DIR to a temporary one. Linux only: the component here is a recording script.
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

namespace
{

// Each test gets a fresh temporary folder with an empty system subfolder, which QUARN_SYSTEM_DIR
// names for the test's life.
class HtmlHelpTest : public ::testing::Test
{
protected:
    void SetUp() override { m_folder.MakeFolder("system"); }

    std::string SystemFolder() const { return m_folder.Path() + "/system"; }
    std::string ComponentLog() const { return m_folder.Path() + "/component.txt"; }
    void InstallComponent(const std::string& strName) const
    {
        // The script appends its argument count, then each argument, one per line, to the log, so
        // a one-argument start adds two lines.
        WriteScript(m_folder, strName,
                    "printf '%s\\n' \"$#\" \"$@\" >> '" + ComponentLog() + "'\n");
    }

    KernelTempFolder m_folder;
    // Members are built in declaration order, so m_folder exists before SystemFolder() reads its
    // path here.
    ScopedEnvironment m_systemDir{"QUARN_SYSTEM_DIR", SystemFolder().c_str()};
};

TEST_F(HtmlHelpTest, TheSystemFolderIsTheEnvironmentsOne)
{
    char szSystem[4096] = {};
    EXPECT_EQ(SystemFolder().size(), GetSystemDirectoryA(szSystem, sizeof(szSystem)));
    EXPECT_EQ(SystemFolder(), szSystem);
}

TEST_F(HtmlHelpTest, WithoutTheComponentInTheSystemFolderNothingOpens)
{
    // A copy beside the help file does not count.
    InstallComponent("hhctrl.ocx");
    const std::string strFile = m_folder / "catalogue.chm";
    EXPECT_EQ(nullptr, HtmlHelpA(nullptr, strFile.c_str(), HH_DISPLAY_TOPIC, 0));
    // The copy beside the help file never ran, so no log exists.
    EXPECT_FALSE(ReadTextFile(ComponentLog()));
}

TEST_F(HtmlHelpTest, TheComponentIsStartedOnTheHelpFile)
{
    InstallComponent("system/hhctrl.ocx");
    const std::string strFile = m_folder / "catalogue.chm";
    const std::string strPosixFile = m_folder.Path() + "/catalogue.chm";
    EXPECT_NE(nullptr, HtmlHelpA(nullptr, strFile.c_str(), HH_DISPLAY_TOPIC, 0));
    EXPECT_EQ("1\n" + strPosixFile + "\n", WaitForLines(ComponentLog(), 2));

    // A page named after "::", and a name relative to the current directory.
    char szPrevious[4096];
    ASSERT_GT(GetCurrentDirectoryA(sizeof(szPrevious), szPrevious), 0u);
    // The previous directory is restored at once, so only this call resolves the relative name
    // against the temporary folder.
    ASSERT_TRUE(SetCurrentDirectoryA(m_folder.Path().c_str()));
    const HWND hHelp = HtmlHelpA(nullptr, "catalogue.chm::/pages/a.htm", HH_DISPLAY_TOPIC, 0);
    SetCurrentDirectoryA(szPrevious);
    EXPECT_NE(nullptr, hHelp);
    // The second start adds three lines: count 2, the help file by its full path, and the page
    // after "::".
    EXPECT_EQ("1\n" + strPosixFile + "\n2\n" + strPosixFile + "\n/pages/a.htm\n",
              WaitForLines(ComponentLog(), 5));

    EXPECT_EQ(nullptr, HtmlHelpA(nullptr, nullptr, HH_CLOSE_ALL, 0));
}

TEST_F(HtmlHelpTest, OnlyTheSeparatorAfterTheHelpFileNamesAPage)
{
    InstallComponent("system/hhctrl.ocx");
    // The folder name itself holds "::". Only the one after the help file's name splits off a
    // page, so the first call passes one whole path and the second keeps "#x::y" inside the page.
    const std::string strFolder = m_folder.Path() + "/a::b";
    EXPECT_NE(nullptr, HtmlHelpA(nullptr, (strFolder + "/aide.CHM").c_str(), HH_DISPLAY_TOPIC, 0));
    EXPECT_EQ("1\n" + strFolder + "/aide.CHM\n", WaitForLines(ComponentLog(), 2));
    EXPECT_NE(nullptr, HtmlHelpA(nullptr, (strFolder + "/aide.chm::/p.htm#x::y").c_str(),
                                 HH_DISPLAY_TOPIC, 0));
    EXPECT_EQ("1\n" + strFolder + "/aide.CHM\n2\n" + strFolder + "/aide.chm\n/p.htm#x::y\n",
              WaitForLines(ComponentLog(), 5));
}

} // namespace
