/*
 * Checks that a run which has lost its data folder to another run can no longer alter it. The root
 * is first filled by accepted writes, then a snapshot of its files is taken and the refusal
 * switched on, and each change in a list is tried against that snapshot. Stores for capture modes
 * and reference files share the main store's writing rule, so their refusals are seen by the same
 * watch.
 */
#include <functional>
#include <map>

#include "capture/ModePresetStore.h"
#include "platform/AtomicFile.h"
#include "references/ReferenceFileLibraryStore.h"
#include "storage/OrvoStorageFixture.h"

namespace lumora::testing {
namespace {

class OrvoStorageHeldRootTests : public OrvoStorageFixture {
protected:
    // Every file under the root with what it holds.
    std::map<std::filesystem::path, std::string> filesUnderRoot() const {
        // Keyed by path, so two snapshots compare equal whatever order the directory walk returns.
        std::map<std::filesystem::path, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root())) {
            // Folders are recorded as "/", so that an empty folder made or removed also shows up
            // as a difference. A file that cannot be read counts as empty.
            files[entry.path()] =
                entry.is_regular_file() ? platform::readWholeFile(entry.path()).value_or("") : "/";
        }
        return files;
    }
};

// A run whose data folder was replaced and is now another run's changes nothing under the root:
// no write, no removal, no folder made, each refusal counted as a failed write that says why.
TEST_F(OrvoStorageHeldRootTests, NoChangeReachesARootThisRunNoLongerHolds) {
    auto& store = storage();
    ASSERT_TRUE(store.writeSettings(OrvoSettings{}));
    ASSERT_TRUE(store.saveSetNames({{1, "FromFirst"}}));
    // Set 3 gets a table, and a preset load is begun below, so that the removals and the ended
    // load further down have something to act on.
    ASSERT_TRUE(store.saveLightSettingsTable(2, OrvoLightSettingsTable::defaultGroups(2), {}, 3));
    ASSERT_TRUE(store.beginPresetLoad(PresetLoadInProgress{.name = "Earlier", .workspace = 1}));
    // The feature stores on the same root write by the store's rule.
    ModePresetStore modePresets(root(), store.storedFileWriting());
    // Receives the writing rule from the store instead of writing on its own, which is what lets
    // the root's refusal reach an import.
    ReferenceFileLibraryStore references(
        root(), ReferenceFileLibraryNames::referenceFiles(), clock, [] { return Uuid::random(); },
        store.storedFileWriting());
    // The import needs a real source file, made before the snapshot so that it cannot count as a
    // change.
    writeFile(folder / "brief.pdf", "%PDF");
    // Results are ignored here because some of these calls return nothing useful; the watch in the
    // loop judges each of them alike.
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"settings",
         [&] { (void)store.writeSettings(OrvoSettings{.themeColor = ThemeColor::blue}); }},
        {"a Set name", [&] { store.updateSetNames([](auto& names) { names[1] = "FromSecond"; }); }},
        {"named camera presets", [&] { (void)store.saveNamedCameraSettingsPresets({}); }},
        {"a saved preset", [&] { store.saveProfile(OrvoSavedProfile{.name = "Later"}); }},
        {"a preset load begun",
         [&] { store.beginPresetLoad(PresetLoadInProgress{.name = "Later", .workspace = 2}); }},
        {"a preset load ended", [&] { store.endPresetLoad(1); }},
        {"the light tables cleared", [&] { store.clearLightSettingsTables(); }},
        {"the adjust states cleared", [&] { store.clearCaptureOneAdjustStates(); }},
        {"a Set's files removed", [&] { store.removeSetWorkspaceFiles(3); }},
        {"a capture mode preset",
         [&] { (void)modePresets.saveExposurePreset("Look", ExposureBracketOptions{}); }},
        {"a reference file imported",
         [&] {
             (void)references.importFiles({folder / "brief.pdf"}, ReferenceFileScope::general, 1,
                                          "Shoot");
         }},
    };
    const auto before = filesUnderRoot();
    // Set only after the seeding and the snapshot, as the writes above have to succeed. The text
    // names the root and ends in the phrase for a folder held by another run, from which
    // heldByAnotherLumora is expected.
    rootRefusal =
        "\"" + root().string() + "\" was replaced, and " + std::string(heldByAnotherLumoraText);
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // A fresh watch for each change keeps one refusal from vouching for the next change.
        const StorageWriteWatch watch(store);
        change();
        ASSERT_TRUE(watch.failure());
        EXPECT_EQ(watch.failure()->problem, StorageWriteProblem::heldByAnotherLumora);
        // Compared after every change rather than once at the end, so the trace names the one that
        // got through.
        EXPECT_EQ(filesUnderRoot(), before);
    }
    EXPECT_EQ(store.rootWriteProblem(), StorageWriteProblem::heldByAnotherLumora);
    // Reading still works on a lost root, and shows the first name rather than the refused edit.
    EXPECT_EQ(store.loadSetNames(), (SlotMap<std::string>{{1, "FromFirst"}}));
}

}  // namespace
}  // namespace lumora::testing
