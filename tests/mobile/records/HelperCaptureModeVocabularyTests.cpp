/*
 * Pins down the words used for colour tags, exposure bracketing and the plate affix, in both
 * directions: values to text and text back to values. The readers differ in strictness, and
 * unknown text gives no tag or a fixed default rather than an error. Changing a word or a default
 * here changes what the other side of the exchange reads.
 */
#include <gtest/gtest.h>

#include "mobile/records/HelperCaptureModeVocabulary.h"

namespace lumora {
namespace {

TEST(HelperCaptureModeVocabulary, NamesTheSevenColourTagsAndNoneForAnythingElse) {
    // Tags 1 to 7 have names. The neighbours 0 and 8, a negative number and a missing tag all
    // share None, so None cannot be turned back into the number it came from.
    const std::vector<std::pair<std::optional<int>, std::string>> cases = {
        {std::nullopt, "None"}, {0, "None"},   {-1, "None"}, {8, "None"}, {1, "Red"},
        {2, "Orange"},          {3, "Yellow"}, {4, "Green"}, {5, "Blue"}, {6, "Pink"},
        {7, "Purple"},
    };
    for (const auto& [tag, name] : cases) {
        // -99 only marks a missing tag in the failure message.
        EXPECT_EQ(helperColorTagName(tag), name) << (tag ? *tag : -99);
    }
}

TEST(HelperCaptureModeVocabulary, ReadsAColourTagNameTrimmedAndInAnyLetterCase) {
    // Spaces and line breaks are removed at the ends only, so "re d" does not become Red. A digit
    // is not a name either: "5" gives no tag rather than Blue.
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"Red", 1},
        {"orange", 2},
        {"YELLOW", 3},
        {"Green", 4},
        {" Blue\n", 5},
        {"pink", 6},
        {"Purple", 7},
        {"None", std::nullopt},
        {"", std::nullopt},
        {"Tag 8", std::nullopt},
        {"re d", std::nullopt},
        {"5", std::nullopt},
    };
    for (const auto& [name, tag] : cases) {
        EXPECT_EQ(helperColorTag(name), tag) << name;
    }
    // What the computer writes reads back as the same tag.
    for (int tag = 1; tag <= 7; ++tag) {
        EXPECT_EQ(helperColorTag(helperColorTagName(tag)), tag);
    }
}

TEST(HelperCaptureModeVocabulary, WritesAndReadsTheExposureDriver) {
    EXPECT_EQ(helperExposureDriverText(ExposureBracketDriver::iso), "ISO");
    EXPECT_EQ(helperExposureDriverText(ExposureBracketDriver::shutter), "Shutter");
    // Letter case is ignored but, unlike for colour names, surrounding space is not: " Shutter" is
    // unknown text and falls back to iso.
    const std::vector<std::pair<std::string, ExposureBracketDriver>> cases = {
        {"ISO", ExposureBracketDriver::iso},         {"iso", ExposureBracketDriver::iso},
        {"Shutter", ExposureBracketDriver::shutter}, {"SHUTTER", ExposureBracketDriver::shutter},
        {"shutter", ExposureBracketDriver::shutter}, {"aperture", ExposureBracketDriver::iso},
        {" Shutter", ExposureBracketDriver::iso},    {"", ExposureBracketDriver::iso},
    };
    for (const auto& [text, driver] : cases) {
        EXPECT_EQ(exposureBracketDriver(text), driver) << text;
    }
}

TEST(HelperCaptureModeVocabulary, WritesAndReadsTheExposureOrder) {
    // In the written form - is low, = is neutral and + is high, so the signs read from left to
    // right give the order.
    EXPECT_EQ(helperExposureOrderText(ExposureBracketOrder::lowNeutralHigh), "- > = > +");
    EXPECT_EQ(helperExposureOrderText(ExposureBracketOrder::neutralLowHigh), "= > - > +");
    EXPECT_EQ(helperExposureOrderText(ExposureBracketOrder::lowHighNeutral), "- > + > =");
    // Both the signs and a case name are accepted. Whatever matches neither becomes
    // lowNeutralHigh.
    const std::vector<std::pair<std::string, ExposureBracketOrder>> cases = {
        {"- > = > +", ExposureBracketOrder::lowNeutralHigh},
        {"= > - > +", ExposureBracketOrder::neutralLowHigh},
        {"- > + > =", ExposureBracketOrder::lowHighNeutral},
        {"neutralLowHigh", ExposureBracketOrder::neutralLowHigh},
        {"lowHighNeutral", ExposureBracketOrder::lowHighNeutral},
        // Read exactly: another letter case or spacing is no order.
        {"NeutralLowHigh", ExposureBracketOrder::lowNeutralHigh},
        {"=>->+", ExposureBracketOrder::lowNeutralHigh},
        {"", ExposureBracketOrder::lowNeutralHigh},
    };
    for (const auto& [text, order] : cases) {
        EXPECT_EQ(exposureBracketOrder(text), order) << text;
    }
}

TEST(HelperCaptureModeVocabulary, WritesAndReadsThePlateAffixPosition) {
    EXPECT_EQ(helperPlateAffixPositionText(PlateAffixPosition::prefix), "prefix");
    EXPECT_EQ(helperPlateAffixPositionText(PlateAffixPosition::suffix), "suffix");
    EXPECT_EQ(plateAffixPosition("prefix"), PlateAffixPosition::prefix);
    EXPECT_EQ(plateAffixPosition("suffix"), PlateAffixPosition::suffix);
    // Only the exact lower-case word gives prefix. A capital letter is enough to move the affix to
    // the end of the name, since all other text means suffix.
    EXPECT_EQ(plateAffixPosition("Prefix"), PlateAffixPosition::suffix);
    EXPECT_EQ(plateAffixPosition("middle"), PlateAffixPosition::suffix);
}

}  // namespace
}  // namespace lumora
