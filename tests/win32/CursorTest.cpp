// Conformance of the system cursors: stable distinct handles, and SetCursor handing back the
// cursor it replaces.
#include "platform/win32api.h"

#include <gtest/gtest.h>

namespace
{

TEST(CursorTest, SystemCursorsAreStableAndDistinct)
{
    HCURSOR hArrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR hWait = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_NE(nullptr, hArrow);
    ASSERT_NE(nullptr, hWait);
    EXPECT_NE(hArrow, hWait);
    EXPECT_EQ(hArrow, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(hWait, LoadCursorA(nullptr, IDC_WAIT));
    // An integer resource that names no system cursor gives NULL, not a default cursor.
    EXPECT_EQ(nullptr, LoadCursorA(nullptr, MAKEINTRESOURCEA(1)));
}

TEST(CursorTest, SetCursorReturnsThePreviousOne)
{
    HCURSOR hArrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR hWait = LoadCursorA(nullptr, IDC_WAIT);
    // The cursor in force before the test is kept, so the last step can restore it for the tests
    // that follow.
    HCURSOR hOriginal = SetCursor(hArrow);
    EXPECT_EQ(hArrow, GetCursor());
    EXPECT_EQ(hArrow, SetCursor(hWait));
    EXPECT_EQ(hWait, GetCursor());
    // NULL is accepted like any other cursor, and the next SetCursor hands it back.
    EXPECT_EQ(hWait, SetCursor(nullptr));
    EXPECT_EQ(nullptr, GetCursor());
    // Restoring the original cursor also checks that the NULL just set is reported as the one
    // being replaced.
    EXPECT_EQ(nullptr, SetCursor(hOriginal));
    EXPECT_EQ(hOriginal, GetCursor());
}

} // namespace
