// CMapPtrToPtr: lookups, replacement and removal.
#include "platform/afx/CMapPtrToPtr.h"

#include <gtest/gtest.h>

TEST(CMapPtrToPtr, SetLookupAndRemove)
{
    int a = 0, b = 0, c = 0;
    // The constructor argument comes back unchanged from GetBlockSize, and a new map holds no
    // entries.
    CMapPtrToPtr map(10);
    EXPECT_EQ(10, map.GetBlockSize());
    EXPECT_TRUE(map.IsEmpty());

    map.SetAt(&a, &b);
    map[&b] = &c;
    map.SetAt(&a, &c); // replaces, does not add
    // Only two distinct keys, &a and &b, were stored: the second SetAt on &a overwrote its value,
    // so the count stays at 2.
    EXPECT_EQ(2, map.GetCount());

    void* value = nullptr;
    ASSERT_TRUE(map.Lookup(&a, value));
    EXPECT_EQ(&c, value);
    value = &a;
    // &c has so far been used only as a value and never as a key, so this lookup fails.
    EXPECT_FALSE(map.Lookup(&c, value));
    EXPECT_EQ(&a, value) << "a failed lookup leaves the value alone";
    EXPECT_EQ(nullptr, map[&c]) << "operator[] adds a null value for a new key";
    // The count rises to 3 because reading map[&c] above inserted &c as a key.
    EXPECT_EQ(3, map.GetCount());

    EXPECT_TRUE(map.RemoveKey(&a));
    // Removing a key that is already gone reports false.
    EXPECT_FALSE(map.RemoveKey(&a));
    EXPECT_FALSE(map.Lookup(&a, value));
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
}
