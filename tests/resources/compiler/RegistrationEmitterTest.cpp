// The generated source, whole: its layout is what the Linux build compiles and links.
#include "resources/compiler/RegistrationEmitter.h"

#include <gtest/gtest.h>

namespace
{

using quarn::rc::EmitRegistrationSource;
using quarn::rc::QuoteCppString;
using quarn::rc::ResourceScript;

TEST(RegistrationEmitterTest, SourceRegistersDialogsThenIcons)
{
    ResourceScript script;
    script.m_dialogs.push_back(
        {100, 1036, 0x80C800C0, 0, -1, 0, 199, 141, "A \"propos\"", 8, "MS Sans Serif"});
    script.m_dialogs.push_back({7, 1033, 0x80880000, 0x80, 0, 0, 1, 1, "", 0, ""});
    // Thirteen bytes: a full row of twelve, then one.
    script.m_icons.push_back({130, std::string("\0\0\1\0\xff\x10\0\0\0\0\0\0\x7f", 13)});

    EXPECT_EQ(R"(// Generated from test.rc by quarnrc at build time; do not edit.
#include "platform/win32-posix/user32/Resources.h"

namespace
{

const QuarnDialogResource s_dialog100 = {
    100, 1036, 0x80c800c0, 0x0, -1, 0, 199, 141,
    "A \"propos\"", 8, "MS Sans Serif"};

const QuarnDialogResource s_dialog7 = {
    7, 1033, 0x80880000, 0x80, 0, 0, 1, 1,
    "", 0, nullptr};

const unsigned char s_abIcon130[] = {
    0x00, 0x00, 0x01, 0x00, 0xff, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x7f,
};
const QuarnIconResource s_icon130 = {130, s_abIcon130, sizeof s_abIcon130};

struct CResourceRegistration
{
    CResourceRegistration()
    {
        QuarnRegisterDialogResource(&s_dialog100);
        QuarnRegisterDialogResource(&s_dialog7);
        QuarnRegisterIconResource(&s_icon130);
    }
};

const CResourceRegistration s_registration;

} // namespace
)",
              EmitRegistrationSource(script, "test.rc"));
}

TEST(RegistrationEmitterTest, StringLiteralsEscapeWhatCppWouldRead)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain ; [x]", R"("plain ; [x]")"},
        {"a\\b\"c", R"("a\\b\"c")"},
        {"tab\tline\n", R"("tab\tline\n")"},
        // Octal escapes are three digits, so the digit after one stays a character.
        {std::string("\r1\0"
                     "2\x7f",
                     5),
         R"("\0151\0002\177")"},
    };
    for (const auto& [strValue, strLiteral] : cases)
        EXPECT_EQ(strLiteral, QuoteCppString(strValue));
}

} // namespace
