/*
 * Checks that requesting characters at a new size adds that size to the shared default font once,
 * in ascending order, and makes the glyph metrics readable.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Font.h"

using namespace engine;

TEST(FontTest, RequestedCharactersWaitInTheAtlasAtTheirSize) {
    const auto& font = Font::Default();
    // The font is shared, so size 41 must be absent beforehand for the later count to mean
    // anything.
    std::vector<int> before = font->sizesInUse();
    EXPECT_EQ(std::count(before.begin(), before.end(), 41), 0);
    font->RequestCharacters("0123456789:.", 41);
    std::vector<int> sizes = font->sizesInUse();
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 41), 1) << "each size once";
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
    CharacterInfo seven;
    ASSERT_TRUE(font->GetCharacterInfo('7', seven, 41));
    EXPECT_GT(seven.advance, 0);
}
