// Message boxes: what a test handler receives and answers, the French buttons of each style,
// and the answer given when no box can be shown. Our own extensions, so Linux only.
#include "WindowTestSupport.h"

#include "platform/win32-posix/testhooks/TestHooks.h"
#include "platform/win32-posix/user32/MessageBoxButtons.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Answers IDABORT whatever it is given, so an IDABORT result with no new recorded box shows that
// this handler, not the recorder, took the call.
int OtherHandler(HWND, LPCSTR, LPCSTR, UINT)
{
    return IDABORT;
}

// Each TEST_F gets its own recorder, which receives every box shown and returns its current
// `answer`, so a test sets `answer` before each MessageBoxA call.
class MessageBoxTest : public ::testing::Test
{
protected:
    MessageBoxRecorder m_boxes;
};

TEST_F(MessageBoxTest, HandlerReceivesEveryBoxAndAnswersIt)
{
    m_boxes.answer = IDNO;
    // The literal is split after \xAB because a hex escape swallows every following hex digit:
    // written as one literal, the 'c' and 'a' of "catalogue" would join the escape.
    const char* pszUtf8 = "Le fichier \xC2\xAB"
                          "catalogue.chm\xC2\xBB est introuvable. R\xC3\xA9installez.";
    EXPECT_EQ(IDNO, MessageBoxA(nullptr, pszUtf8, "Quarn", MB_YESNO | MB_ICONQUESTION));
    m_boxes.answer = IDOK;
    // Null text and caption are still recorded: the text as an empty string and the caption as the
    // default "Erreur".
    EXPECT_EQ(IDOK, MessageBoxA(nullptr, nullptr, nullptr, MB_OK | MB_ICONHAND));

    ASSERT_EQ(2u, m_boxes.boxes.size());
    EXPECT_EQ(pszUtf8, m_boxes.boxes[0].text) << "UTF-8 passes unchanged";
    EXPECT_EQ("Quarn", m_boxes.boxes[0].caption);
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION), m_boxes.boxes[0].style);
    EXPECT_EQ("", m_boxes.boxes[1].text);
    EXPECT_EQ("Erreur", m_boxes.boxes[1].caption) << "the default caption of a French Windows";

    // The previous handler comes back from the setter, so `recording` is the recorder's handler;
    // calling it directly at the end still adds a box, which proves that.
    const QuarnMessageBoxHandler recording = QuarnSetMessageBoxHandler(OtherHandler);
    EXPECT_EQ(IDABORT, MessageBoxA(nullptr, "x", "y", MB_ABORTRETRYIGNORE));
    EXPECT_EQ(2u, m_boxes.boxes.size()) << "the replaced handler is no longer called";
    ASSERT_NE(nullptr, recording);
    recording(nullptr, "z", "w", MB_OK);
    EXPECT_EQ(3u, m_boxes.boxes.size()) << "setting a handler returns the one it replaces";
}

TEST(MessageBoxButtonsTest, EachStyleHasItsFrenchButtons)
{
    struct Case
    {
        UINT uType;
        std::vector<std::pair<int, std::string>> buttons;
        int nEscape;
    };
    // An escape button of 0 means that no button answers Escape, as for MB_ABORTRETRYIGNORE and
    // MB_YESNO; style 0x7 gets no buttons at all.
    const Case cases[] = {
        {MB_OK, {{IDOK, "OK"}}, IDOK},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, {{IDOK, "OK"}, {IDCANCEL, "Annuler"}}, IDCANCEL},
        {MB_ABORTRETRYIGNORE,
         {{IDABORT, "Abandonner"}, {IDRETRY, "Recommencer"}, {IDIGNORE, "Ignorer"}},
         0},
        {MB_YESNOCANCEL, {{IDYES, "Oui"}, {IDNO, "Non"}, {IDCANCEL, "Annuler"}}, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {{IDYES, "Oui"}, {IDNO, "Non"}}, 0},
        {MB_RETRYCANCEL, {{IDRETRY, "Recommencer"}, {IDCANCEL, "Annuler"}}, IDCANCEL},
        {0x7, {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "style " << c.uType);
        std::vector<std::pair<int, std::string>> actual;
        for (const auto& button : quarn::win32::GetMessageBoxButtons(c.uType))
            actual.emplace_back(button.m_nId, button.m_pszLabel);
        EXPECT_EQ(c.buttons, actual);
        EXPECT_EQ(c.nEscape, quarn::win32::GetMessageBoxEscapeButton(c.uType));
    }
}

TEST_F(MessageBoxTest, UnknownStyleShowsNothing)
{
    // An unknown style returns 0 before any handler is reached, so nothing is recorded.
    EXPECT_EQ(0, MessageBoxA(nullptr, "x", "y", 0x7));
    EXPECT_TRUE(m_boxes.boxes.empty());
}

TEST(MessageBoxDeathTest, WithoutADisplayTheBoxGoesToStderrAndTheFirstButtonAnswers)
{
    // The "threadsafe" style re-runs the test binary for the child, so the child's unsetenv calls
    // cannot leak into this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With no handler and no display, the box is written to stderr as "caption: text" and answered
    // with the first button, IDYES for MB_YESNOCANCEL; that answer becomes the exit code.
    EXPECT_EXIT(
        {
            QuarnSetMessageBoxHandler(nullptr);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            std::exit(MessageBoxA(nullptr, "Corps du message", "Titre", MB_YESNOCANCEL));
        },
        ::testing::ExitedWithCode(IDYES), "Titre: Corps du message");
}

TEST_F(MessageBoxTest, BoxDisablesItsOwnerWhileShown)
{
    MessageRecorder recorder;
    HWND hOwner = CreateRecordedWindow(200, 150);
    ASSERT_NE(nullptr, hOwner);
    PumpPendingMessages();
    BOOL bOwnerEnabledInBox = TRUE;
    m_boxes.onBox = [&](const RecordedBox&) { bOwnerEnabledInBox = IsWindowEnabled(hOwner); };
    EXPECT_EQ(IDOK, MessageBoxA(hOwner, "Texte", "Titre", MB_OK));
    EXPECT_FALSE(bOwnerEnabledInBox);
    EXPECT_TRUE(IsWindowEnabled(hOwner));
    DestroyWindow(hOwner);
}

} // namespace
