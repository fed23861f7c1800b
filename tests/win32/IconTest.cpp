// Icons of the test program's resource script: one shared handle per icon group, the stock
// application icon, and a window class that keeps its icon.
#include "platform/win32api.h"

#include <gtest/gtest.h>

namespace
{

// Icon group 930 of ConformanceTests.rc.
constexpr WORD kIconId = 930;

TEST(IconTest, LoadIconGivesOneSharedHandlePerIcon)
{
    HICON hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kIconId));
    ASSERT_NE(nullptr, hIcon);
    EXPECT_EQ(hIcon, LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kIconId)));
    EXPECT_EQ(nullptr, LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kIconId + 1)));
    HICON hApplication = LoadIconA(nullptr, IDI_APPLICATION);
    ASSERT_NE(nullptr, hApplication);
    EXPECT_NE(hIcon, hApplication);
}

TEST(IconTest, WindowClassKeepsItsIcon)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kIconId));
    wc.lpszClassName = "QuarnIconTest";
    ASSERT_NE(0, RegisterClassA(&wc));
    HWND hWnd = CreateWindowExA(0, "QuarnIconTest", "", WS_POPUP | WS_CAPTION, 0, 0, 50, 50,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(nullptr, hWnd);
    WNDCLASSA found = {};
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "quarniconTEST", &found)); // any case
    EXPECT_EQ(wc.hIcon, found.hIcon);
    DestroyWindow(hWnd);
    EXPECT_TRUE(UnregisterClassA("QuarnIconTest", GetModuleHandleA(nullptr)));
}

} // namespace
