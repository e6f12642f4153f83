/*
 * Covers the two files a set owns: a light settings table and an adjust state, each stored as
 * set-N.json in its own folder. Slots below 1 are treated as set 1, and set 1 alone falls back to
 * an older single file in the root while it has no file of its own. Saves normalize the table,
 * loads of adjust states may relocate the asset paths in them, and removal or clearing works on
 * the files directly. The tests check results on disk, in the posted notifications and in the log.
 */
#include "OrvoStorageFixture.h"
#include "storage/OrvoStorageValues.h"
#include "support/Unprivileged.h"

namespace lumora::testing {
namespace {

class OrvoStorageSetFilesTests : public OrvoStorageFixture {
protected:
    // Spells the path out by hand and doesn't clamp the number, so a wrong path or a missing clamp
    // in the store shows up as a missing file.
    std::filesystem::path lightFile(int n) {
        return root() / "lightSettingsTables" / ("set-" + std::to_string(n) + ".json");
    }
    std::filesystem::path adjustFile(int n) {
        return root() / "captureOneAdjust" / ("set-" + std::to_string(n) + ".json");
    }

    // A store whose relocation moves paths below "/legacy" to "/assets" and records each call.
    OrvoStorage& relocatingStorage() {
        // The callback holds this fixture and appends to relocations. That list is declared before
        // the store, so it is destroyed after it. A second call would replace the store and leave
        // earlier references dangling.
        relocating = std::make_unique<OrvoStorage>(
            OrvoStorage::Options{
                .rootURL = root(),
                .applicationSupportURL = applicationSupport(),
                .relocateAdjustAssetPath =
                    [this](const std::string& path, CaptureOneAdjustTool kind) {
                        // Recorded before the prefix is tested, so paths that come back unchanged
                        // are noted too.
                        relocations.push_back(std::string(toRawValue(kind)) + ":" + path);
                        // "/legacy/" is eight characters long, so "/legacy/a.costyle" loses them
                        // and becomes "/assets/a.costyle". Other paths, the empty one included,
                        // are returned as they came.
                        return path.starts_with("/legacy/") ? "/assets/" + path.substr(8) : path;
                    }},
            notifications, credentials, runLoop);
        return *relocating;
    }

    // The first group's label serves as a marker of which file a table was read from; the rest
    // stays at its defaults.
    static OrvoLightSettingsTable tableWithLabel(const std::string& label) {
        OrvoLightSettingsTable table;
        table.groups[0].label = label;
        return table;
    }

    std::vector<std::string> relocations;
    std::unique_ptr<OrvoStorage> relocating;
};

// The overlay path goes into both imagePath and filePath, so one overlay accounts for two
// relocations. Entry ids are random: two calls with equal paths give unequal states, and tests
// must compare against the same object.
CaptureOneAdjustState stateWithPaths(const std::string& stylePath, const std::string& guidePath,
                                     const std::string& overlayPath) {
    CaptureOneAdjustState state;
    state.styles.entries.push_back(
        {Uuid::random(), "Style",
         SavedStyleReference{.styleName = "Look", .styleFilePath = stylePath}});
    state.styles.selectedID = state.styles.entries[0].id;
    state.guides.entries.push_back(
        {Uuid::random(), "Guides", SavedGuidesReference{.filePath = guidePath}});
    state.overlays.entries.push_back(
        {Uuid::random(), "Overlay",
         SavedOverlayReference{.imagePath = overlayPath, .filePath = overlayPath}});
    return state;
}

TEST_F(OrvoStorageSetFilesTests, LightTablesOfLowSetsFallBackToSetOneThenToTheOlderFile) {
    auto& store = storage();
    writeFile(root() / "lightSettingsTable.json", encodeStoredValue(tableWithLabel("older")));
    for (int setSlot : {1, 0, -3}) {
        EXPECT_EQ(store.loadLightSettingsTable(setSlot), tableWithLabel("older")) << setSlot;
    }
    // Set 2 has no file and gets no fallback. Handing it the older table would make one set's
    // lights appear in another.
    EXPECT_FALSE(store.loadLightSettingsTable(2));

    // Slot 0 is written to set-1.json. The older file is still there afterwards, so the next load
    // also proves that the set's own file comes first.
    store.saveLightSettingsTable(6, tableWithLabel("set one").groups, {}, 0);
    EXPECT_TRUE(std::filesystem::exists(lightFile(1)));
    EXPECT_EQ(store.loadLightSettingsTable(-1)->groups[0].label, "set one");
}

// The group count is held between 1 and 26: 40 is stored as 26, 0 as 1, and 8 stays. The groups
// passed in are empty, so the store has to fill them up to at least that count. An empty column
// list stands for all nine columns.
TEST_F(OrvoStorageSetFilesTests, SavingALightTableClampsTheCountAndFillsTheColumns) {
    auto& store = storage();
    struct Case {
        int requested;
        int stored;
    };
    for (auto [requested, stored] : {Case{40, 26}, Case{0, 1}, Case{8, 8}}) {
        SCOPED_TRACE(requested);
        store.saveLightSettingsTable(requested, {}, {LightSettingsField::power}, 2);
        const auto json = parseJson(readFile(lightFile(2)));
        ASSERT_TRUE(json);
        EXPECT_EQ((*json)["groupCount"], stored);
        EXPECT_GE((*json)["groups"].size(), static_cast<std::size_t>(stored));
        EXPECT_EQ((*json)["enabledColumns"], Json::array({"power"}));
    }
    store.saveLightSettingsTable(6, {}, {}, 2);
    EXPECT_EQ(parseJson(readFile(lightFile(2)))->at("enabledColumns").size(), 9u);
}

TEST_F(OrvoStorageSetFilesTests, AnEditOfALightTableStartsFromTheStoredOneAndIsSavedLikeIt) {
    auto& store = storage();
    writeFile(root() / "lightSettingsTable.json", encodeStoredValue(tableWithLabel("older")));
    // Dereferences the stored table unchecked, so it may be used just for slots where a table
    // exists. Count and columns are deliberately set to values a save has to correct.
    const auto edit = [](std::optional<OrvoLightSettingsTable> stored) {
        stored->groupCount = 40;
        stored->enabledColumns.clear();
        return stored;
    };
    std::optional<OrvoLightSettingsTable> seen;
    // Slot 0 leads to set 1, whose table still comes from the older file. The edit must see that
    // content, not a default table.
    ASSERT_TRUE(store.updateLightSettingsTable(0, [&](auto stored) {
        seen = stored;
        return edit(stored);
    }));
    EXPECT_EQ(seen, tableWithLabel("older"));
    const auto saved = store.loadLightSettingsTable(1);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->groupCount, 26);
    EXPECT_EQ(saved->groups[0].label, "older");
    EXPECT_EQ(saved->enabledColumns, OrvoLightSettingsTable::allColumns());
    // Taking the posted names also empties the list, so the check at the end sees just what the
    // two edits without effect post.
    EXPECT_EQ(takePosted(), std::vector<std::string>{sharedSession});

    // Nothing to store, or the same table again: the file stays and nothing is announced.
    ASSERT_TRUE(store.updateLightSettingsTable(1, [](auto) { return std::nullopt; }));
    // An edit that changes nothing still returns true: the result tells whether something failed,
    // not whether a file was written.
    ASSERT_TRUE(store.updateLightSettingsTable(1, [](auto stored) { return stored; }));
    EXPECT_TRUE(takePosted().empty());
}

TEST_F(OrvoStorageSetFilesTests, OlderAdjustStateIsRelocatedIntoTheSetOneFile) {
    auto& store = relocatingStorage();
    const auto older = stateWithPaths("/legacy/a.costyle", "/legacy/g.xml", "/legacy/o.png");
    writeFile(root() / "captureOneAdjust.json", encodeStoredValue(older));

    const auto loaded = store.loadCaptureOneAdjustState(1);
    // Styles come first, then guides, then overlays. The overlay's path appears twice because its
    // two path fields are relocated separately.
    EXPECT_EQ(relocations,
              (std::vector<std::string>{"styles:/legacy/a.costyle", "guides:/legacy/g.xml",
                                        "overlays:/legacy/o.png", "overlays:/legacy/o.png"}));
    EXPECT_EQ(loaded.styles.entries[0].value.styleFilePath, "/assets/a.costyle");
    // Relocation changes paths and leaves ids alone. With new ids, selectedID would point at no
    // entry.
    EXPECT_EQ(loaded.styles.entries[0].id, older.styles.entries[0].id);
    EXPECT_EQ(loaded.styles.selectedID, older.styles.selectedID);
    EXPECT_EQ(loaded.guides.entries[0].value.filePath, "/assets/g.xml");
    EXPECT_EQ(loaded.overlays.entries[0].value.imagePath, "/assets/o.png");
    // The relocated state is saved as set 1's own file, so later loads read that one. The older
    // file is left in place.
    EXPECT_EQ(store.readStoredValue<CaptureOneAdjustState>(adjustFile(1)), loaded);
    EXPECT_TRUE(std::filesystem::exists(root() / "captureOneAdjust.json"));
}

// The style already lies below "/assets" and the other paths are empty, so the state comes back
// equal and the load must not create set-1.json as a side effect.
TEST_F(OrvoStorageSetFilesTests, AdjustStateNeedingNoRelocationIsNotWritten) {
    auto& store = relocatingStorage();
    const auto state = stateWithPaths("/assets/a.costyle", "", "");
    writeFile(root() / "captureOneAdjust.json", encodeStoredValue(state));
    EXPECT_EQ(store.loadCaptureOneAdjustState(0), state);
    EXPECT_FALSE(std::filesystem::exists(adjustFile(1)));

    EXPECT_EQ(store.loadCaptureOneAdjustState(2), CaptureOneAdjustState::empty());
    EXPECT_EQ(store.captureOneAdjustSetURL(-4), adjustFile(1));
}

TEST_F(OrvoStorageSetFilesTests, AFailedAdjustWriteIsReportedToItsCaller) {
    // Callers tell the user a preset was stored only when it was.
    auto& store = storage();
    CaptureOneAdjustState state;
    state.overlays.add({}, "Frame", Uuid::random());
    EXPECT_TRUE(store.writeCaptureOneAdjustState(state, adjustFile(2)).has_value());
    EXPECT_EQ(store.loadCaptureOneAdjustState(2), state);

    // A file used as a parent folder makes the write fail for any user, which permission bits
    // would not do when the tests run as root.
    writeFile(root() / "blocker", "a file where a folder should be");
    const auto failed = store.writeCaptureOneAdjustState(state, root() / "blocker" / "set-2.json");
    EXPECT_FALSE(failed.has_value());
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_TRUE(logLines()[0].starts_with("Lumora storage write failed: "));
}

TEST_F(OrvoStorageSetFilesTests, RemovingASetDeletesItsTwoFilesOnly) {
    auto& store = storage();
    store.saveLightSettingsTable(6, {}, {}, 3);
    store.writeCaptureOneAdjustState(CaptureOneAdjustState::empty(),
                                     store.captureOneAdjustSetURL(3));
    store.saveLightSettingsTable(6, {}, {}, 4);
    writeFile(root() / "lightSettingsTable.json", "older");

    store.removeSetWorkspaceFiles(3);
    // Set 1 has no files of its own here. Removing it must neither log a failure nor touch the
    // older file.
    store.removeSetWorkspaceFiles(1);
    EXPECT_FALSE(std::filesystem::exists(lightFile(3)));
    EXPECT_FALSE(std::filesystem::exists(adjustFile(3)));
    EXPECT_TRUE(std::filesystem::exists(lightFile(4)));
    EXPECT_TRUE(std::filesystem::exists(root() / "lightSettingsTable.json"));
    EXPECT_TRUE(logLines().empty());
}

TEST_F(OrvoStorageSetFilesTests, FileThatCannotBeRemovedIsLoggedAndTheOtherStillGoes) {
    auto& store = storage();
    store.saveLightSettingsTable(6, {}, {}, 2);
    store.writeCaptureOneAdjustState(CaptureOneAdjustState::empty(),
                                     store.captureOneAdjustSetURL(2));
    // Deleting a file needs write permission on its folder. Opening this one lets the unprivileged
    // user remove the adjust file, so the light table's folder is the single obstacle.
    std::filesystem::permissions(root() / "captureOneAdjust", std::filesystem::perms::all);

    ReadOnlyFolder readOnly(root() / "lightSettingsTables");
    // Root ignores permission bits, so the removal runs as another user. The body reports through
    // its returned value, and the expectations stand outside it.
    const auto outcome = asUnprivilegedUser([&]() -> std::expected<void, std::string> {
        log::clearForTests();
        store.removeSetWorkspaceFiles(2);
        const auto lines = logLines();
        // Exactly one line, naming set-2.json: the failure on the light table is logged and the
        // adjust file goes without a message.
        if (lines.size() != 1 || !lines[0].starts_with("Lumora set workspace cleanup failed for "
                                                       "set-2.json: ")) {
            return std::unexpected("expected one cleanup line");
        }
        return {};
    });
    EXPECT_TRUE(outcome) << outcome.error();
    EXPECT_TRUE(std::filesystem::exists(lightFile(2)));
    EXPECT_FALSE(std::filesystem::exists(adjustFile(2)));
}

TEST_F(OrvoStorageSetFilesTests, ClearingEmptiesTheFoldersAndDeletesTheOlderFiles) {
    auto& store = storage();
    store.saveLightSettingsTable(6, {}, {}, 2);
    writeFile(root() / "lightSettingsTable.json", "older");
    writeFile(root() / "captureOneAdjust.json", "older");
    // With the folder gone beforehand, clearing has to cope with its absence and still leave an
    // empty folder behind.
    std::filesystem::remove_all(root() / "captureOneAdjust");

    store.clearLightSettingsTables();
    store.clearCaptureOneAdjustStates();
    for (auto folder : {"lightSettingsTables", "captureOneAdjust"}) {
        EXPECT_TRUE(std::filesystem::is_directory(root() / folder)) << folder;
        EXPECT_TRUE(std::filesystem::is_empty(root() / folder)) << folder;
    }
    EXPECT_FALSE(std::filesystem::exists(root() / "lightSettingsTable.json"));
    EXPECT_FALSE(std::filesystem::exists(root() / "captureOneAdjust.json"));
    EXPECT_TRUE(logLines().empty());
}

}  // namespace
}  // namespace lumora::testing
