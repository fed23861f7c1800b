// The Catalogue action: the help component looked for in the system folder only, the message
// without it, and the catalogue handed to it.

#include "launcher/MakerContact.h"
#include "tests/launcher/LauncherTestSupport.h"

// Only a component in the system folder counts: not one beside the launcher, nor one in the
// current folder when the system folder is too long to be read in full.
TEST_F(LauncherTest, CatalogueWithoutTheHelpComponentSaysWhatToInstall)
{
    const std::string tooLong = "system/" + std::string(200, 'a') + "/" + std::string(200, 'b') +
                                "/" + std::string(200, 'c');
    for (const std::string& where :
         {std::string("hhctrl.ocx"), std::string("ici/hhctrl.ocx"), tooLong + "/hhctrl.ocx"})
        m_folder.WriteScript(where, "exit 0\n");
    m_folder.WriteFile("catalogue.chm", "ITSF");
    ASSERT_NE(OpenLauncher(), nullptr);

    const struct
    {
        const char* name;
        std::string systemDir;
        std::string currentDir;
    } cases[] = {
        {"beside the launcher", m_folder.Path("system"), m_folder.Path()},
        {"in the current folder", m_folder.Path("system"), m_folder.Path("ici")},
        {"system folder too long", m_folder.Path(tooLong), m_folder.Path("ici")},
    };
    const std::filesystem::path before = std::filesystem::current_path();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_boxes.boxes.clear();
        ScopedEnvironment systemDir("QUARN_SYSTEM_DIR", c.systemDir);
        std::filesystem::current_path(c.currentDir);
        m_pWnd->OpenCatalogue();
        std::filesystem::current_path(before);

        ASSERT_EQ(m_boxes.boxes.size(), 1u);
        const RecordedBox& box = m_boxes.boxes[0];
        EXPECT_EQ(box.owner, MainHwnd());
        EXPECT_EQ(box.caption, "Problème d'installation");
        EXPECT_EQ(box.style, UINT(MB_ICONERROR));
        EXPECT_EQ(box.text,
                  "Vous n'avez pas le composant d'installé pour lire le catalogue.\n"
                  "Il faut installer hhupd.exe téléchargable sur :\n" QUARN_HELP_DOWNLOAD_PAGE);
    }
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
