#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mobile/apply/HelperSnapshotConversions.h"

namespace lumora {
namespace {

using Comparison = RatingFilterComparison;

TEST(HelperSnapshotConversions, SelectFilterKeepsWhatItKnowsAndNormalises) {
    struct Case {
        const char* name;
        OrvoHelperSelectFilter sent;
        SelectFilterScope currentScope;
        SelectFilter expected;
    };
    const Case cases[] = {
        {"known texts",
         {.scope = "captureFolder",
          .mode = "any",
          .ratings = {0, 3, 3, 6, -1},
          .colorTags = {1, 7, 8},
          .ratingComparisons = std::map<std::int64_t, std::string>{{3, "atLeast"}}},
         SelectFilterScope::session,
         {.scope = SelectFilterScope::captureFolder,
          .mode = SelectFilterMode::any,
          .ratings = {0, 3},
          .colorTags = {1, 7},
          .ratingComparisons = {{3, Comparison::atLeast}}}},
        {"unknown mode and scope words",
         {.scope = "Session", .mode = "ALL", .ratings = {2}, .colorTags = {}},
         SelectFilterScope::captureFolder,
         {.scope = SelectFilterScope::captureFolder,
          .mode = SelectFilterMode::any,
          .ratings = {2}}},
        {"no scope keeps the current one",
         {.mode = "any", .ratings = {}, .colorTags = {4}},
         SelectFilterScope::session,
         {.scope = SelectFilterScope::session, .colorTags = {4}}},
        {"comparisons with other words, of rating 0 or out of range, are dropped",
         {.mode = "any",
          .ratings = {0, 1, 2, 5},
          .colorTags = {},
          .ratingComparisons = std::map<std::int64_t, std::string>{{0, "atMost"},
                                                                   {1, "AtMost"},
                                                                   {2, "equal"},
                                                                   {5, "atMost"},
                                                                   {4294967297, "atLeast"}}},
         SelectFilterScope::session,
         {.ratings = {0, 1, 2, 5},
          .ratingComparisons = {{2, Comparison::equal}, {5, Comparison::atMost}}}},
        {"mode all keeps one rating",
         {.mode = "all", .ratings = {1, 4}, .colorTags = {2}},
         SelectFilterScope::session,
         [] {
             SelectFilter filter{
                 .mode = SelectFilterMode::all, .ratings = {1, 4}, .colorTags = {2}};
             filter.normalize();
             return filter;
         }()},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(helperSelectFilter(each.sent, each.currentScope), each.expected) << each.name;
    }
}

TEST(HelperSnapshotConversions, LightColumnsAreExactRawValuesOrAllOfThem) {
    using Field = LightSettingsField;
    const auto all = OrvoLightSettingsTable::allColumns();
    struct Case {
        std::vector<std::string> sent;
        std::set<Field> expected;
    };
    const Case cases[] = {
        {{"power", "colorTemperature", "power"}, {Field::power, Field::colorTemperature}},
        {{"Power", "meter ", "label"}, {Field::label}},
        {{"POWER", ""}, all},
        {{}, all},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(lightSettingsColumns(each.sent), each.expected)
            << ::testing::PrintToString(each.sent);
    }
}

TEST(HelperSnapshotConversions, LightGroupsAreCopiedAsSentWithTheirTwoDefaults) {
    const Uuid id = Uuid::random();
    const OrvoHelperLightGroup sent{.id = id,
                                    .group = " b ",
                                    .channel = "4",
                                    .label = "Key",
                                    .type = "Strobe",
                                    .modifier = "Softbox",
                                    .power = "7.0",
                                    .meter = "f/8",
                                    .distance = "2 m",
                                    .colorTemperature = " 3200 "};
    const auto row = lightGroupSettings(sent);
    EXPECT_EQ(row.id, id);
    EXPECT_EQ(row.group, " b ");
    EXPECT_EQ(row.channel, "4");
    EXPECT_EQ(row.label, "Key");
    EXPECT_EQ(row.type, "Strobe");
    EXPECT_EQ(row.modifier, "Softbox");
    EXPECT_EQ(row.power, "7.0");
    EXPECT_EQ(row.meter, "f/8");
    EXPECT_EQ(row.distance, "2 m");
    EXPECT_EQ(row.colorTemperature, " 3200 ");

    auto bare = sent;
    bare.channel.reset();
    for (const auto* blank : {"", "  ", "\n\t"}) {
        bare.colorTemperature = blank;
        const auto defaulted = lightGroupSettings(bare);
        EXPECT_EQ(defaulted.channel, "");
        EXPECT_EQ(defaulted.colorTemperature, "5600") << ::testing::PrintToString(blank);
    }
}

}  // namespace
}  // namespace lumora
