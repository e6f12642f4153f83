/*
 * Tests the saved adjustment state, which holds four preset banks (styles, guides, overlays and
 * exports), and the reference types stored in them. Reading accepts two layouts: the bank keys,
 * and older keys such as savedStyle that hold a single value and become a bank with one selected
 * entry. Writing emits the banks and also repeats a selected value under its older key. The later
 * tests cover the references' own trimming, display names and emptiness, since converted entries
 * take their names from them.
 */
#include <gtest/gtest.h>

#include "model/CaptureOneAdjustState.h"
#include "model/StoredJson.h"

namespace lumora {
namespace {

// Goes through text, so wrong shapes and types surface as an empty optional, as they would for
// stored data.
std::optional<CaptureOneAdjustState> decoded(const Json& json) {
    return decodeStored<CaptureOneAdjustState>(json.dump());
}

// A fresh random id each time, so two entries built from equal names and values still differ.
template <typename Value>
typename AdjustmentPresetBank<Value>::Entry entry(std::string name, Value value) {
    return {Uuid::random(), std::move(name), std::move(value)};
}

TEST(CaptureOneAdjustState, EmptyObjectReadsAsTheEmptyState) {
    EXPECT_EQ(decoded(Json::object()), CaptureOneAdjustState::empty());
    // An empty object is a valid state with nothing saved, but a JSON array is not a state at all.
    EXPECT_FALSE(decoded(Json::array()));
}

TEST(CaptureOneAdjustState, OlderSingleValuesBecomeOneSelectedEntry) {
    auto state = decoded({{"savedStyle", {{"styleName", " Portrait "}}}});
    ASSERT_TRUE(state);
    ASSERT_EQ(state->styles.entries.size(), 1u);
    const auto& styleEntry = state->styles.entries.front();
    EXPECT_EQ(styleEntry.name, "Portrait");
    EXPECT_EQ(styleEntry.value.styleName, "Portrait");
    // The id given to a converted style is fixed, not random, so reading the same older data twice
    // yields equal states and a stable selection.
    EXPECT_EQ(styleEntry.id.string(), "00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(state->styles.selectedEntry(), &styleEntry);
    EXPECT_TRUE(state->guides.entries.empty() && state->overlays.entries.empty() &&
                state->exports.entries.empty());

    struct Case {
        Json json;
        const char* expectedName;
    };
    const Json twoGuides =
        Json::array({{{"edge", "top"}, {"units", "percent"}, {"distance", 10}},
                     {{"edge", "left"}, {"units", "percent"}, {"distance", 20}}});
    // The entry name comes from what the older value holds. Two guides with visible false give "2
    // Guides hidden"; no guide list gives "Guides visible". A path gives its file name without the
    // extension, so "/Shots/A_001.CR3" becomes "A_001". A blank override does not count as a name,
    // which leaves "Saved Style".
    const Case cases[] = {
        {{{"savedGuides", {{"guides", twoGuides}, {"visible", false}}}}, "2 Guides hidden"},
        {{{"savedGuides", {{"visible", true}}}}, "Guides visible"},
        {{{"savedExportRecipes", {{"recipeNames", Json::array()}}}}, "none saved"},
        {{{"savedStyle", {{"imagePath", "/Shots/A_001.CR3"}}}}, "A_001"},
        {{{"savedOverlay", {{"filePath", "/Overlays/Grid.png"}}}}, "Grid"},
        {{{"savedStyle", {{"displayNameOverride", "  "}}}}, "Saved Style"},
    };
    for (const auto& [json, expectedName] : cases) {
        const auto legacy = decoded(json);
        ASSERT_TRUE(legacy) << json;
        // Collecting names from the written form of all four banks proves more than the right
        // name: a stray entry in another bank would make the list longer than one.
        const Json written = *legacy;
        std::vector<std::string> names;
        for (const char* bank : {"styles", "guides", "overlays", "exports"}) {
            for (const auto& stored : written.at(bank).at("entries")) {
                names.push_back(stored.at("name"));
            }
        }
        EXPECT_EQ(names, std::vector<std::string>{expectedName}) << json;
    }
}

TEST(CaptureOneAdjustState, LegacyNamesAreCutToOneHundredTwentyCharacters) {
    std::string longName;
    for (int index = 0; index < 130; ++index) {
        // One visible character made of two code points and three bytes. The 130 of them are 390
        // bytes, and the cut must leave 120 whole pairs, with no accent separated from its letter.
        longName += "e\u0301";
    }
    auto state = decoded({{"savedStyle", {{"styleName", longName}}}});
    ASSERT_TRUE(state);
    std::string expected;
    for (int index = 0; index < 120; ++index) {
        expected += "e\u0301";
    }
    EXPECT_EQ(state->styles.entries.front().name, expected);
}

TEST(CaptureOneAdjustState, PresentBankKeyWinsOverTheOlderValueEvenWhenNull) {
    // The presence of the bank key decides, not its content. A null bank reads as empty and "Old"
    // stays ignored, so a bank the user has emptied is not refilled from the older key.
    for (const Json& banks : {Json{{"entries", Json::array()}}, Json(nullptr)}) {
        auto state = decoded({{"styles", banks}, {"savedStyle", {{"styleName", "Old"}}}});
        ASSERT_TRUE(state);
        EXPECT_TRUE(state->styles.entries.empty());
    }
}

TEST(CaptureOneAdjustState, WritesSelectedValuesUnderTheOlderKeys) {
    // The three banks differ in selection: guides have none, styles select a real entry, and
    // exports hold an id that matches no entry.
    CaptureOneAdjustState state;
    state.guides.entries.push_back(entry("Thirds", SavedGuidesReference{}));
    state.styles.entries.push_back(entry("Portrait", SavedStyleReference{.styleName = "P"}));
    state.styles.selectedID = state.styles.entries.front().id;
    state.exports.entries.push_back(entry("JPEG", SavedExportRecipesReference{{"JPEG", "TIFF"}}));
    state.exports.selectedID = Uuid::random();

    const Json json = state;
    EXPECT_TRUE(json.contains("guides"));
    EXPECT_FALSE(json.contains("savedGuides"));
    EXPECT_EQ(json.at("savedStyle").at("styleName"), "P");
    // The older key needs an entry to copy from. The unmatched id finds none, so
    // savedExportRecipes is left out, yet the id itself is still written in the bank and survives
    // the round trip.
    EXPECT_FALSE(json.contains("savedExportRecipes"));
    EXPECT_FALSE(json.at("guides").contains("selectedID"));
    EXPECT_EQ(json.at("exports").at("selectedID"), state.exports.selectedID->string());
    EXPECT_EQ(state.exports.selectedEntry(), nullptr);

    EXPECT_EQ(decodeStored<CaptureOneAdjustState>(encodeStoredValue(state)), state);
}

TEST(CaptureOneAdjustState, MissingRequiredKeysFailTheWholeState) {
    const Json entryWithoutValue = {{"id", Uuid::random().string()}, {"name", "A"}};
    // One bad part rejects the whole state instead of being skipped. The rows are a bank without
    // entries, an entry without a value, a guide without a distance, recipes without recipeNames,
    // a malformed selected id, and an opacity given as text.
    const Json failing[] = {
        {{"styles", Json::object()}},
        {{"styles", {{"entries", Json::array({entryWithoutValue})}}}},
        {{"savedGuides", {{"guides", Json::array({{{"edge", "top"}, {"units", "mm"}}})}}}},
        {{"savedExportRecipes", Json::object()}},
        {{"overlays", {{"entries", Json::array()}, {"selectedID", "not-a-uuid"}}}},
        {{"savedOverlay", {{"opacity", "full"}}}},
    };
    for (const auto& json : failing) {
        EXPECT_FALSE(decoded(json)) << json;
    }
}

TEST(SavedAdjustmentReferences, ReadingTrimsTextsAndFillsOverlayDefaults) {
    auto overlay = decodeStored<SavedOverlayReference>(R"({"name":" Grid\n","visible":true})");
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->name, "Grid");
    // Opacity and scale default to 100 and the positions to 0, so an overlay stored without them
    // reads as full size and centred on zero offsets.
    EXPECT_EQ(overlay->opacity, 100);
    EXPECT_EQ(overlay->scale, 100);
    EXPECT_EQ(overlay->horizontalPosition, 0);
    EXPECT_EQ(overlay->verticalPosition, 0);

    auto guide =
        decodeStored<SavedGuideDefinition>(R"({"edge":" top","units":"mm","distance":12})");
    ASSERT_TRUE(guide);
    // Guide edges, unlike overlay names, are kept untrimmed, and the space carries through into
    // the id. The distance is written with a decimal part even when whole, so 12 becomes "12.0".
    EXPECT_EQ(guide->edge, " top");
    EXPECT_EQ(guide->id(), " top|mm|12.0");
    EXPECT_EQ((SavedGuideDefinition{"left", "percent", 33.5}).id(), "left|percent|33.5");

    auto recipes = decodeStored<SavedExportRecipesReference>(R"({"recipeNames":[" JPEG "]})");
    ASSERT_TRUE(recipes);
    // Recipe names are also read as they stand; trimming them is left to uniqueTrimmedNames.
    EXPECT_EQ(recipes->recipeNames.front(), " JPEG ");
}

TEST(SavedAdjustmentReferences, DisplayNamesAndSummaries) {
    // An image name wins over the style file, and an empty style name does not get in the way.
    // Without the image name the file name supplies "B".
    EXPECT_EQ(
        (SavedStyleReference{.imageName = "A", .styleName = "", .styleFilePath = "/s/B.costyle"})
            .displayName(),
        "A");
    EXPECT_EQ((SavedStyleReference{.styleFilePath = "/s/B.costyle"}).displayName(), "B");
    EXPECT_EQ((SavedGuidesReference{.visible = true, .guides = {{"top", "mm", 1}}}).displayName(),
              "1 Guide");
    // Visibility defaults to false, hence "hidden" here although the flag is not set. The count
    // picks between "Guide" and "Guides", and a file path takes precedence over both count and
    // visibility.
    EXPECT_EQ((SavedGuidesReference{.guides = {{"top", "mm", 1}}}).displayName(), "1 Guide hidden");
    EXPECT_EQ((SavedGuidesReference{.visible = true, .guides = {{}, {}, {}}}).displayName(),
              "3 Guides");
    EXPECT_EQ((SavedGuidesReference{.filePath = "/g/Thirds.xml"}).displayName(), "Thirds");
    EXPECT_EQ((SavedOverlayReference{.visible = true}).displayName(), "Overlay visible");
    EXPECT_EQ((SavedOverlayReference{}).displayName(), "Overlay hidden");
    EXPECT_EQ((SavedExportRecipesReference{{"JPEG"}}).summary(), "JPEG");
    EXPECT_EQ((SavedExportRecipesReference{{"JPEG", "TIFF"}}).summary(), "2 recipes");

    // Neither a source path nor a display name override makes a style count as saved; a variant id
    // on its own does.
    const SavedStyleReference onlySourceAndOverride{.sourceStyleFilePath = "/x",
                                                    .displayNameOverride = "n"};
    EXPECT_TRUE(onlySourceAndOverride.isEmpty());
    const SavedStyleReference withVariant{.variantID = "v"};
    EXPECT_FALSE(withVariant.isEmpty());
}

TEST(SavedAdjustmentReferences, UniqueTrimmedNamesKeepFirstAppearances) {
    // Duplicates are found after trimming, so " JPEG " and "JPEG" merge, but case is respected and
    // "jpeg" stays. Blank names are dropped.
    EXPECT_EQ(uniqueTrimmedNames({" JPEG ", "JPEG", "", "jpeg", "TIFF"}),
              (std::vector<std::string>{"JPEG", "jpeg", "TIFF"}));
}

TEST(AdjustmentPresetBank, EqualityIsOrderedAndCanonical) {
    const auto first = entry("Caf\u00e9", SavedExportRecipesReference{{"A"}});
    const auto second = entry("B", SavedExportRecipesReference{{"B"}});
    // Both banks share the same two entries, ids included, so only their order can make them
    // unequal.
    AdjustmentPresetBank<SavedExportRecipesReference> bank{{first, second}, std::nullopt};
    AdjustmentPresetBank<SavedExportRecipesReference> reordered{{second, first}, std::nullopt};
    EXPECT_NE(bank, reordered);

    // Re-encoding the accent leaves the banks equal. Setting the selection afterwards must then be
    // what makes them differ, as it is part of equality.
    auto decomposed = bank;
    decomposed.entries.front().name = "Cafe\u0301";
    EXPECT_EQ(bank, decomposed);
    decomposed.selectedID = first.id;
    EXPECT_NE(bank, decomposed);
}

}  // namespace
}  // namespace lumora
