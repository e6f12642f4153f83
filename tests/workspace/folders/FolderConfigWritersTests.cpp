/*
 * Checks that two strips and a phone, all writing the same stored folder configuration, do not
 * undo each other's edits. A table pairs one writer's edit with a later edit by another writer.
 * Each pair runs against its own set of writers, with the run loop drained after each edit, and
 * then both edits must be found in storage and both strips must show the stored value. An edit is
 * a pair of closures, one that makes it and one that recognises it afterwards, so a new ordering
 * needs only a new row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "workspace/SharedFileWritersFixture.h"

namespace lumora::testing {
namespace {

class FolderConfigWritersTest : public SharedFileWritersFixture {
protected:
    std::string chosen(const std::string& name) const { return (folder / name).string(); }
};

// One writer's edit and what the files must hold after it, whatever was written next.
struct FolderEdit {
    const char* name;
    std::function<void(Writers&)> make;
    // Gets the configuration read back from storage, but may ignore it and look at another stored
    // value, as the theme edit does.
    std::function<bool(const FolderConfig&)> holds;
};

TEST_F(FolderConfigWritersTest, EveryWritersEditOfTheFolderFileOutlastsTheNextWrite) {
    const auto day2 = chosen("Shoot/Day 2");
    const auto exports = chosen("Shoot/Exports");
    const auto day3 = chosen("Shoot/Day 3");
    const FolderEdit firstCapture{
        "the first strip's capture folder",
        [&](auto& strips) { strips.first.folders().setCaptureFolderPath(day2); },
        [&](const FolderConfig& stored) { return stored.capturePath == day2; }};
    const FolderEdit secondCapture{
        "the second strip's capture folder",
        [&](auto& strips) { strips.second.folders().setCaptureFolderPath(day3); },
        [&](const FolderConfig& stored) { return stored.capturePath == day3; }};
    const FolderEdit secondOutput{
        "the second strip's output folder",
        [&](auto& strips) { strips.second.folders().setOutputFolderPath(exports); },
        [&](const FolderConfig& stored) { return stored.outputPath == exports; }};
    const FolderEdit secondFilter{
        "the second strip's select filter",
        [](auto& strips) { strips.second.folders().applySelectFilter({.ratings = {4}}); },
        [](const FolderConfig& stored) { return stored.selectFilter.ratings == std::set<int>{4}; }};
    const FolderEdit secondPreset{
        "the second strip's preset save",
        [this](auto& strips) {
            // The name has to be waiting in the prompter before the save asks for it.
            prompter.enterText("Look B");
            EXPECT_TRUE(strips.second.presets().promptSaveCurrentPreset());
        },
        [this](const FolderConfig& stored) {
            // The preset holds the folder choice the file holds.
            const auto preset = storage().loadSavedProfile("Look B", SessionWorkflowMode::multi);
            // A profile that was not saved counts as a failure, not a crash. Comparing the whole
            // configuration means the preset must also contain the edit made before it, here the
            // first strip's capture folder.
            return preset && preset->folderConfig == stored;
        }};
    const FolderEdit phoneFilter{"the phone's select filter",
                                 [this](auto& strips) {
                                     phoneEdits(strips.first, [](OrvoHelperSnapshot& sent) {
                                         sent.selectFilter = OrvoHelperSelectFilter{
                                             .mode = "any", .colorTags = {2}};
                                     });
                                 },
                                 [](const FolderConfig& stored) {
                                     return stored.selectFilter.colorTags == std::set<int>{2};
                                 }};
    const FolderEdit phoneTheme{
        "the phone's theme, its snapshot carrying the folder state back",
        [this](auto& strips) {
            // Only the theme differs in what the phone sends. If the rest of its snapshot were
            // stale and written back, the filter set by the strip before it would be lost.
            phoneEdits(strips.first, [](OrvoHelperSnapshot& sent) { sent.themeColor = "blue"; });
        },
        [this](const FolderConfig&) { return storedSettings().themeColor == ThemeColor::blue; }};

    struct Row {
        // Held by reference, so each edit in the table must be a named local that outlives the
        // rows.
        const FolderEdit& before;
        const FolderEdit& after;
    };
    // The two edits of a row set different values. The two capture edits are not paired, because
    // both set capturePath and the later one would rightly replace the earlier.
    const std::vector<Row> rows = {
        // Strip then strip.
        {firstCapture, secondFilter},
        {secondOutput, firstCapture},
        {firstCapture, secondPreset},
        // Phone then strip.
        {phoneFilter, secondCapture},
        {phoneFilter, secondOutput},
        // Strip then phone.
        {secondCapture, phoneFilter},
        {secondFilter, phoneTheme},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.before.name) + ", then " + row.after.name);
        auto strips = openWriters();

        row.before.make(strips);
        // Lets work already posted to the loop finish, so the second edit starts from a settled
        // state.
        runLoop.runUntilIdle();
        row.after.make(strips);
        runLoop.runUntilIdle();

        const auto stored = storedFolderConfig();
        EXPECT_TRUE(row.before.holds(stored));
        EXPECT_TRUE(row.after.holds(stored));
        // Both strips show what the file holds.
        EXPECT_EQ(strips.first.folders().state().folderConfig, stored);
        EXPECT_EQ(strips.second.folders().state().folderConfig, stored);
        expectNoEchoOf(storage().folderConfigURL());
    }
}

}  // namespace
}  // namespace lumora::testing
