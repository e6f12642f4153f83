/*
 * Operations that store several files are run against a simulated disk that stops taking writes,
 * to prove that none of them ends halfway. The first test measures how many writes an operation
 * asks for, then replays it from the same saved starting point with room for none, one, two and so
 * on, comparing files, shown text and messages each time. The second fills the disk before a
 * single writer runs and checks that the store saw the refusal. Both depend on order: the app is
 * opened while there is room, the disk fills just before the run, and it is freed before the next
 * restart or row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "workspace/references/ReferencesFixture.h"

namespace lumora::testing {
namespace {

namespace fs = std::filesystem;

// An operation that writes several stored files as one, and the disk running out at each of its
// writes in turn: it ends where it began, on disk and on the strip, and says why; with room again
// the same operation ends complete. (The preset load has a table of its own, with kills.)
class StagedWritesFullDiskTest : public ReferencesFixture {
protected:
    // Every file under the given folders with its bytes (links by their target).
    std::map<fs::path, std::string> filesUnder(const std::vector<fs::path>& folders) {
        // Keys are full paths, so two of these maps compare only if both were taken at the same
        // location. Folders themselves get no entry, and a file that can't be read counts as
        // empty.
        std::map<fs::path, std::string> files;
        for (const auto& top : folders) {
            // A stored folder may not exist yet, and the directory iterator throws on a missing
            // path, so such a folder adds nothing to the map.
            if (!fs::exists(top)) {
                continue;
            }
            for (const auto& entry : fs::recursive_directory_iterator(top)) {
                // Links are tested first because is_regular_file() follows them: a link to a
                // script would otherwise be recorded with the script's bytes, and a link swapped
                // for a copy would go unnoticed.
                if (entry.is_symlink()) {
                    files[entry.path()] = "-> " + fs::read_symlink(entry.path()).string();
                } else if (entry.is_regular_file()) {
                    files[entry.path()] = platform::readWholeFile(entry.path()).value_or("");
                }
            }
        }
        return files;
    }

    // The files that one map holds and the other does not, or holds with other bytes.
    static std::vector<fs::path> differing(const std::map<fs::path, std::string>& found,
                                           const std::map<fs::path, std::string>& expected) {
        // Expected {a: 1, b: 2} against found {b: 3, c: 4} gives b and c from the first loop
        // (changed, added) and a from the second (lost). An empty result means the maps are equal,
        // and a failing check prints just the paths instead of whole file contents.
        std::vector<fs::path> files;
        for (const auto& [file, bytes] : found) {
            if (auto other = expected.find(file);
                other == expected.end() || other->second != bytes) {
                files.push_back(file);
            }
        }
        for (const auto& [file, bytes] : expected) {
            if (!found.contains(file)) {
                files.push_back(file);
            }
        }
        return files;
    }

    // Drops what the app holds in memory, as quitting would, so that what the next open() shows
    // has to come from the files. Pointers and references to a model taken before this call are
    // dead after it.
    void close() {
        windows.clear();
        scripter.reset();
        store.reset();
    }

    // Makes the target an exact replica: it is removed first, or files added by a failed run would
    // survive the restore. A missing source leaves the target missing too. Links are copied as
    // links, since following them would turn them into plain files and change what filesUnder()
    // records.
    void copyTree(const fs::path& from, const fs::path& to) {
        fs::remove_all(to);
        if (fs::exists(from)) {
            fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        }
    }

    // The Sets the strip shows, by name, in order.
    static std::string setsShown(DockViewModel& model) {
        // A Set without a name still counts, as a dash: Alpha plus a new unnamed Set gives
        // "Alpha;-;", so adding a Set changes the text even before it is named.
        std::string shown;
        for (int slot : model.sets().setSlots()) {
            const auto& names = model.setTexts().state().setNames;
            const auto name = names.find(slot);
            shown += (name != names.end() ? name->second : "-") + ";";
        }
        return shown;
    }

    fs::path legacy() const { return folder / "BriseledOrvo"; }
    // Lies beside the test folder, not in it: the whole folder is copied here and wiped on each
    // restore, which would take a copy kept inside along with it.
    fs::path placed() const {
        return folder.path().parent_path() / (folder.path().filename().string() + "-placed");
    }
};

// A row has to keep three rules for the loop below to mean anything: run returns true only on
// success, shown builds a text that the operation changes, and the operation asks for at least two
// writes.
TEST_F(StagedWritesFullDiskTest, AnOperationTheDiskRefusesAtAnyWriteEndsWhereItBegan) {
    struct Operation {
        std::string name;
        // With room, before the first run: what the operation starts from.
        std::function<void(DockViewModel&)> prepare;
        // The operation; whether it says it succeeded.
        std::function<bool(DockViewModel&)> run;
        // What the strip shows of what the operation changes.
        std::function<std::string(DockViewModel&)> shown;
        // What the strip (or the start) says when the disk refuses it.
        std::function<bool(DockViewModel&)> saysRefused;
        // A start with room does it again whole (the start itself is the operation).
        bool aStartRepeatsIt = false;
        // Once the one file that decides it is written, the operation is done: what the disk
        // refuses after it is only what the operation leaves behind (files of a slot no Set
        // lists, cleared when the slot is handed out again), and the line says the disk is full.
        bool mayEndComplete = false;
    };
    const std::string scriptA = "on run\n  -- A\nend run\n";
    const std::vector<Operation> operations{
        {"save a workspace preset",
         [&](DockViewModel& model) {
             model.setTexts().setName("Look 1", 1);
             model.references().importFiles(ReferenceLibraryKind::referenceFiles,
                                            {droppable("brief.pdf"), droppable("plan.pdf")});
             // A save writes what the strip shows first: an earlier one has written that.
             ASSERT_TRUE(model.presets().saveWorkspacePreset("Earlier"));
         },
         [](DockViewModel& model) { return model.presets().saveWorkspacePreset("Look"); },
         [&](DockViewModel&) {
             std::string names;
             for (const auto& name : storage().loadSavedProfiles(SessionWorkflowMode::single)) {
                 names += name + ";";
             }
             return names;
         },
         [](DockViewModel& model) {
             return model.state().statusMessage ==
                    "Couldn't save the preset Look: the disk is full";
         }},
        {"restore a Scripter preset",
         [&](DockViewModel&) {
             auto& scripts = scripterStore();
             const auto user = folder / "user";
             fs::create_directories(user);
             for (const auto& [name, index] : std::vector<std::pair<std::string, int>>{
                      {"A.applescript", 0}, {"B.applescript", 1}, {"C.applescript", 2}}) {
                 writeFile(user / name, "on run\n  -- " + name + "\nend run\n");
                 ASSERT_TRUE(scripts.assignScript(user / name, index));
             }
             ASSERT_TRUE(scripts.writePreset("Three"));
             scripts.clearSlot(1);
             scripts.clearSlot(2);
             writeFile(user / "D.applescript", scriptA);
             ASSERT_TRUE(scripts.assignScript(user / "D.applescript", 0));
             scripts.loadPreset("Three");
             // The slots as the disk holds them, not as the assignments left them.
             scripter.reset();
         },
         [&](DockViewModel&) {
             scripterStore().loadPreset("Three");
             return !scripterStore().presentedError().has_value();
         },
         [&](DockViewModel&) {
             std::string slots;
             for (const auto& slot : scripterStore().loadSlots()) {
                 slots += slot.displayName() + ";";
             }
             return slots;
         },
         [&](DockViewModel&) {
             // The Scripter reports through its own presented error and not the status line. The
             // message has to carry the system's text for a full disk, so that a load failing for
             // another reason doesn't pass as a refusal.
             const auto& error = scripterStore().presentedError();
             return error && error->title == "Preset Wasn't Loaded" &&
                    error->message.find("No space left on device") != std::string::npos;
         }},
        {"add a Set", [](DockViewModel& model) { model.setTexts().setName("Alpha", 1); },
         [](DockViewModel& model) { return model.sets().addSet(1).has_value(); },
         [](DockViewModel& model) { return setsShown(model); },
         [](DockViewModel& model) {
             return model.state().statusMessage == "Couldn't save the new SET 2: the disk is full";
         }},
        {"clear the workspace",
         [](DockViewModel& model) {
             model.setTexts().setName("Alpha", 1);
             model.setTexts().setNotes("Tray", 1);
             const auto added = model.sets().addSet(1);
             ASSERT_TRUE(added);
             model.setTexts().setName("Beta", *added);
             model.lightTable().addLightGroup(*model.lightTable().nextLightGroupLetter());
         },
         [](DockViewModel& model) {
             model.recall().clearCurrentSettings();
             // Success is read off the status line, as it is for the import below, where the count
             // of 3 also rules out a partly finished import.
             return model.state().statusMessage == "Cleared current Lumora settings";
         },
         [](DockViewModel& model) {
             // Clearing touches both the Sets and the light table, so both are in the text: a run
             // that put back the names but not the light groups would differ from the start.
             return setsShown(model) + " groups " +
                    std::to_string(model.lightTable().state().lightSettingsTable.groupCount);
         },
         [](DockViewModel& model) {
             return model.state().statusMessage ==
                    "Couldn't clear current Lumora settings: the disk is full";
         }},
        {"import reference files", [](DockViewModel&) {},
         [&](DockViewModel& model) {
             model.references().importFiles(
                 ReferenceLibraryKind::referenceFiles,
                 {droppable("one.pdf"), droppable("two.pdf"), droppable("three.pdf")});
             return model.state().statusMessage == "Added 3 reference files";
         },
         [](DockViewModel& model) {
             std::string names;
             for (const auto& asset : model.references()
                                          .store(ReferenceLibraryKind::referenceFiles)
                                          .assets(ReferenceFileScope::bySet, 1)) {
                 names += asset.originalFilename + ";";
             }
             return names;
         },
         [](DockViewModel& model) {
             return model.state().statusMessage ==
                    "Couldn't save the reference files: the disk is full";
         }},
        {"remove a Set",
         [&](DockViewModel& model) {
             // The added Set becomes the selected one and is given a name, notes, a light group
             // and a reference file, so that its removal has several stored files to deal with.
             const auto added = model.sets().addSet(1);
             ASSERT_TRUE(added);
             model.setTexts().setName("Beta", *added);
             model.setTexts().setNotes("Tray", *added);
             model.lightTable().addLightGroup(*model.lightTable().nextLightGroupLetter());
             model.references().importFiles(ReferenceLibraryKind::referenceFiles,
                                            {droppable("beta.pdf")});
         },
         [](DockViewModel& model) {
             return model.sets().removeSet(model.sets().setSlots().back(), 1).has_value();
         },
         [](DockViewModel& model) { return setsShown(model); },
         [](DockViewModel& model) {
             return model.state().statusMessage ==
                    "Couldn't save the removal of Set 2: the disk is full";
         },
         false, true},
        {"save a Scripter preset",
         [&](DockViewModel&) {
             writeFile(folder / "user" / "A.applescript", scriptA);
             ASSERT_TRUE(scripterStore().assignScript(folder / "user" / "A.applescript", 0));
         },
         [&](DockViewModel&) {
             scripterStore().savePreset("Two");
             return !scripterStore().presentedError().has_value();
         },
         [&](DockViewModel&) {
             std::string names;
             for (const auto& preset : scripterStore().loadPresets()) {
                 names += preset.name + ";";
             }
             return names;
         },
         [&](DockViewModel&) {
             const auto& error = scripterStore().presentedError();
             return error && error->title == "Preset Wasn't Saved" &&
                    error->message.find("No space left on device") != std::string::npos;
         }},
        {"bring over an earlier release's data", [](DockViewModel&) {},
         [&](DockViewModel&) {
             // The earlier data is laid down here and not in prepare, because the starts between
             // prepare and the measured run would already have brought it over.
             writeFile(legacy() / "setNames.json", "{\"1\": \"Earlier\"}");
             writeFile(legacy() / "setNotes.json", "{\"1\": \"Earlier notes\"}");
             writeFile(legacy() / "lightSettingsTables" / "set-2.json", "{}");
             writeFile(legacy() / "ReferenceFileLibrary" / "brief.pdf", "brief");
             // The operation is the start itself, so the running app has to go first; storage()
             // then starts afresh. No window is left afterwards, which is why the loop below
             // checks windows.empty() before it uses a model.
             close();
             return !storage().legacyMigrationFailure().has_value();
         },
         [&](DockViewModel&) {
             // The file count is part of the text so that files brought over without the name, or
             // the name without the rest, show as a change.
             return std::to_string(filesUnder({root()}).size()) + " files, SET 1 " +
                    storage().loadSetNames()[1];
         },
         [&](DockViewModel&) {
             const auto& failure = storage().legacyMigrationFailure();
             return failure && failure->problem == StorageWriteProblem::diskFull;
         },
         true},
    };

    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.name);
        // Rows share one fixture, so each begins with empty data folders; the app is closed first
        // so that nothing still open works on files being removed.
        close();
        fs::remove_all(root());
        fs::remove_all(scripterFolder());
        fs::remove_all(legacy());
        operation.prepare(open());
        // What every start writes is written before the operation's starting point is taken.
        close();
        open();
        scripterStore();
        close();
        // Taken with the app closed. The whole folder is copied, not just the stored parts, so a
        // restore also drops the earlier release's data that a run lays down.
        copyTree(folder.path(), placed());
        const std::vector<fs::path> stored{root(), scripterFolder()};
        const auto before = filesUnder(stored);
        const auto shownBefore = operation.shown(open());

        // One run with room: how many writes the operation asks of the disk.
        const int asked = disk.askedWrites();
        ASSERT_TRUE(operation.run(*windows.back()->viewModel));
        // The count runs on across the test, so the operation's share is the difference: 12 before
        // and 17 after means 5 writes, and the loop below then tries room for 0 to 4.
        const int writes = disk.askedWrites() - asked;
        ASSERT_GT(writes, 1);
        const auto shownAfter =
            operation.shown(windows.empty() ? open() : *windows.back()->viewModel);
        // Were the two texts equal, the checks below could not tell an undone operation from a
        // finished one.
        ASSERT_NE(shownAfter, shownBefore);

        // Stops short of the full number, since with room for every write the operation would
        // simply succeed.
        for (int room = 0; room < writes; ++room) {
            const auto context = "the disk full after " + std::to_string(room) + " writes";
            close();
            copyTree(placed(), folder.path());
            open();
            // Set after open(), so that writes made by the start don't use up the room meant for
            // the operation.
            disk.fillAfter(room);
            const bool ran = operation.run(windows.empty() ? open() : *windows.back()->viewModel);
            // Chosen again after the run, because an operation that closes the app leaves the
            // earlier model gone.
            auto& now = windows.empty() ? open() : *windows.back()->viewModel;
            const auto shownNow = operation.shown(now);
            // The deciding file got written, so the new state must hold now and after a restart.
            // Files aren't compared here, as leftovers are allowed. A run that reports failure
            // falls through to the strict checks, even in a row that may end complete.
            if (operation.mayEndComplete && ran) {
                EXPECT_EQ(shownNow, shownAfter) << context;
                // The operation's own success message keeps the line for this long; only then can
                // the standing failure appear.
                runLoop.advance(statusOutcomeHold);
                drain();
                EXPECT_EQ(now.state().statusMessage,
                          "Changes can't be saved: the disk holding Lumora's data is full")
                    << context;
                disk.free();
                close();
                EXPECT_EQ(operation.shown(open()), shownAfter) << context << ", restarted";
                continue;
            }
            EXPECT_FALSE(ran) << context;
            EXPECT_TRUE(operation.saysRefused(now)) << context << ": " << now.state().statusMessage;
            EXPECT_EQ(shownNow, shownBefore) << context;
            // Compared before the disk is freed and the app restarted, so neither can have tidied
            // up what the operation left.
            EXPECT_EQ(differing(filesUnder(stored), before), std::vector<fs::path>{}) << context;

            disk.free();
            close();
            // With room, the restart brings the earlier data over after all, so for that row the
            // old state is no longer what should be shown.
            if (!operation.aStartRepeatsIt) {
                EXPECT_EQ(operation.shown(open()), shownBefore) << context << ", restarted";
            }
        }
        // With room, it ends complete.
        close();
        copyTree(placed(), folder.path());
        open();
        EXPECT_TRUE(operation.run(*windows.back()->viewModel));
        EXPECT_EQ(operation.shown(windows.empty() ? open() : *windows.back()->viewModel),
                  shownAfter);
        fs::remove_all(placed());
    }
}

// Every writer of a file in the data folder goes by the one rule: on a full disk each is refused
// by it, writes nothing and is counted as a failed write of the store.
TEST_F(StagedWritesFullDiskTest, EveryWriterOfTheDataFolderIsRefusedByTheOneRule) {
    struct Writer {
        std::string name;
        // Its write on the full disk; the file it would have written.
        std::function<fs::path(DockViewModel&)> write;
    };
    const std::vector<Writer> writers{
        {"the Scripter assigning a script",
         [&](DockViewModel&) {
             writeFile(folder / "user" / "A.applescript", "on run\nend run\n");
             // The index counts from zero and the folder names from one, so index 5 lands in "Slot
             // 6".
             scripterStore().importScript(folder / "user" / "A.applescript", 5);
             return scripterFolder() / "Slot 6" / "A.applescript";
         }},
        {"the Scripter writing its support script",
         [&](DockViewModel&) {
             const auto support = scripterStore().supportScriptURL();
             // Removed first because it may already be there; only then does its absence
             // afterwards show that the write was refused.
             fs::remove(support);
             scripterStore().installSupportFiles();
             return support;
         }},
        {"a device's folder grant",
         [&](DockViewModel& model) {
             (void)model.helperFolderGrants().store().saveGrant(
                 {folder / "Sessions"},
                 OrvoHelperClientDevice{.id = "PHONE-1", .authorizationToken = "token"});
             return root() / "helperFolderAccess.json";
         }},
        {"a reference file copied into the library",
         [&](DockViewModel& model) {
             model.references().importFiles(ReferenceLibraryKind::referenceFiles,
                                            {droppable("brief.pdf")});
             return root() / "ReferenceFileLibrary";
         }},
    };
    auto& model = open();
    fs::create_directories(folder / "Sessions");
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        // A new watch for each row, made before the disk fills, keeps an earlier writer's failure
        // from counting for this one.
        const StorageWriteWatch writes(storage());
        const int refused = disk.refusedWrites();
        disk.fill();
        const auto target = writer.write(model);
        disk.free();
        // The two checks cover different ends: the disk turned a write away, and the store noted
        // the failure. A writer going around the common rule would leave one of them unmet.
        EXPECT_GT(disk.refusedWrites(), refused);
        EXPECT_TRUE(writes.failure().has_value());
        std::error_code error;
        // The empty case is for the reference library, whose target is a folder that may exist
        // with nothing copied into it.
        EXPECT_TRUE(!fs::exists(target, error) || fs::is_empty(target, error)) << target;
    }
}

}  // namespace
}  // namespace lumora::testing
