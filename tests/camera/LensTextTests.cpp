/*
 * Checks how lens descriptions from different makers are cut down to one short form, and how the
 * aperture and focal length numbers in them are formatted. Unusable text gives "-" for a whole
 * lens and nullopt for a single number.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "camera/values/LensText.h"

namespace lumora {
namespace {

// A focal length is what triggers the short form. Without one, as in "Portrait lens f/1.4", the
// text stays and only its spacing is tidied. Profile and numbered placeholder names count as no
// lens.
TEST(LensTextTests, LensTextsReduceToFocalLengthAndFNumber) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"24 \u2013 70 mm F2.8", "24-70mm f/2.8"},
        {"50mm", "50mm"},
        {"EF 100mm f/2.8L Macro IS USM", "100mm f/2.8"},
        {"XF 16-55mm F4 R", "16-55mm f/4.0"},
        {"AF-S 85mm f/1.4G", "85mm f/1.4"},
        {"EF 70-200mm f/4L IS", "70-200mm f/4.0"},
        {"Portrait lens f/1.4", "Portrait lens f/1.4"},
        {"  Schneider   80 LS  ", "Schneider 80 LS"},
        {"Generic Profile", "-"},
        {"manufacturer  profile", "-"},
        {"No. 3", "-"},
        {"Lens Number 12", "-"},
        {"lens no.4", "-"},
        {"missing value", "-"},
        {"", "-"}};
    for (const auto& [raw, expected] : cases) {
        EXPECT_EQ(normalizedLensText(raw), expected) << "raw: \"" << raw << "\"";
    }
}

TEST(LensTextTests, ApertureNumbers) {
    EXPECT_EQ(formattedApertureNumber("f/4"), "4.0");
    EXPECT_EQ(formattedApertureNumber("F2,8"), "2.8");
    EXPECT_EQ(formattedApertureNumber("0.95"), "0.95");
    EXPECT_EQ(formattedApertureNumber("-"), std::nullopt);
    EXPECT_EQ(formattedApertureNumber("f/"), std::nullopt);
    // Text that is not a number is only lowercased.
    EXPECT_EQ(formattedApertureNumber("Wide,Open"), "wide,open");
}

TEST(LensTextTests, FocalLengths) {
    EXPECT_EQ(formattedFocalLength("24.0 mm"), "24");
    EXPECT_EQ(formattedFocalLength("24,5mm"), "24.5");
    // Rounded to one decimal, 49.96 becomes 50.0, and the trailing ".0" is dropped.
    EXPECT_EQ(formattedFocalLength("49.96"), "50");
    EXPECT_EQ(formattedFocalLength("about 35 mm"), "35");
    EXPECT_EQ(formattedFocalLength("0 mm"), std::nullopt);
    EXPECT_EQ(formattedFocalLength("wide"), std::nullopt);
    EXPECT_EQ(formattedFocalLength("missing value"), std::nullopt);
}

}  // namespace
}  // namespace lumora
