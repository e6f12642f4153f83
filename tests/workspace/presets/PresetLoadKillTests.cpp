#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "storage/KilledWrites.h"
#include "workspace/references/ReferencesFixture.h"

namespace lumora {
namespace {

using Kind = ReferenceLibraryKind;
constexpr auto bySet = ReferenceFileScope::bySet;
const std::string finishedStatus = "Finished interrupted preset load: Look";

// A preset load in a child process killed after one chosen write or deletion step, then a new
// start on what it left. The workspace must be the one before the load or the loaded preset,
// whole, with every copy its libraries list in place.
class PresetLoadKillTest : public testing::ReferencesFixture {
protected:
    // The test kills the load after each of a few hundred steps, and each run syncs every file
    // it writes: on a memory file system those syncs cost nothing.
    PresetLoadKillTest() {
        std::string pattern = "/dev/shm/lumora-test-XXXXXX";
        if (std::filesystem::is_directory("/dev/shm") && ::mkdtemp(pattern.data())) {
            memoryFolder = pattern;
        }
    }
    ~PresetLoadKillTest() override {
        close();
        if (!memoryFolder.empty()) {
            std::filesystem::remove_all(memoryFolder);
        }
    }

    std::filesystem::path workRoot() const {
        return (memoryFolder.empty() ? folder.path() : memoryFolder) / "Lumora";
    }

    void importInto(DockViewModel& model, int slot, Kind kind, const std::string& file) {
        model.sets().selectSet(slot);
        model.references().importFiles(kind, {droppable(file)});
    }

    // The preset "Look": four Sets, each with a name, notes and a reference file, a shot list
    // and a board image on two of them. Then the workspace it is loaded into: three Sets of
    // other names and files, so that the load replaces three Sets and takes one new slot.
    void placeWorkspaceAndPreset() {
        auto& model = start();
        std::vector<int> look{model.sets().setSlots().front()};
        for (int added = 0; added < 3; ++added) {
            look.push_back(*model.sets().addSet(1));
        }
        for (std::size_t index = 0; index < look.size(); ++index) {
            const auto number = std::to_string(index + 1);
            model.setTexts().setName("Look " + number, look[index]);
            model.setTexts().setNotes("Look notes " + number, look[index]);
            importInto(model, look[index], Kind::referenceFiles, "look" + number + ".pdf");
        }
        importInto(model, look[0], Kind::shotLists, "look-shots.pdf");
        const MoodboardLiveImageImport image{.fileURL = droppable("look.jpg"),
                                             .filename = "look.CR3"};
        ASSERT_TRUE(
            model.contactSheet().moodboardStore().replaceWithLiveImages({image}, bySet, look[1]));
        ASSERT_TRUE(model.presets().saveWorkspacePreset("Look"));

        model.sets().removeSet(look[3], 1);
        model.sets().removeSet(look[2], 1);
        for (int slot : {look[0], look[1]}) {
            model.references().removeSetCollections(slot);
            model.contactSheet().removeSetCollection(slot);
        }
        const std::vector<int> old{look[0], look[1], *model.sets().addSet(1)};
        for (std::size_t index = 0; index < old.size(); ++index) {
            const auto number = std::to_string(index + 1);
            model.setTexts().setName("Old " + number, old[index]);
            model.setTexts().setNotes("Old notes " + number, old[index]);
            importInto(model, old[index], Kind::referenceFiles, "old" + number + ".pdf");
        }
        importInto(model, old[2], Kind::callSheets, "old-call.pdf");
        close();
    }

    void restoreRoot(const std::filesystem::path& from) {
        std::filesystem::remove_all(workRoot());
        std::filesystem::copy(from, workRoot(), std::filesystem::copy_options::recursive);
    }

    // Nothing of the process may be open when it forks: the child would close it again.
    void close() {
        windows.clear();
        store.reset();
    }

    // Opens the strip on the root as a start does, the store telling the observer its steps.
    DockViewModel& start(platform::WriteStepObserver observer = {}) {
        close();
        store = std::make_unique<OrvoStorage>(
            OrvoStorage::Options{.rootURL = workRoot(),
                                 .applicationSupportURL = folder.path(),
                                 .writeStepObserver = std::move(observer),
                                 .writeFault = disk.fault()},
            notifications, credentials, runLoop);
        return open();
    }

    // The workspace as the user sees it, Set by Set in order; every listed copy must exist and
    // every copy in a library folder must be listed.
    std::string workspaceSeen(DockViewModel& model, const std::string& context) {
        std::string seen;
        std::set<std::filesystem::path> listed;
        const auto& texts = model.setTexts().state();
        for (int slot : model.sets().setSlots()) {
            const auto name = texts.setNames.find(slot);
            const auto notes = texts.setNotes.find(slot);
            seen += (name != texts.setNames.end() ? name->second : "-") + " / " +
                    (notes != texts.setNotes.end() ? notes->second : "-") + ":";
            for (const auto kind : {Kind::referenceFiles, Kind::shotLists, Kind::callSheets}) {
                const auto& library = model.references().store(kind);
                for (const auto& asset : library.assets(bySet, slot)) {
                    seen += " " + asset.originalFilename;
                    EXPECT_TRUE(std::filesystem::exists(library.fileURL(asset)))
                        << context << ": " << asset.originalFilename;
                    listed.insert(library.fileURL(asset));
                }
            }
            const auto& boards = model.contactSheet().moodboardStore();
            for (const auto& image : boards.assets(bySet, slot)) {
                seen += " board:" + image.originalFilename;
                EXPECT_TRUE(std::filesystem::exists(boards.imageURL(image)))
                    << context << ": " << image.originalFilename;
                listed.insert(boards.imageURL(image));
            }
            seen += "\n";
        }
        for (const char* folderName :
             {"ReferenceFileLibrary", "ShotListLibrary", "CallSheetLibrary", "MoodboardLibrary"}) {
            if (!std::filesystem::exists(workRoot() / folderName)) {
                continue;
            }
            for (const auto& entry :
                 std::filesystem::recursive_directory_iterator(workRoot() / folderName)) {
                if (entry.is_regular_file()) {
                    EXPECT_TRUE(listed.contains(entry.path()))
                        << context << ": no list holds " << entry.path();
                }
            }
        }
        return seen;
    }

    std::filesystem::path memoryFolder;
};

TEST_F(PresetLoadKillTest, AStartAfterAKillAtAnyStepShowsTheOldWorkspaceOrThePresetWhole) {
    placeWorkspaceAndPreset();
    const auto placed = workRoot().parent_path() / "placed";
    std::filesystem::copy(workRoot(), placed, std::filesystem::copy_options::recursive);

    const auto before = workspaceSeen(start(), "before the load");
    // One run without a kill: its steps and the workspace it leaves.
    std::vector<std::string> steps;
    bool counting = false;
    auto& loading = start([&](std::string_view step, const auto&) {
        if (counting) {
            steps.emplace_back(step);
        }
    });
    counting = true;
    ASSERT_TRUE(loading.presets().loadWorkspacePreset("Look"));
    counting = false;
    const auto after = workspaceSeen(start(), "after the load");
    ASSERT_NE(before, after);
    EXPECT_NE(after.find("Look 4 / Look notes 4: look4.pdf"), std::string::npos) << after;
    for (auto kind : {"half written", "renamed", "file deleted"}) {
        EXPECT_NE(std::ranges::find(steps, kind), steps.end()) << kind;
    }

    for (int killAt = 1; killAt <= static_cast<int>(steps.size()); ++killAt) {
        close();
        restoreRoot(placed);
        testing::runWritesKilledAt(killAt, [&](platform::WriteStepObserver observer) {
            bool armed = false;
            auto& model = start([&](std::string_view step, const std::filesystem::path& item) {
                if (armed) {
                    observer(step, item);
                }
            });
            armed = true;
            (void)model.presets().loadWorkspacePreset("Look");
        });
        const auto context =
            "killed after step " + std::to_string(killAt) + " (" + steps[killAt - 1] + ")";
        auto& restarted = start();
        const auto seen = workspaceSeen(restarted, context);
        EXPECT_TRUE(seen == before || seen == after) << context << ":\n" << seen;
        if (restarted.state().statusMessage == finishedStatus) {
            EXPECT_EQ(seen, after) << context;
        }
        const auto record = storage().presetLoadInProgressURL(1);
        EXPECT_FALSE(std::filesystem::exists(record)) << context;
        // Nor what a kill inside the record's own write left of it.
        for (const auto& entry : std::filesystem::directory_iterator(record.parent_path())) {
            EXPECT_FALSE(
                entry.path().filename().string().starts_with("." + record.filename().string()))
                << context << ": " << entry.path();
        }
    }
}

// The files that one map holds and the other does not, or holds with other bytes.
std::vector<std::filesystem::path> differingFiles(
    const std::map<std::filesystem::path, std::string>& found,
    const std::map<std::filesystem::path, std::string>& expected) {
    std::vector<std::filesystem::path> differing;
    for (const auto& [file, bytes] : found) {
        if (auto other = expected.find(file); other == expected.end() || other->second != bytes) {
            differing.push_back(file);
        }
    }
    for (const auto& [file, bytes] : expected) {
        if (!found.contains(file)) {
            differing.push_back(file);
        }
    }
    return differing;
}

// The disk runs out at each write of the load in turn: the load says so, the strip shows the
// workspace as it was at once, nothing of the load is left on disk, and a start with room again
// shows that same workspace.
TEST_F(PresetLoadKillTest, ALoadTheDiskRefusesAtAnyWriteEndsWhereItBegan) {
    placeWorkspaceAndPreset();
    const auto placed = workRoot().parent_path() / "placed";
    std::filesystem::copy(workRoot(), placed, std::filesystem::copy_options::recursive);
    const auto before = workspaceSeen(start(), "before the load");
    const auto files = [&] {
        std::map<std::filesystem::path, std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(workRoot())) {
            if (entry.is_regular_file()) {
                found[entry.path()] = platform::readWholeFile(entry.path()).value_or("");
            }
        }
        return found;
    };
    const auto placedFiles = files();

    // One run with room: how many writes the load asks of the disk.
    auto& counted = start();
    const int askedBefore = disk.askedWrites();
    ASSERT_TRUE(counted.presets().loadWorkspacePreset("Look"));
    const int writes = disk.askedWrites() - askedBefore;
    ASSERT_GT(writes, 5);

    for (int room = 0; room < writes; ++room) {
        const auto context = "the disk full after " + std::to_string(room) + " writes";
        close();
        restoreRoot(placed);
        auto& model = start();
        disk.fillAfter(room);
        EXPECT_FALSE(model.presets().loadWorkspacePreset("Look")) << context;
        EXPECT_EQ(model.state().statusMessage,
                  "Couldn't save the loaded preset Look: the disk is full")
            << context;
        EXPECT_EQ(workspaceSeen(model, context), before) << context;
        EXPECT_EQ(differingFiles(files(), placedFiles), std::vector<std::filesystem::path>{})
            << context;

        EXPECT_FALSE(std::filesystem::exists(storage().presetLoadInProgressURL(1))) << context;
        EXPECT_FALSE(std::filesystem::exists(storage().keptBeforePresetLoadURL(1))) << context;

        disk.free();
        auto& restarted = start();
        EXPECT_EQ(workspaceSeen(restarted, context + ", restarted"), before) << context;
        EXPECT_NE(restarted.state().statusMessage, finishedStatus) << context;
    }
}

}  // namespace
}  // namespace lumora
