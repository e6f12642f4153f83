/*
 * Counts the write steps of one uninterrupted run, then repeats that run in a fresh folder for
 * each step number, with a child process killed at that step. A round goes in a fixed order:
 * outside files placed, writes run in the child, stores opened again, folder checked. The parent
 * sees none of the child's memory, so the checks go by what is on disk. The stores share one root
 * and one observer, so a step number points to one place in the whole sequence of writes.
 */
#include <nlohmann/json.hpp>
#include <set>

#include "KilledWrites.h"
#include "OrvoStorageFixture.h"
#include "capture/ModePresetStore.h"
#include "mobile/grants/HelperFolderAccessStore.h"
#include "platform/Bookmarks.h"
#include "references/MoodboardLibraryStore.h"
#include "references/ReferenceFileLibraryStore.h"
#include "support/FakeImageProbe.h"

namespace lumora::testing {
namespace {

// The feature stores that write into the root beside the file store: mode presets, the
// contact-sheet board, a reference library's index and copies, and the devices' folder
// grants. A child process runs their writes and is killed at one chosen step; the next start
// (the file store, then the libraries' own clean-up) must leave every file whole and nothing
// of the cut-short write behind: no temporary file, and no copy that no index lists.
class FeatureStoresKillTests : public OrvoStorageFixture {
protected:
    // The writes, the restart and the checks all derive the root here, so they agree on the
    // folder. The fixture's own root() does not serve, because each round has its own temporary
    // directory.
    static std::filesystem::path rootIn(const std::filesystem::path& applicationSupport) {
        return applicationSupport / "Lumora";
    }

    // Must run before runWrites, which imports these files by path. They lie beside the root, not
    // in it, so the final walk over the root does not take them for leftovers.
    static void placeOutsideFiles(const std::filesystem::path& applicationSupport) {
        writeFile(applicationSupport / "Album" / "A.jpg", "image");
        writeFile(applicationSupport / "Drop" / "brief.pdf", std::string(64 * 1024, 'p'));
        writeFile(applicationSupport / "Drop" / "notes.txt", "notes");
        std::filesystem::create_directories(applicationSupport / "Shoot");
    }

    // Runs both in this process, to count the steps, and in the child, to be killed. A step number
    // means the same place in both only while the order of the calls stays the same.
    static void runWrites(const std::filesystem::path& applicationSupport,
                          const platform::WriteStepObserver& observer) {
        const auto root = rootIn(applicationSupport);
        // No file store is opened in this run, so the root is made by hand before the stores write
        // into it.
        std::filesystem::create_directories(root);
        platform::TestClock clock;
        platform::FakeImageProbe probe;
        platform::FileIdentityBookmarks bookmarks;
        const UuidSource uuids = [] { return Uuid::random(); };

        ModePresetStore presets(root, observer);
        MoodboardLibraryStore board(root, clock, uuids, probe, observer);
        ReferenceFileLibraryStore references(root, ReferenceFileLibraryNames::referenceFiles(),
                                             clock, uuids, observer);
        mobile::HelperFolderAccessStore grants(root / "helperFolderAccess.json", bookmarks, clock,
                                               observer);
        // The second round meets the files the first one wrote, so the kill points cover replacing
        // a file as well as creating it. The results are dropped because the test judges the files
        // left on disk.
        for (const auto* name : {"Look", "Other look"}) {
            (void)presets.saveExposurePreset(name, ExposureBracketOptions{});
            (void)board.replaceWithLiveImages(
                {{.fileURL = applicationSupport / "Album" / "A.jpg", .filename = name}},
                ReferenceFileScope::bySet, 1);
            (void)references.importFiles({applicationSupport / "Drop" / "brief.pdf",
                                          applicationSupport / "Drop" / "notes.txt"},
                                         ReferenceFileScope::general, 1, "Shoot");
            (void)grants.saveGrant({applicationSupport / "Shoot"},
                                   {name, "Studio iPhone", "iPhone", "token"});
        }
    }

    // Runs the writes in a child killed at the numbered step (counted from 1); 0 lets it end.
    static void runWritesKilledAt(const std::filesystem::path& applicationSupport, int killAt) {
        // The namespace has to be named here: inside the class the plain name finds this
        // two-argument member and hides the shared helper.
        testing::runWritesKilledAt(killAt, [&](platform::WriteStepObserver observer) {
            runWrites(applicationSupport, observer);
        });
    }

    // Nothing is called on the reopened store, so its clean-up has to come from opening it. The
    // reference library's clean-up is a call of its own and runs second.
    void startAgain(const std::filesystem::path& applicationSupport) {
        const auto root = rootIn(applicationSupport);
        OrvoStorage reopened({.rootURL = root, .applicationSupportURL = applicationSupport},
                             notifications, credentials, runLoop);
        ReferenceFileLibraryStore(root, ReferenceFileLibraryNames::referenceFiles(), clock, [] {
            return Uuid::random();
        }).removeInterruptedImports();
    }

    // Compares in both directions: first each copy the index lists must exist, then each file in
    // the library folder must be listed.
    static void expectWholeAndNothingLeft(const std::filesystem::path& applicationSupport,
                                          const std::string& context) {
        const auto root = rootIn(applicationSupport);
        for (const auto* file : {"modePresets.json", "moodboardLibrary.json",
                                 "referenceFileLibrary.json", "helperFolderAccess.json"}) {
            // A missing file is accepted, since a kill early in the first round comes before the
            // later stores have written anything.
            if (std::filesystem::exists(root / file)) {
                EXPECT_TRUE(nlohmann::json::accept(readFile(root / file)))
                    << context << ": " << file;
            }
        }
        std::set<std::filesystem::path> listed;
        if (std::filesystem::exists(root / "referenceFileLibrary.json")) {
            const auto index = nlohmann::json::parse(readFile(root / "referenceFileLibrary.json"));
            for (const auto& [key, list] : index.items()) {
                for (const auto& asset : list) {
                    // The index holds paths relative to the root. Joined to it, they compare equal
                    // to the paths the walk below yields.
                    const auto copy = root / asset["storedRelativePath"].get<std::string>();
                    EXPECT_TRUE(std::filesystem::exists(copy)) << context << ": " << copy;
                    listed.insert(copy);
                }
            }
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const auto name = entry.path().filename().string();
            EXPECT_FALSE(platform::atomicWriteTargetName(name) ||
                         name.starts_with(".folder-access"))
                << context << ": " << entry.path();
            // Testing the parent's path takes in copies at any depth and leaves out the index
            // file, whose parent is the root itself.
            if (entry.is_regular_file() && entry.path().parent_path().string().starts_with(
                                               (root / "ReferenceFileLibrary").string())) {
                EXPECT_TRUE(listed.contains(entry.path())) << context << ": " << entry.path();
            }
        }
    }
};

TEST_F(FeatureStoresKillTests, StartAfterAKillAtAnyWriteStepLeavesWholeFilesAndNoLeftovers) {
    // Filled in order, so step number n, counted from 1, has its name at index n - 1.
    std::vector<std::string> steps;
    {
        TemporaryDirectory counted;
        placeOutsideFiles(counted.path());
        runWrites(counted.path(),
                  [&](std::string_view step, const auto&) { steps.emplace_back(step); });
    }
    // Without this check a writer that stopped reporting its steps would lose its kill points and
    // the test would still pass.
    for (auto kind : {"file copied in", "half written", "temporary file flushed", "renamed"}) {
        EXPECT_NE(std::ranges::find(steps, kind), steps.end()) << kind;
    }

    // Both ends are included: three counted steps give rounds 0, 1, 2 and 3, where 0 is the run
    // that is not killed. The helper asserts that the child died by SIGKILL, so a child that
    // reports fewer steps than were counted fails the test.
    for (int killAt = 0; killAt <= static_cast<int>(steps.size()); ++killAt) {
        TemporaryDirectory applicationSupport;
        placeOutsideFiles(applicationSupport.path());
        runWritesKilledAt(applicationSupport.path(), killAt);
        const auto context = killAt == 0 ? std::string("not killed")
                                         : "killed after step " + std::to_string(killAt) + " (" +
                                               steps[killAt - 1] + ")";
        startAgain(applicationSupport.path());
        expectWholeAndNothingLeft(applicationSupport.path(), context);
    }
}

}  // namespace
}  // namespace lumora::testing
