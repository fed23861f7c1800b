// The narrow literals of the sources, written in UTF-8, as the ANSI calls receive them: in the
// Western code page on Windows (the build's execution character set), in UTF-8 for the subset.
#include <gtest/gtest.h>

TEST(AnsiText, AccentedLiteralsAreInTheAnsiCodePage)
{
    struct Case
    {
        const char* literal;
        const char* expected;
    } cases[] = {
#ifdef _WIN32
        {"Problème d'installation", "Probl\xE8me d'installation"},
        {"À propos", "\xC0 propos"},
#else
        {"Problème d'installation", "Probl\xC3\xA8me d'installation"},
        {"À propos", "\xC3\x80 propos"},
#endif
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, c.literal);
}
