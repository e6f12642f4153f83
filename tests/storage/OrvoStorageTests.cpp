/*
 * Checks the generic read and write path that the store's records share. A write compares with
 * what is on disk, skips an unchanged value, sets aside content it can't decode, replaces the file
 * with a new one and posts notifications chosen by the file's path. A failed write logs one line,
 * posts nothing and leaves the former file whole. The last test covers edits across several files,
 * which a new start rolls back if they were not finished. Tests observe all this through inodes,
 * posted names, log lines and the bytes on disk.
 */
#include <sys/stat.h>

#include <functional>

#include "OrvoStorageFixture.h"
#include "storage/OrvoStorageValues.h"
#include "support/Unprivileged.h"

namespace lumora::testing {
namespace {

using Record = std::map<std::string, int>;

// Returns 0 when stat fails, so two missing files compare as the same inode. Callers need to know
// that the file exists before they read meaning into equality.
ino_t inodeOf(const std::filesystem::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

class OrvoStorageTests : public OrvoStorageFixture {};

TEST_F(OrvoStorageTests, ConstructionCreatesTheLayoutFolders) {
    auto& store = storage();
    EXPECT_EQ(store.settingsURL(), root() / "settings.json");
    EXPECT_EQ(store.presetsURL(), root() / "presets" / "sessionPresetSlotsByCamera.json");
    EXPECT_EQ(store.namedCameraSettingsURL(), root() / "presets" / "namedCameraSettings.json");
    for (auto name : {"presets", "lightSettingsTables", "captureOneAdjust", "profiles"}) {
        EXPECT_TRUE(std::filesystem::is_directory(root() / name)) << name;
    }
}

// Names are compared as a list, so their order counts too: settings.json posts sharedSession
// before helperAccess.
struct WriteCase {
    const char* file;
    std::vector<std::string> announced;  // empty: written on every call, announced never
};

// Writes each file three times: a new value, the same value, a changed one. The first and third
// must be announced, the second must not.
TEST_F(OrvoStorageTests, EachFileFollowsItsWritePattern) {
    const std::vector<WriteCase> cases = {
        {"settings.json", {sharedSession, helperAccess}},
        {"cameraAssignments.json", {sharedSession}},
        {"sessionAssignments.json", {sharedSession}},
        {"presets/sessionPresetSlotsByCamera.json", {sharedSession}},
        {"helperDeviceAuthorizations.json", {helperAccess}},
        {"setNames.json", {sharedSession}},
        {"setNotes.json", {sharedSession}},
        {"setNotesMeasurements.json", {sharedSession}},
        {"folderConfig.json", {sharedSession}},
        {"lightSettingsTables/set-2.json", {sharedSession}},
    };
    auto& store = storage();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.file);
        const auto target = root() / testCase.file;
        const bool shared = !testCase.announced.empty();

        // The same plain Record goes into every file, whatever that file normally holds, because
        // the path and not the type decides what is posted.
        store.writeStoredValue(Record{{"a", 1}}, target);
        EXPECT_EQ(takePosted(), testCase.announced);
        // Taken right after the first write, as the reference for whether the second one replaced
        // the file.
        const auto firstInode = inodeOf(target);

        store.writeStoredValue(Record{{"a", 1}}, target);
        EXPECT_TRUE(takePosted().empty());
        // Every real write replaces the file with a new one, so the inode tells whether the
        // second, unchanged write reached the disk.
        EXPECT_EQ(inodeOf(target) == firstInode, shared);

        store.writeStoredValue(Record{{"a", 2}}, target);
        EXPECT_EQ(takePosted(), testCase.announced);
        EXPECT_EQ(store.readStoredValue<Record>(target), (Record{{"a", 2}}));
    }
}

TEST_F(OrvoStorageTests, AnAnnouncementNamesTheFileWritten) {
    auto& store = storage();
    std::vector<std::string> files;
    // The list is compared right after the saves without turning the run loop, so observers must
    // be called before a save returns. at() throws if the notification lacks the file key.
    const auto observer =
        notifications.addObserver(sharedSession, [&](const platform::Notification& notification) {
            files.push_back(notification.userInfo.at(std::string(OrvoStorage::changedFileKey)));
        });
    store.saveSetNotes({{1, "Notes"}});
    store.saveLightSettingsTable(6, {}, {}, 3);
    EXPECT_EQ(files, (std::vector<std::string>{store.setNotesURL().string(),
                                               store.lightSettingsSetURL(3).string()}));
}

TEST_F(OrvoStorageTests, DeletedSharedFileCountsAsChanged) {
    auto& store = storage();
    store.writeStoredValue(Record{{"a", 1}}, store.assignmentsURL());
    std::filesystem::remove(store.assignmentsURL());
    // Drops the first write's announcement, so what is taken below belongs to the second write
    // alone.
    takePosted();
    // The value is the same as before, but the comparison is with the disk and not with a
    // remembered value, so a missing file has to be written again.
    store.writeStoredValue(Record{{"a", 1}}, store.assignmentsURL());
    EXPECT_EQ(takePosted(), std::vector<std::string>{sharedSession});
    EXPECT_TRUE(std::filesystem::exists(store.assignmentsURL()));
}

TEST_F(OrvoStorageTests, StoredFormIsPrettyWithSortedKeysAndWholeSecondDates) {
    auto& store = storage();
    // The extra 250 milliseconds must vanish in the stored text, which ends in 07Z.
    const auto date = *parseIso8601("2026-03-04T05:06:07Z") + std::chrono::milliseconds(250);
    // Keys sort as text, not as numbers, so "10" comes before "2". Nested objects are sorted as
    // well: "b" is given first and stored after "a".
    store.writeStoredValue(std::map<std::string, Json>{{"2", Json(iso8601String(date))},
                                                       {"10", Json(1)},
                                                       {"1", Json::object({{"b", 1}, {"a", 2}})}},
                           store.setNamesURL());
    EXPECT_EQ(readFile(store.setNamesURL()),
              "{\n"
              "  \"1\": {\n"
              "    \"a\": 2,\n"
              "    \"b\": 1\n"
              "  },\n"
              "  \"10\": 1,\n"
              "  \"2\": \"2026-03-04T05:06:07Z\"\n"
              "}");
}

TEST_F(OrvoStorageTests, DateWithFractionalSecondsMakesTheWholeFileReadAsDefault) {
    auto& store = storage();
    writeFile(store.settingsURL(), R"({"a": "2026-03-04T05:06:07Z"})");
    using Dates = std::map<std::string, Date>;
    EXPECT_TRUE(store.readStoredValue<Dates>(store.settingsURL()));
    // One date with a fraction is enough to make the whole read fail. The caller gets no value at
    // all, not a map without that entry.
    writeFile(store.settingsURL(), R"({"a": "2026-03-04T05:06:07.250Z"})");
    EXPECT_FALSE(store.readStoredValue<Dates>(store.settingsURL()));
}

TEST_F(OrvoStorageTests, FolderThatCannotBeCreatedLogsAndPostsNothingThenRecovers) {
    auto& store = storage();
    std::filesystem::remove_all(root() / "presets");
    writeFile(root() / "presets", "a file where the folder belongs");

    store.writeStoredValue(Record{{"a", 1}}, store.presetsURL());
    const auto lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("Lumora storage write failed: ")) << lines[0];
    EXPECT_TRUE(takePosted().empty());

    // The same value is written again once the obstacle is gone. A store that remembered the
    // failed attempt as stored would skip it; this one creates the folder, writes and announces.
    std::filesystem::remove(root() / "presets");
    store.writeStoredValue(Record{{"a", 1}}, store.presetsURL());
    EXPECT_EQ(takePosted(), std::vector<std::string>{sharedSession});
}

TEST_F(OrvoStorageTests, FailedWriteLeavesThePreviousFileWhole) {
    auto& store = storage();
    store.writeStoredValue(Record{{"kept", 1}}, store.settingsURL());
    const auto before = readFile(store.settingsURL());
    // Emptied here because the body below looks at posted directly, and the first write's
    // announcements would count as those of the failed one.
    takePosted();

    // Replacing a file means creating a new one beside it, which needs write permission on the
    // folder. Making the root read-only therefore stops the write although settings.json itself is
    // untouched.
    ReadOnlyFolder readOnly(root());
    const auto outcome = asUnprivilegedUser([&]() -> std::expected<void, std::string> {
        log::clearForTests();
        store.writeStoredValue(Record{{"lost", 2}}, store.settingsURL());
        const auto lines = logLines();
        if (lines.size() != 1 || !lines[0].starts_with("Lumora storage write failed: ")) {
            return std::unexpected("expected one write failure line");
        }
        if (!posted.empty()) {
            return std::unexpected("a failed write was announced");
        }
        return {};
    });
    EXPECT_TRUE(outcome) << outcome.error();
    EXPECT_EQ(readFile(store.settingsURL()), before);
}

// A read of damaged content just gives no value; the copy is made by the write that would destroy
// it. Further copies get a number, so the first one kept stays as it was.
TEST_F(OrvoStorageTests, UndecodableFileIsKeptAsideBeforeItIsFirstWrittenOver) {
    auto& store = storage();
    writeFile(store.settingsURL(), "{ damaged");
    EXPECT_FALSE(store.readStoredValue<Record>(store.settingsURL()));

    store.writeStoredValue(Record{{"a", 1}}, store.settingsURL());
    EXPECT_EQ(readFile(root() / "settings.json.unreadable"), "{ damaged");
    EXPECT_EQ(logLines(), std::vector<std::string>{"Lumora storage kept an unreadable file as "
                                                   "settings.json.unreadable"});
    EXPECT_EQ(store.readStoredValue<Record>(store.settingsURL()), (Record{{"a", 1}}));

    // A readable file is replaced without a copy; a second damaged file never replaces the
    // first one kept.
    store.writeStoredValue(Record{{"a", 2}}, store.settingsURL());
    EXPECT_FALSE(std::filesystem::exists(root() / "settings.json.unreadable-2"));
    // This is valid JSON, but an array can't be decoded as a Record, which counts as unreadable
    // just like broken syntax.
    writeFile(store.settingsURL(), "[\"wrong shape\"]");
    store.writeStoredValue(Record{{"a", 3}}, store.settingsURL());
    EXPECT_EQ(readFile(root() / "settings.json.unreadable"), "{ damaged");
    EXPECT_EQ(readFile(root() / "settings.json.unreadable-2"), "[\"wrong shape\"]");
}

TEST_F(OrvoStorageTests, EveryStoredRecordKeepsAnUndecodableFileAside) {
    auto& store = storage();
    struct Case {
        std::filesystem::path file;
        std::function<void()> save;
    };
    // Goes through each record's own save method instead of the generic write, so a save that
    // bypassed the shared path would lose "[1]" and fail here.
    const std::vector<Case> cases = {
        {store.settingsURL(), [&] { store.writeSettings(OrvoSettings{}); }},
        {store.assignmentsURL(), [&] { store.saveCameraAssignments({}); }},
        {store.sessionAssignmentsURL(), [&] { store.saveSessionAssignments({}); }},
        {store.helperDeviceAuthorizationsURL(), [&] { store.saveHelperDeviceAuthorizations({}); }},
        {store.lightSettingsDirectoryURL() / "set-2.json",
         [&] { store.saveLightSettingsTable(6, {}, {}, 2); }},
        {store.captureOneAdjustSetURL(3),
         [&] {
             store.writeCaptureOneAdjustState(CaptureOneAdjustState::empty(),
                                              store.captureOneAdjustSetURL(3));
         }},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.file);
        // Valid JSON, but not the record the file holds.
        writeFile(testCase.file, "[1]");
        testCase.save();
        // += appends to the file name itself, while /= would start a new path component below it.
        auto kept = testCase.file;
        kept += ".unreadable";
        EXPECT_EQ(readFile(kept), "[1]");
    }
}

// What a read could not take in at all (a FIFO, a file beyond the read bound) reads as no record,
// and is renamed aside whole before the first write: replacing it would lose it. A folder stays
// in place and the write over it fails.
TEST_F(OrvoStorageTests, WhatCannotBeReadAtAllIsSetAsideBeforeItIsWrittenOver) {
    auto& store = storage();
    const auto file = store.settingsURL();
    const auto kept = std::filesystem::path(file.string() + ".unreadable");
    const std::vector<std::pair<std::string, std::function<void()>>> layouts{
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a file beyond the bound",
         [&] {
             writeFile(file, "{}");
             // Extends the file to one byte past the limit without writing all that content, so
             // the smallest size that must be refused is cheap to make.
             std::filesystem::resize_file(file, platform::storedFileByteLimit + 1);
         }},
    };
    for (const auto& [name, place] : layouts) {
        SCOPED_TRACE(name);
        std::filesystem::remove(file);
        place();
        // Remembered so that the kept entry can be checked to have the same type: a FIFO must
        // still be a FIFO, which shows that the entry was renamed and not copied.
        const auto placed = std::filesystem::symlink_status(file).type();
        EXPECT_FALSE(store.readStoredValue<Record>(file));
        EXPECT_TRUE(store.writeStoredValue(Record{{"a", 1}}, file));
        EXPECT_EQ(store.readStoredValue<Record>(file), (Record{{"a", 1}}));
        EXPECT_EQ(std::filesystem::symlink_status(kept).type(), placed);
        // Frees the plain .unreadable name for the next layout, whose kept file would otherwise
        // need another one.
        std::filesystem::remove_all(kept);
    }

    std::filesystem::remove(file);
    // The child makes settings.json a folder. Unlike the other layouts it is neither renamed nor
    // replaced, so the write reports failure and the content stays put.
    writeFile(file / "inside", "kept");
    EXPECT_FALSE(store.readStoredValue<Record>(file));
    EXPECT_FALSE(store.writeStoredValue(Record{{"a", 1}}, file));
    EXPECT_EQ(readFile(file / "inside"), "kept");
    EXPECT_FALSE(std::filesystem::exists(kept));
}

// An edit of several files that a crash cut short: the next start puts the root back where the
// edit began, files it added gone, before anything reads them.
TEST_F(OrvoStorageTests, AnEditACrashCutShortIsPutBackAtTheNextStart) {
    // storage() is asked for each time instead of holding a reference, because restart() stands
    // between the two halves and an earlier reference must not outlive it.
    ASSERT_TRUE(storage().saveSetNames({{1, "Alpha"}}));
    // Marks the state to return to. Nothing declares the edit finished before restart(), which is
    // what makes it look cut short.
    ASSERT_TRUE(storage().keepRootBeforeEdit(KeptRootEdit::addingSet));
    ASSERT_TRUE(storage().saveSetNames({{1, "Alpha"}, {2, "SET 2"}}));
    ASSERT_TRUE(storage().saveSetNotes({{2, "New"}}));
    restart();

    EXPECT_EQ(storage().loadSetNames(), (SlotMap<std::string>{{1, "Alpha"}}));
    EXPECT_FALSE(std::filesystem::exists(storage().setNotesURL()));
    // The kept copy has to go once it is put back; if it stayed, a later start would undo work
    // done since.
    EXPECT_FALSE(std::filesystem::exists(root() / "profiles" / ".adding-set-before"));
}

}  // namespace
}  // namespace lumora::testing
