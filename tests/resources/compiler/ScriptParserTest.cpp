// The statements of a script: what a good one defines, that a version resource is skipped, and
// that each bad one fails at the right line with a message that says what is wrong.
#include "ScriptFolder.h"

#include "resources/compiler/ScriptError.h"
#include "resources/compiler/ScriptParser.h"

#include <gtest/gtest.h>

namespace
{

using quarn::rc::DialogTemplate;
using quarn::rc::ParseScript;
using quarn::rc::ResourceScript;
using quarn::rc::ScriptError;

// Each test gets a fresh folder with ids.h and icons/window.ico written in SetUp, and Parse
// resolves #include and ICON paths against that folder.
class ScriptParserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ids.h mixes a // comment, a directive with spaces around '#', a parenthesised
        // hexadecimal value and a function-like macro, which a resource id must not resolve to.
        m_folder.WriteFile("ids.h",
                           "// ids\n#define IDD_ONE 1\n  #  define IDD_BASE (0x2A) // base\n"
                           "#define SQUARE(x) x\n");
        m_folder.WriteFile("icons/window.ico", TinyIcon());
    }

    ResourceScript Parse(const std::string& text) { return ParseScript(text, m_folder.Path()); }

    ScriptFolder m_folder;
};

TEST_F(ScriptParserTest, DialogAndIcon)
{
    // No LANGUAGE before the first dialog: US English. NOT clears a bit set before it, FONT
    // adds DS_SETFONT, #defines chain through the included header, and a file name may use '\'.
    const ResourceScript script = Parse(R"(#include "ids.h"
#include <windows.h>
#define IDD_FULL IDD_BASE
IDD_FULL DIALOGEX MOVEABLE PURE -2, 3, 10, 20, 99
STYLE WS_POPUP | WS_VISIBLE | 0x0800 | NOT WS_VISIBLE
EXSTYLE WS_EX_TOOLWINDOW
CAPTION "a ""b"" ; [c] \\ d"
FONT 9, "Tahoma", 700, 0, 1
{
}
language LANG_FRENCH, SUBLANG_FRENCH
IDD_ONE dialog 0, 0, 199, 141
begin
end
5 ICON "icons\\window.ico"
)");
    ASSERT_EQ(2u, script.m_dialogs.size());
    const DialogTemplate& full = script.m_dialogs[0];
    // IDD_FULL gives IDD_BASE, which gives (0x2A), so the id is 42.
    EXPECT_EQ(42, full.m_nId);
    EXPECT_EQ(1033, full.m_nLanguage);
    // WS_POPUP 0x80000000 | WS_VISIBLE 0x10000000 | 0x0800, then NOT WS_VISIBLE removes
    // 0x10000000, leaving 0x80000800; FONT adds DS_SETFONT 0x40, giving 0x80000840.
    EXPECT_EQ(0x80000840u, full.m_dwStyle);
    // WS_EX_TOOLWINDOW is 0x80.
    EXPECT_EQ(0x80u, full.m_dwExStyle);
    EXPECT_EQ(-2, full.m_x);
    EXPECT_EQ(3, full.m_y);
    EXPECT_EQ(10, full.m_cx);
    EXPECT_EQ(20, full.m_cy);
    EXPECT_EQ("a \"b\" ; [c] \\ d", full.m_strCaption);
    // Only the point size and face name are checked; the weight, italic and charset after them are
    // not.
    EXPECT_EQ(9, full.m_nPointSize);
    EXPECT_EQ("Tahoma", full.m_strFaceName);

    // Without STYLE or FONT: the compilers' default style, no font.
    const DialogTemplate& plain = script.m_dialogs[1];
    EXPECT_EQ(1, plain.m_nId);
    // The lowercase language statement: SUBLANG_FRENCH 1 shifted left by 10, or LANG_FRENCH 0x0C,
    // gives 0x040C, that is 1036; lowercase dialog, begin and end are accepted too.
    EXPECT_EQ(1036, plain.m_nLanguage);
    // 0x80880000 is WS_POPUP 0x80000000 | WS_BORDER 0x00800000 | WS_SYSMENU 0x00080000.
    EXPECT_EQ(0x80880000u, plain.m_dwStyle);
    EXPECT_EQ("", plain.m_strCaption);
    EXPECT_EQ(0, plain.m_nPointSize);
    EXPECT_EQ("", plain.m_strFaceName);

    ASSERT_EQ(1u, script.m_icons.size());
    EXPECT_EQ(5, script.m_icons[0].m_nId);
    // The icon's bytes are the file's bytes as they stand, found through a path written with '\'.
    EXPECT_EQ(TinyIcon(), script.m_icons[0].m_bytes);
}

// The version resource that the Windows build's script will carry: its names come from
// <windows.h>, both branches of its conditional are read, and its blocks nest.
TEST_F(ScriptParserTest, VersionInfoIsSkipped)
{
    // Inside the skipped block, "{ END" within a quoted VALUE closes nothing, BEGIN/END and braces
    // both nest, and the names in both #ifdef branches must be known.
    const ResourceScript script = Parse(R"(1 DIALOG 0, 0, 10, 10
BEGIN
END
VS_VERSION_INFO VERSIONINFO
FILEVERSION 1,0,0,0
PRODUCTVERSION 1,0,0,0
FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
#ifdef _DEBUG
FILEFLAGS VS_FF_DEBUG
#else
FILEFLAGS 0x0L
#endif
FILEOS VOS_NT_WINDOWS32
FILETYPE VFT_APP
FILESUBTYPE VFT2_UNKNOWN
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "040C04E4"
        BEGIN
            VALUE "FileDescription", "Lanceur { END"
            VALUE "FileVersion", "1.0.0.0"
        END
    END
    BLOCK "VarFileInfo"
    {
        VALUE "Translation", 0x40C, 1252
    }
END
2 ICON "icons/window.ico"
)");
    // The icon after the block is still read, so the skip stops exactly at the END that closes
    // VERSIONINFO.
    ASSERT_EQ(1u, script.m_dialogs.size());
    ASSERT_EQ(1u, script.m_icons.size());
    EXPECT_EQ(2, script.m_icons[0].m_nId);
}

TEST_F(ScriptParserTest, BadScriptsFailAtTheirLine)
{
    // text.ico exists but lacks an icon header, for the "not an icon" case.
    m_folder.WriteFile("text.ico", "not an icon");
    struct Case
    {
        const char* pszName;
        std::string strText;
        int nLine;
        std::string strMessage;
    };
    const Case cases[] = {
        // The comment spans two lines, so the failing name is on line 6.
        {"unknown style",
         "#define IDD_X 7\n/* two\n lines */\nIDD_X DIALOG 0, 0, 10, 10\n"
         "STYLE WS_POPUP |\n   WS_FLOATING\nBEGIN\nEND\n",
         6, "unknown style name 'WS_FLOATING' in the STYLE of dialog 7"},
        {"controls", "1 DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"OK\", 1, 2, 2, 20, 10\nEND\n", 3,
         "dialog 1: controls are not supported, expected END, found 'PUSHBUTTON'"},
        {"unknown type", "1 ICON \"icons/window.ico\"\n2 BITMAP \"picture.bmp\"\n", 2,
         "resource type 'BITMAP' is not supported here"},
        {"id alone", "1 DIALOG 0, 0, 1, 1\nBEGIN\nEND\n\n2\n", 5,
         "expected a resource type after '2', found the end of the script"},
        {"unknown dialog statement", "1 DIALOG 0, 0, 10, 10\nMENU 3\nBEGIN\nEND\n", 2,
         "dialog 1: 'MENU' is not a dialog statement known here"},
        {"missing icon", "\n2 ICON \"absent.ico\"\n", 2, "absent.ico' not found"},
        {"not an icon", "2 ICON \"text.ico\"\n", 1, "'text.ico' is not an icon file"},
        {"icon is a folder", "2 ICON \"icons\"\n", 1, "is not a regular file"},
        {"missing include", "1 DIALOG 0, 0, 10, 10\n#include \"absent.h\"\nBEGIN\nEND\n", 2,
         "included file '"},
        {"undefined id",
         "#include \"ids.h\"\nIDD_ONE DIALOG 0, 0, 10, 10\nBEGIN\nEND\n"
         "IDD_TWO DIALOG 0, 0, 10, 10\nBEGIN\nEND\n",
         5, "resource id 'IDD_TWO' is neither a number nor a #define"},
        {"function-like macro", "#include \"ids.h\"\nSQUARE DIALOG 0, 0, 10, 10\nBEGIN\nEND\n", 2,
         "resource id 'SQUARE' is neither a number nor a #define"},
        {"circular defines", "#define A B\n#define B A\nA DIALOG 0, 0, 1, 1\nBEGIN\nEND\n", 3,
         "unknown name 'A'"},
        {"id zero", "0 DIALOG 0, 0, 10, 10\nBEGIN\nEND\n", 1, "resource id 0 is out of 1..65535"},
        {"bad number", "1 DIALOG 0, 0,\n 19x9, 10\nBEGIN\nEND\n", 2, "'19x9' is not a number"},
        {"empty hexadecimal", "1 DIALOG 0x, 0, 1, 1\nBEGIN\nEND\n", 1, "'0x' is not a number"},
        {"number beyond 32 bits", "1 DIALOG 0, 0, 10, 10\nSTYLE 0x100000000\nBEGIN\nEND\n", 2,
         "'0x100000000' is not a number"},
        {"coordinate beyond a short", "1 DIALOG 0, 0, 40000, 10\nBEGIN\nEND\n", 1,
         "the dialog's width 40000 is out of -32768..32767"},
        {"missing comma", "1 DIALOG 0, 0 10, 10\nBEGIN\nEND\n", 1,
         "expected ',' after the dialog's y, found '10'"},
        {"caption not quoted", "1 DIALOG 0, 0, 10, 10\nCAPTION About\nBEGIN\nEND\n", 2,
         "expected the caption in quotes, found 'About'"},
        {"language out of range", "LANGUAGE 0x400, 1\n", 1, "a language 1024 is out of 0..1023"},
        {"unterminated string", "1 DIALOG 0, 0, 10, 10\nCAPTION \"About\nBEGIN\nEND\n", 2,
         "a string opened here is not closed"},
        {"not ascii", "1 DIALOG 0, 0, 10, 10\nCAPTION \"A propos d\xe9j\xe0\"\nBEGIN\nEND\n", 2,
         "a byte outside ASCII"},
        {"script ends before BEGIN", "1 DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP\n", 2,
         "dialog 1: the script ends before BEGIN"},
        {"BEGIN without END", "1 DIALOG 0, 0, 10, 10\nBEGIN\n", 2,
         "dialog 1: the script ends before END"},
        {"END without BEGIN", "1 DIALOG 0, 0, 10, 10\nBEGIN\nEND\nEND\n", 4,
         "'END' without a BEGIN"},
        {"brace outside a resource", "{\n}\n", 1, "'{' outside a resource"},
        {"dialog twice", "1 DIALOG 0, 0, 1, 1\nBEGIN\nEND\n1 DIALOG 0, 0, 1, 1\nBEGIN\nEND\n", 4,
         "dialog 1 is defined twice"},
        {"version block left open",
         "1 VERSIONINFO\nFILEVERSION 1,0,0,0\nBEGIN\n BLOCK \"StringFileInfo\"\n BEGIN\nEND\n", 6,
         "VERSIONINFO 1: the script ends before END"},
        {"unknown version statement",
         "1 VERSIONINFO\nFILEVERSION 1,0,0,0\nFILEDATE 0\nBEGIN\nEND\n", 3,
         "VERSIONINFO 1: 'FILEDATE' is not a VERSIONINFO statement known here"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        try
        {
            Parse(c.strText);
            // Reached only when Parse returned instead of throwing.
            ADD_FAILURE() << "no error";
        }
        catch (const ScriptError& error)
        {
            // The message is streamed with a wrong line number so the failure shows which fault
            // was reported.
            EXPECT_EQ(c.nLine, error.Line()) << error.Message();
            EXPECT_NE(std::string::npos, error.Message().find(c.strMessage)) << error.Message();
        }
    }
}

} // namespace
