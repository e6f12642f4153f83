/*
 * Checks three sides of a folder configuration: resetting its select filter, its stored JSON form,
 * and equality of its optional paths. Each test builds its own configuration, so the steps depend
 * on each other within a test but not between tests.
 */
#include <gtest/gtest.h>

#include "model/FolderConfig.h"
#include "model/StoredJson.h"

namespace lumora {
namespace {

TEST(FolderConfig, ClearingKeepsTheScopeAndReportsAChange) {
    FolderConfig config;
    EXPECT_FALSE(config.clearSelectFilter()) << "an empty filter in mode any stays";

    // Mode all counts as something to clear even with nothing chosen, while the scope survives the
    // reset.
    config.selectFilter.scope = SelectFilterScope::captureFolder;
    config.selectFilter.mode = SelectFilterMode::all;
    EXPECT_TRUE(config.clearSelectFilter());
    EXPECT_EQ(config.selectFilter.mode, SelectFilterMode::any);
    EXPECT_EQ(config.selectFilter.scope, SelectFilterScope::captureFolder);

    // Clearing must also drop the comparisons, or the next call would still find something to
    // change.
    config.selectFilter.ratings = {4};
    config.selectFilter.ratingComparisons = {{4, RatingFilterComparison::atLeast}};
    EXPECT_TRUE(config.clearSelectFilter());
    EXPECT_TRUE(config.selectFilter.ratings.empty());
    EXPECT_TRUE(config.selectFilter.ratingComparisons.empty());
    EXPECT_FALSE(config.clearSelectFilter());
}

TEST(FolderConfig, JsonLeavesAbsentPathsOutAndRequiresTheFilter) {
    FolderConfig config;
    config.capturePath = "/Volumes/A/Capture";
    const Json json = config;
    EXPECT_TRUE(json.contains("capturePath"));
    EXPECT_FALSE(json.contains("outputPath"));
    EXPECT_TRUE(json.contains("selectFilter"));
    EXPECT_EQ(decodeStored<FolderConfig>(json.dump()), config);

    // The filter key is required, yet its object may be empty. A path of the wrong type fails the
    // whole record.
    EXPECT_FALSE(decodeStored<FolderConfig>(R"({"capturePath":"/a"})"));
    const auto minimal = decodeStored<FolderConfig>(R"({"selectFilter":{}})");
    ASSERT_TRUE(minimal);
    EXPECT_EQ(*minimal, FolderConfig{});
    EXPECT_FALSE(decodeStored<FolderConfig>(R"({"selectFilter":{},"outputPath":3})"));
}

TEST(FolderConfig, PathsCompareAsCanonicallyEquivalentText) {
    FolderConfig composed;
    composed.outputPath = "/Caf\u00e9";
    FolderConfig decomposed;
    decomposed.outputPath = "/Cafe\u0301";
    EXPECT_EQ(composed, decomposed);
    // An absent path is unequal to a present one.
    decomposed.outputPath.reset();
    EXPECT_NE(composed, decomposed);
}

}  // namespace
}  // namespace lumora
