// The Install action on list files that are no small text file, and on one saved as Unicode:
// the first give the list file's message at once, without blocking or exhausting memory.

#include "launcher/RunSetup.h"
#include "platform/win32-posix/kernel32/PrivateProfile.h"
#include "tests/launcher/LauncherTestSupport.h"

#include <sys/stat.h>

namespace
{

class RunSetupListFileTest : public LauncherTest
{
protected:
    void SetUp() override
    {
        m_folder.WriteScript("install.sh", "echo lance >> '" + m_folder.Path("runs.log") + "'\n");
        ASSERT_NE(OpenLauncher(), nullptr);
    }
};

} // namespace

TEST_F(RunSetupListFileTest, HostileListFileGivesTheListMessage)
{
    const std::string strList = m_folder.Path("quarnsetup.lst");
    const struct
    {
        const char* pszName;
        std::function<void()> make;
    } cases[] = {
        {"FIFO without a writer", [&] { ASSERT_EQ(0, mkfifo(strList.c_str(), 0600)); }},
        {"symbolic link to /dev/zero",
         [&] { ASSERT_EQ(0, symlink("/dev/zero", strList.c_str())); }},
        {"folder", [&] { std::filesystem::create_directory(strList); }},
        {"over the size bound",
         [&]
         {
             std::string strText = "[Param]\nNomSetup=install.sh\n";
             strText.resize(quarn::win32::kMaxPrivateProfileBytes + 1, '\n');
             m_folder.WriteFile("quarnsetup.lst", strText);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        m_folder.Remove("quarnsetup.lst");
        m_boxes.boxes.clear();
        c.make();

        EXPECT_FALSE(RunSetup());
        EXPECT_FALSE(m_folder.Exists("runs.log"));
        ASSERT_EQ(m_boxes.boxes.size(), 1u);
        EXPECT_EQ(m_boxes.boxes[0].text, "Mauvais param dans quarnsetup.lst");
    }
}

// Notepad's "Unicode": UTF-16LE after its byte-order mark.
TEST_F(RunSetupListFileTest, UnicodeListFileNamesTheProgram)
{
    std::string strText = "\xFF\xFE";
    for (const char ch : std::string("[Param]\r\nNomSetup=install.sh\r\n"))
    {
        strText += ch;
        strText += '\0';
    }
    m_folder.WriteFile("quarnsetup.lst", strText);
    EXPECT_TRUE(RunSetup());
    EXPECT_EQ(m_folder.ReadText("runs.log"), "lance\n");
    EXPECT_TRUE(m_boxes.boxes.empty());
}
