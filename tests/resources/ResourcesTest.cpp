// The resources that the build step registers from launcher.rc: dialog template 100 and icon
// groups 128 and 130, checked against the values the launcher relies on.
#include "platform/win32-posix/user32/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

TEST(ResourcesTest, AboutDialogTemplate)
{
    const QuarnDialogResource* pDialog = QuarnFindDialogResource(100);
    ASSERT_NE(nullptr, pDialog);
    EXPECT_EQ(100, pDialog->m_nId);
    EXPECT_EQ(1036, pDialog->m_nLanguage);
    EXPECT_EQ(0x80C800C0u, pDialog->m_dwStyle);
    EXPECT_EQ(0u, pDialog->m_dwExStyle);
    EXPECT_EQ(0, pDialog->m_x);
    EXPECT_EQ(0, pDialog->m_y);
    EXPECT_EQ(199, pDialog->m_cx);
    EXPECT_EQ(141, pDialog->m_cy);
    EXPECT_STREQ("A propos de QuarnInstall2003", pDialog->m_pszCaption);
    EXPECT_EQ(8, pDialog->m_nPointSize);
    EXPECT_STREQ("MS Sans Serif", pDialog->m_pszFaceName);
}

unsigned ReadWord(const unsigned char* p)
{
    return p[0] | (p[1] << 8);
}

uint32_t ReadDword(const unsigned char* p)
{
    return ReadWord(p) | (uint32_t(ReadWord(p + 2)) << 16);
}

// Each image of an icon group: its ICONDIR entry agrees with its bitmap header, and its size is
// exactly header, 16-colour table, colour bits and mask, all rows padded to 4 bytes.
TEST(ResourcesTest, IconGroupsHoldSixteenColourImages)
{
    struct IconCase
    {
        WORD nId;
        std::vector<int> sizes;
    };
    const IconCase cases[] = {{128, {32, 16}}, {130, {32}}};
    for (const IconCase& c : cases)
    {
        SCOPED_TRACE("icon group " + std::to_string(c.nId));
        const QuarnIconResource* pIcon = QuarnFindIconResource(c.nId);
        ASSERT_NE(nullptr, pIcon);
        EXPECT_EQ(c.nId, pIcon->m_nId);
        const unsigned char* p = pIcon->m_pData;
        ASSERT_GE(pIcon->m_nSize, 6 + 16 * c.sizes.size());
        EXPECT_EQ(0u, ReadWord(p));
        EXPECT_EQ(1u, ReadWord(p + 2));
        ASSERT_EQ(c.sizes.size(), ReadWord(p + 4));
        for (size_t i = 0; i < c.sizes.size(); ++i)
        {
            SCOPED_TRACE("image " + std::to_string(i));
            const unsigned char* pEntry = p + 6 + 16 * i;
            const int nSize = c.sizes[i];
            EXPECT_EQ(nSize, pEntry[0]);
            EXPECT_EQ(nSize, pEntry[1]);
            EXPECT_EQ(16, pEntry[2]);
            EXPECT_EQ(1u, ReadWord(pEntry + 4));
            EXPECT_EQ(4u, ReadWord(pEntry + 6));
            const uint32_t nBytes = ReadDword(pEntry + 8);
            const uint32_t nOffset = ReadDword(pEntry + 12);
            ASSERT_LE(uint64_t(nOffset) + nBytes, pIcon->m_nSize);

            const uint32_t nColourRow = (nSize * 4 + 31) / 32 * 4;
            const uint32_t nMaskRow = (nSize + 31) / 32 * 4;
            EXPECT_EQ(40 + 16 * 4 + (nColourRow + nMaskRow) * nSize, nBytes);

            const unsigned char* pHeader = p + nOffset;
            EXPECT_EQ(40u, ReadDword(pHeader));
            EXPECT_EQ(uint32_t(nSize), ReadDword(pHeader + 4));
            EXPECT_EQ(uint32_t(2 * nSize), ReadDword(pHeader + 8)); // colour bits and mask
            EXPECT_EQ(1u, ReadWord(pHeader + 12));
            EXPECT_EQ(4u, ReadWord(pHeader + 14));
            EXPECT_EQ(0u, ReadDword(pHeader + 16)); // BI_RGB
        }
    }
}

} // namespace
