/*
 * Tests the functions that turn records received from the helper into the application's own
 * settings: select filters, light table columns and rows, and the options for exposure brackets,
 * focus brackets and plates. Each test passes a sent record to one conversion and compares the
 * result with the expected settings. The common theme is input that decoded correctly but holds
 * unknown words, numbers out of range or missing options, which the conversions drop, clamp or
 * replace with a default instead of failing. The tests share no data.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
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
        // The scope in force before the message arrives, which the conversion falls back on when
        // the sent one is missing or unknown.
        SelectFilterScope currentScope;
        SelectFilter expected;
    };
    // Ratings from 0 to 5 and colour tags from 1 to 7 survive, so 6, -1 and tag 8 disappear and
    // the repeated 3 collapses into one. Words must match exactly: "Session" leaves the current
    // scope in place and "ALL" becomes any. The key 4294967297 is 2^32 + 1, which would turn into
    // the valid rating 1 if it were narrowed to 32 bits before the range check.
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
             // Built by a function called on the spot because normalize() changes the filter in
             // place. The expectation therefore follows whatever normalize() does with two ratings
             // in mode all, instead of repeating that rule here.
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
    // Taken from the table itself, so this test does not need changing when a column is added.
    const auto all = OrvoLightSettingsTable::allColumns();
    struct Case {
        std::vector<std::string> sent;
        std::set<Field> expected;
    };
    // Matching is exact, including capitals and blanks: of "Power", "meter " and "label" only the
    // last is known. Repeated names collapse in the set. If nothing matches, or nothing was sent,
    // the result is all columns rather than none.
    const Case cases[] = {
        {{"power", "colorTemperature", "power"}, {Field::power, Field::colorTemperature}},
        {{"Power", "meter ", "label"}, {Field::label}},
        {{"POWER", ""}, all},
        {{}, all},
    };
    for (const auto& each : cases) {
        // The rows have no names, so the sent list is printed to identify the failing one.
        EXPECT_EQ(lightSettingsColumns(each.sent), each.expected)
            << ::testing::PrintToString(each.sent);
    }
}

TEST(HelperSnapshotConversions, LightGroupsAreCopiedAsSentWithTheirTwoDefaults) {
    // A random identifier, so the check below cannot pass on a value fixed in the conversion.
    const Uuid id = Uuid::random();
    // Group and colour temperature carry surrounding blanks on purpose: both must arrive
    // untrimmed, as texts to be shown the way they were typed.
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

    // Starts from the full row and takes away just the two values that have defaults. A channel
    // that was not sent becomes an empty text.
    auto bare = sent;
    bare.channel.reset();
    // Spaces, line breaks and tabs alone count as no colour temperature, which then becomes 5600.
    // The blank test must not alter other values, since " 3200 " above keeps its spaces.
    for (const auto* blank : {"", "  ", "\n\t"}) {
        bare.colorTemperature = blank;
        const auto defaulted = lightGroupSettings(bare);
        EXPECT_EQ(defaulted.channel, "");
        EXPECT_EQ(defaulted.colorTemperature, "5600") << ::testing::PrintToString(blank);
    }
}

TEST(HelperSnapshotConversions, ExposureBracketSettingsAreReadInTheWiresWords) {
    struct Case {
        const char* name;
        OrvoHelperExposureBracketSettings sent;
        ExposureBracketOptions expected;
    };
    // A complete, valid record from which the cases below are derived, each changing one field.
    const OrvoHelperExposureBracketSettings base{.shots = 5,
                                                 .increment = 2,
                                                 .driver = "ISO",
                                                 .order = "- > = > +",
                                                 .colorTag = "None",
                                                 .useNaming = true,
                                                 .namingToken = "[IMAGE NAME]_[EV]",
                                                 .includeIndicator = true,
                                                 .insertBeforeCounter = false};
    // What base must convert to. The order "- > = > +" reads as low, neutral, high, and the colour
    // "None" means no tag. The naming token goes into the template, while prefix and suffix stay
    // empty.
    const ExposureBracketOptions read{.shotCount = 5,
                                      .incrementClicks = 2,
                                      .driver = ExposureBracketDriver::iso,
                                      .order = ExposureBracketOrder::lowNeutralHigh,
                                      .useAffixNaming = true,
                                      .namingTemplate = "[IMAGE NAME]_[EV]",
                                      .prefix = "",
                                      .suffix = "",
                                      .includeExposureIndicator = true,
                                      .insertAffixBeforeCounter = false,
                                      .colorTag = std::nullopt};
    // Takes its value by copy, applies the change and returns it, so base and read stay untouched
    // and each case states only what differs.
    const auto with = [](auto value, auto change) {
        change(value);
        return value;
    };
    // Increments are clamped to 1 to 3, so 0 gives 1 and 9 gives 3. Drivers are matched without
    // regard to case, but the raw value of an order must match exactly. The rows for an unknown
    // driver and an unknown order expect read unchanged because the fallbacks, iso and
    // lowNeutralHigh, are the values base already leads to. A count of 2^40 must stop at the
    // largest int; cutting it to 32 bits would give 0.
    const std::vector<Case> cases = {
        {"as sent", base, read},
        {"increment 0", with(base, [](auto& s) { s.increment = 0; }),
         with(read, [](auto& o) { o.incrementClicks = 1; })},
        {"increment 9", with(base, [](auto& s) { s.increment = 9; }),
         with(read, [](auto& o) { o.incrementClicks = 3; })},
        {"driver in capitals", with(base, [](auto& s) { s.driver = "SHUTTER"; }),
         with(read, [](auto& o) { o.driver = ExposureBracketDriver::shutter; })},
        {"unknown driver", with(base, [](auto& s) { s.driver = "aperture"; }), read},
        {"order as symbols", with(base, [](auto& s) { s.order = "= > - > +"; }),
         with(read, [](auto& o) { o.order = ExposureBracketOrder::neutralLowHigh; })},
        {"order as raw value", with(base, [](auto& s) { s.order = "lowHighNeutral"; }),
         with(read, [](auto& o) { o.order = ExposureBracketOrder::lowHighNeutral; })},
        {"order with a capital", with(base, [](auto& s) { s.order = "NeutralLowHigh"; }), read},
        {"colour with blanks and a capital", with(base, [](auto& s) { s.colorTag = " Blue\n"; }),
         with(read, [](auto& o) { o.colorTag = 5; })},
        {"shots beyond an int", with(base, [](auto& s) { s.shots = std::int64_t{1} << 40; }),
         with(read, [](auto& o) { o.shotCount = std::numeric_limits<int>::max(); })},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(exposureBracketOptions(each.sent), each.expected) << each.name;
    }
}

TEST(HelperSnapshotConversions, FocusAndPlateSettingsKeepTheirBoundsAndDefaults) {
    // Leaves doubleTapStepTwo and openLiveView unset, so the first conversion shows their
    // defaults: false and true.
    OrvoHelperFocusBracketSettings focus{.shots = 12,
                                         .step = 0,
                                         .colorTag = "purple",
                                         .useNaming = true,
                                         .namingToken = "[IMAGE NAME]_[COUNTER]",
                                         .counter = 3,
                                         .insertBeforeCounter = true,
                                         .useTwoDigitCounter = true,
                                         .resetFocusWhenComplete = false};
    auto options = focusBracketOptions(focus);
    // The step is clamped at both ends: 0 becomes 1 here, and 9 becomes 4 in the second
    // conversion.
    EXPECT_EQ(options.focusStep, 1);
    EXPECT_EQ(options.shotCount, 12);
    EXPECT_EQ(options.focusCounterValue, 3);
    EXPECT_EQ(options.colorTag, 7);
    EXPECT_FALSE(options.doubleTapStepTwo);
    EXPECT_TRUE(options.openLiveView);
    EXPECT_FALSE(options.openInHeliconFocus);
    EXPECT_FALSE(options.resetFocusWhenComplete);
    EXPECT_EQ(options.prefix, "");
    EXPECT_EQ(options.suffix, "");
    // The same record is changed and converted again. The two options now carry the opposite of
    // their defaults, which shows that a sent value wins, and the unknown colour "violet" gives no
    // tag, where "purple" gave 7.
    focus.step = 9;
    focus.doubleTapStepTwo = true;
    focus.openLiveView = false;
    focus.colorTag = "violet";
    options = focusBracketOptions(focus);
    EXPECT_EQ(options.focusStep, 4);
    EXPECT_TRUE(options.doubleTapStepTwo);
    EXPECT_FALSE(options.openLiveView);
    EXPECT_EQ(options.colorTag, std::nullopt);

    struct PlateCase {
        const char* position;
        PlateAffixPosition expected;
    };
    // Only the exact word "prefix" selects the prefix. A capital letter or an unknown word falls
    // back to suffix, so the position is always one of the two.
    for (const auto& each : {PlateCase{"prefix", PlateAffixPosition::prefix},
                             PlateCase{"Prefix", PlateAffixPosition::suffix},
                             PlateCase{"middle", PlateAffixPosition::suffix}}) {
        const auto plate = plateCaptureOptions({.count = 4,
                                                .useNaming = true,
                                                .affixPosition = each.position,
                                                .token = " [PLATE] ",
                                                .colorTag = "Green",
                                                .insertBeforeCounter = true});
        // The token keeps its surrounding blanks, which become part of the name affix, while the
        // colour is recognised despite its capital and becomes tag 4.
        EXPECT_EQ(plate, (PlateCaptureOptions{.useAffixNaming = true,
                                              .affixPosition = each.expected,
                                              .affixText = " [PLATE] ",
                                              .insertAffixBeforeCounter = true,
                                              .colorTag = 4}))
            << each.position;
    }
}

}  // namespace
}  // namespace lumora
