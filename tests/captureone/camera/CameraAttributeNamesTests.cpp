/*
 * Checks the text rules that pick out aperture attributes, camera brands, digits and usable camera
 * identifiers.
 */
#include <gtest/gtest.h>

#include "captureone/camera/CameraAttributeNames.h"

namespace lumora {
namespace {

TEST(CameraAttributeNamesTests, NormalizedNames) {
    EXPECT_EQ(normalizedAttributeName(" F-Number "), "fnumber");
    EXPECT_EQ(normalizedAttributeName("Aperture Value"), "aperturevalue");
    // Spaces and punctuation go, but letters outside ASCII stay and are lowercased too.
    EXPECT_EQ(normalizedAttributeName("Camera Information/ISO (Ä)"), "camerainformationisoä");
    EXPECT_EQ(normalizedAttributeName("--"), "");
}

TEST(CameraAttributeNamesTests, ApertureAttributes) {
    // The normalized name has to match as a whole, so "Av" counts while "Avg", "Max Aperture" and
    // "Aperture Range" do not.
    for (std::string_view name : {"Aperture", "F-Number", "f/stop", "Av", "Iris", "AV Value"}) {
        EXPECT_TRUE(isApertureAttributeName(name)) << name;
    }
    for (std::string_view name : {"Aperture Range", "Max Aperture", "Lens Aperture",
                                  "Available Apertures", "Avg", "Shutter", ""}) {
        EXPECT_FALSE(isApertureAttributeName(name)) << name;
    }
}

TEST(CameraAttributeNamesTests, CameraBrands) {
    EXPECT_TRUE(isCameraBrandText(" PHASE ONE IQ4 "));
    EXPECT_TRUE(isCameraBrandText("Fujifilm GFX100"));
    // The space in the brand matters, so the joined spelling is not recognized.
    EXPECT_FALSE(isCameraBrandText("PhaseOne IQ4"));
    EXPECT_FALSE(isCameraBrandText("  "));
}

TEST(CameraAttributeNamesTests, DigitsOnly) {
    EXPECT_EQ(digitsOnly("SN 00-4321"), "004321");
    // Digits of other scripts count and are kept as they are.
    EXPECT_EQ(digitsOnly("No. ٣٤"), "٣٤");
    EXPECT_FALSE(digitsOnly("none"));
}

TEST(CameraAttributeNamesTests, IdentifierCandidates) {
    // Duplicates are found after trimming and without regard to case; the first spelling stays.
    // AppleScript's "missing value" counts as absent, like blank text.
    EXPECT_EQ(cameraIdentifierCandidates(std::string("serial:12"), std::string(" SERIAL:12 ")),
              std::vector<std::string>{"serial:12"});
    EXPECT_EQ(cameraIdentifierCandidates(std::string(" missing value"), std::string("\n")),
              std::vector<std::string>{});
    EXPECT_EQ(cameraIdentifierCandidates(std::nullopt, std::string(" Nikon Z9 ")),
              std::vector<std::string>{"Nikon Z9"});
    EXPECT_EQ(cameraIdentifierCandidates(std::string("A1"), std::string("Nikon Z9")),
              (std::vector<std::string>{"A1", "Nikon Z9"}));
}

}  // namespace
}  // namespace lumora
