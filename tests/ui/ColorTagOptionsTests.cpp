/*
 * Checks that the colour tag list holds eight entries whose value equals their position, and that
 * looking a tag up by value gives the same entry.
 */
#include <gtest/gtest.h>

#include "ui/ColorTagOptions.h"

namespace lumora {
namespace {

TEST(ColorTagOptionsTest, ListsTheEightTagsInOrderAndFindsNoneOutsideThem) {
    const char* names[] = {"None", "Red", "Orange", "Yellow", "Green", "Blue", "Pink", "Purple"};
    const auto options = colorTagOptions();
    // ASSERT stops the test here, because the lines below index up to options[7].
    ASSERT_EQ(options.size(), 8u);
    for (int value = 0; value < 8; ++value) {
        EXPECT_EQ(options[value].value, value);
        EXPECT_EQ(options[value].name, names[value]);
        EXPECT_EQ(colorTagOption(value), options[value]);
    }
    EXPECT_DOUBLE_EQ(options[0].swatch.opacity, 0.45);
    EXPECT_EQ(options[1].swatch, makeSRGBColor(0.94, 0.32, 0.30));
    EXPECT_EQ(options[5].swatch, makeSRGBColor(0.29, 0.62, 1.0));
    EXPECT_FALSE(colorTagOption(-1));
    EXPECT_FALSE(colorTagOption(8));
}

}  // namespace
}  // namespace lumora
