// The Catalogue action: the help component looked for in the system folder only, the message
// without it, and the catalogue handed to it.

#include "launcher/MakerContact.h"
#include "tests/launcher/LauncherTestSupport.h"

TEST_F(LauncherTest, CatalogueWithoutTheHelpComponentSaysWhatToInstall)
{
    // A component beside the launcher does not count.
    m_folder.WriteScript("hhctrl.ocx", "exit 0\n");
    m_folder.WriteFile("catalogue.chm", "ITSF");
    ASSERT_NE(OpenLauncher(), nullptr);

    m_pWnd->OpenCatalogue();

    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    const RecordedBox& box = m_boxes.boxes[0];
    EXPECT_EQ(box.owner, MainHwnd());
    EXPECT_EQ(box.caption, "Problème d'installation");
    EXPECT_EQ(box.style, UINT(MB_ICONERROR));
    EXPECT_EQ(box.text,
              "Vous n'avez pas le composant d'installé pour lire le catalogue.\n"
              "Il faut installer hhupd.exe téléchargable sur :\n" QUARN_HELP_DOWNLOAD_PAGE);
}

// A stand-in component records what it is asked to open; each click asks again.
TEST_F(LauncherTest, CatalogueOpensInTheHelpComponentOfTheSystemFolder)
{
    m_folder.WriteScript("system/hhctrl.ocx", "for a in \"$@\"; do printf '%s;' \"$a\"; done >> '" +
                                                  m_folder.Path("help.log") + ".part'\necho >> '" +
                                                  m_folder.Path("help.log") + ".part'\nmv '" +
                                                  m_folder.Path("help.log") + ".part' '" +
                                                  m_folder.Path("help.log") + "'\n");
    ASSERT_NE(OpenLauncher(), nullptr);

    const std::string expected = m_folder.Path("catalogue.chm") + ";\n";
    Click(MainHwnd(), 100, 200);
    EXPECT_EQ(WaitForFileText(m_folder.Path("help.log")), expected);
    m_folder.Remove("help.log");
    m_pWnd->OpenCatalogue();
    EXPECT_EQ(WaitForFileText(m_folder.Path("help.log")), expected);
    EXPECT_TRUE(m_boxes.boxes.empty());
}
