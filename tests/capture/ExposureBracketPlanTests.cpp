/*
 * Tests the pure functions that turn a base value, the values a camera offers and a list of click
 * offsets into the values to shoot. Texts are first parsed into seconds or ISO levels and the
 * offered values are sorted by them; where that is impossible, the plan counts positions in the
 * list instead. An empty plan and a missing one mean different things here: empty is a known base
 * with too little room, missing is no plan at all.
 */
#include <gtest/gtest.h>

#include "capture/ExposureBracketPlan.h"

namespace lumora {
namespace {

using Values = std::vector<std::string>;

// Offsets are centred on 0, so five shots reach two steps to each side. Arranging moves only the 0
// and leaves the others in rising order.
TEST(ExposureBracketPlan, OffsetsAndTheirShotOrders) {
    EXPECT_EQ(bracketOffsets(5), (std::vector<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(bracketOffsets(3), (std::vector<int>{-1, 0, 1}));
    EXPECT_EQ(arrange(ExposureBracketOrder::lowNeutralHigh, bracketOffsets(5)),
              (std::vector<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(arrange(ExposureBracketOrder::neutralLowHigh, bracketOffsets(5)),
              (std::vector<int>{0, -2, -1, 1, 2}));
    EXPECT_EQ(arrange(ExposureBracketOrder::lowHighNeutral, bracketOffsets(5)),
              (std::vector<int>{-2, -1, 1, 2, 0}));
}

TEST(ExposureBracketPlan, ParsingShutterAndIsoTexts) {
    // Besides plain units, the table holds the typographic double prime and the fraction slash
    // that a camera may use. A zero divisor gives no value instead of infinity.
    const std::vector<std::pair<std::string, std::optional<double>>> shutter = {
        {"1/250", 0.004},
        {"1/250 s", 0.004},
        {"0.5 sec", 0.5},
        {"4 seconds", 4},
        {"2\"", 2},
        {"2\u2033", 2},
        {"1\u20448", 0.125},
        {"1/0", std::nullopt},
        {"Bulb", std::nullopt},
        {"", std::nullopt},
        {"1/x", std::nullopt},
    };
    for (const auto& [text, seconds] : shutter) {
        const auto parsed = shutterDurationSeconds(text);
        ASSERT_EQ(parsed.has_value(), seconds.has_value()) << text;
        if (seconds) {
            EXPECT_DOUBLE_EQ(*parsed, *seconds) << text;
        }
    }
    // The Lo settings get levels below 100, for example 32 for Lo 1.0, so that they sort under the
    // numbered values. Auto has no level.
    const std::vector<std::pair<std::string, std::optional<double>>> iso = {
        {"ISO 1,600", 1600},    {"H 25600", 25600},
        {"100", 100},           {"Lo 1.0", 32},
        {"Lo 0.7", 40},         {"Lo 0.3", 51},
        {"Auto", std::nullopt}, {"AUTO ISO", std::nullopt},
        {"none", std::nullopt},
    };
    for (const auto& [text, level] : iso) {
        EXPECT_EQ(isoLevel(text), level) << text;
    }
    EXPECT_EQ(normalizedExposureText(" ISO 100 "), "100");
    EXPECT_EQ(normalizedExposureText("1/250s"), "1/250");
    EXPECT_EQ(normalizedExposureText("4 Seconds"), "4");
    EXPECT_EQ(indexOfExposureValue("ISO 100", {"Auto", "100", "200"}), 1u);
    EXPECT_EQ(indexOfExposureValue("1/250s", {"1/125", "1/250"}), 1u);
    EXPECT_EQ(indexOfExposureValue("1 / 250", {"1/125", "1/250"}), 1u);
    EXPECT_EQ(indexOfExposureValue("1/60", {"1/125", "1/250"}), std::nullopt);
}

TEST(ExposureBracketPlan, PlanByLevelSortsTheOfferedValues) {
    // Without Auto, the sorted values are Lo 1.0, 100, 125, 160 and 200. From 200 at index 4,
    // offset -3 gives 100 and -2 gives 125. The result follows the order of the offsets, not of
    // the levels.
    const Values iso = {"Auto", "Lo 1.0", "100", "125", "160", "200"};
    EXPECT_EQ(exposureValuesByLevel(ExposureBracketDriver::iso, "100", iso, {-1, 0, 1}),
              (Values{"Lo 1.0", "100", "125"}));
    EXPECT_EQ(exposureValuesByLevel(ExposureBracketDriver::iso, "ISO 200", iso, {0, -3, -2}),
              (Values{"200", "100", "125"}));
    // Out of range gives an empty plan: no clamping, no second method.
    EXPECT_EQ(exposureValuePlan(ExposureBracketDriver::iso, "Lo 1.0", 1, iso, {-1, 0, 1}),
              Values{});
    EXPECT_EQ(exposureValuesByLevel(ExposureBracketDriver::iso, "Auto", iso, {0}), std::nullopt)
        << "a base without a level is not among the candidates";

    const Values shortToLong = {"1/500", "1/250", "1/125", "1/60"};
    // Sorting by time makes both directions give the same plan, with -1 as the shorter exposure.
    const Values longToShort = {"1/60", "1/125", "1/250", "1/500"};
    for (const auto& list : {shortToLong, longToShort}) {
        EXPECT_EQ(exposureValuesByLevel(ExposureBracketDriver::shutter, "1/250s", list, {-1, 0, 1}),
                  (Values{"1/500", "1/250", "1/125"}));
    }
    // The same time written twice is two candidates, two clicks, in list order.
    EXPECT_EQ(exposureValuesByLevel(ExposureBracketDriver::shutter, "1/250",
                                    {"1/500", "1/250", "1/250 s", "1/125"}, {-1, 0, 1, 2}),
              (Values{"1/500", "1/250", "1/250 s", "1/125"}));
}

TEST(ExposureBracketPlan, PlanByListPositionFollowsTheShutterListsDirection) {
    const Values shortToLong = {"1/500", "1/250", "1/125"};
    const Values longToShort = {"1/125", "1/250", "1/500"};
    EXPECT_EQ(shutterListDirection(shortToLong), 1);
    EXPECT_EQ(shutterListDirection(longToShort), -1);
    // Bulb has no duration, yet a list that starts with it is read as running from long to short.
    EXPECT_EQ(shutterListDirection({"Bulb", "1/500"}), -1);
    EXPECT_EQ(exposureValuesByListIndex(ExposureBracketDriver::shutter, 1, shortToLong, {-1, 1}),
              (Values{"1/500", "1/125"}));
    // With direction -1, the offset is turned round: -1 from index 1 leads to index 2, which is
    // 1/500, and +1 leads to index 0.
    EXPECT_EQ(exposureValuesByListIndex(ExposureBracketDriver::shutter, 1, longToShort, {-1, 1}),
              (Values{"1/500", "1/125"}));
    EXPECT_EQ(exposureValuesByListIndex(ExposureBracketDriver::iso, 0, {"a", "b"}, {-1, 0}),
              std::nullopt);
    // Values without a level fall back to list positions, ISO lists read low to high.
    EXPECT_EQ(exposureValuePlan(ExposureBracketDriver::iso, "B", 1, {"A", "B", "C"}, {-1, 0, 1}),
              (Values{"A", "B", "C"}));
    // Offset -2 from index 1 would be -1, outside the list. Counting by position answers that with
    // no plan, where sorting by level gives an empty one.
    EXPECT_EQ(exposureValuePlan(ExposureBracketDriver::iso, "B", 1, {"A", "B", "C"}, {-2, 0}),
              std::nullopt);
}

}  // namespace
}  // namespace lumora
