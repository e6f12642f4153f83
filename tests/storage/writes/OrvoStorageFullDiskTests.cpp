/*
 * Checks what the store does when the disk takes no more data. The fixture's disk is filled and
 * freed around each write, and the outcome is read from the returned error, the store's failure
 * count, a StorageWriteWatch, the root's current problem and the file itself. A further test
 * covers how the kind of problem is worked out from the system's error text.
 */
#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/AtomicFile.h"
#include "storage/OrvoStorageFixture.h"
#include "storage/OrvoStorageValues.h"

namespace lumora::testing {
namespace {

class OrvoStorageFullDiskTests : public OrvoStorageFixture {};

// Every writer of the store tells its caller that the disk refused it, the refusal is counted
// once per write, and the file keeps what it held.
TEST_F(OrvoStorageFullDiskTests, EveryWriterReturnsTheRefusalAndLeavesTheFileAsItWas) {
    auto& store = storage();
    using Write = std::function<std::expected<void, std::string>()>;
    // Pairs each file with the write expected to touch it, so a new writer needs a row here to be
    // covered. In the light table row the path's 2 matches the last argument, the Set, while 4 is
    // the table's own size.
    const std::vector<std::pair<std::filesystem::path, Write>> writers{
        {store.settingsURL(), [&] { return store.writeSettings(OrvoSettings{}); }},
        {store.setNamesURL(),
         [&] {
             return store.saveSetNames({{1, "One"}});
         }},
        {store.setNotesURL(),
         [&] {
             return store.saveSetNotes({{1, "Note"}});
         }},
        {store.setNotesMeasurementsURL(),
         [&] {
             return store.saveSetNotesMeasurements({{1, SetNotesMeasurements{}}});
         }},
        {store.assignmentsURL(), [&] { return store.saveCameraAssignments({}); }},
        {store.sessionAssignmentsURL(), [&] { return store.saveSessionAssignments({}); }},
        {store.folderConfigURL(), [&] { return store.writeFolderConfig(FolderConfig{}); }},
        {store.presetsURL(), [&] { return store.writeSavedPresets({}); }},
        {store.lightSettingsSetURL(2),
         [&] {
             return store.saveLightSettingsTable(4, OrvoLightSettingsTable::defaultGroups(4), {},
                                                 2);
         }},
        {store.namedCameraSettingsURL(), [&] { return store.saveNamedCameraSettingsPresets({}); }},
    };
    for (const auto& [file, write] : writers) {
        SCOPED_TRACE(file.filename().string());
        // Seeded while the disk still has room and without going through the store, so the content
        // compared later is known exactly.
        ASSERT_TRUE(platform::writeFileAtomically(file, "{\"kept\": true}"));
        disk.fill();
        // Taken anew on each pass because the refusals of earlier writers have already raised the
        // count.
        const auto count = store.failedWriteCount();
        // Must exist before the write, since it is asked afterwards for the failure that happened
        // during its lifetime.
        const StorageWriteWatch watch(store);

        const auto written = write();

        ASSERT_FALSE(written);
        EXPECT_EQ(store.failedWriteCount(), count + 1);
        ASSERT_TRUE(watch.failure());
        EXPECT_EQ(watch.failure()->file, file);
        EXPECT_EQ(watch.failure()->problem, StorageWriteProblem::diskFull);
        EXPECT_EQ(platform::readWholeFile(file), "{\"kept\": true}");
        // The root's problem outlasts the refused call and is cleared by the next write that
        // succeeds, as the end of the pass shows.
        EXPECT_EQ(store.rootWriteProblem(), StorageWriteProblem::diskFull);

        // Freeing the disk shows the same write going through, and leaves room for the next pass
        // to seed its file.
        disk.free();
        EXPECT_TRUE(write());
        EXPECT_FALSE(store.rootWriteProblem());
    }
}

// An edit of a Set text file that the disk refused gives back what the file holds, so that
// the strip shows what is saved.
TEST_F(OrvoStorageFullDiskTests, ARefusedSetTextEditReturnsTheStoredMap) {
    auto& store = storage();
    store.saveSetNames({{1, "One"}});
    disk.fill();
    // The edit adds entry 2 to the map it is handed, but the refused result is discarded and only
    // entry 1 comes back.
    EXPECT_EQ(store.updateSetNames([](auto& names) { names[2] = "Two"; }),
              (SlotMap<std::string>{{1, "One"}}));
    EXPECT_EQ(store.loadSetNames(), (SlotMap<std::string>{{1, "One"}}));
}

TEST_F(OrvoStorageFullDiskTests, TheProblemIsReadFromTheSystemsDescription) {
    // EIO stands for errors without a kind of their own, which have to end up as other.
    const std::vector<std::pair<int, StorageWriteProblem>> cases{
        {ENOSPC, StorageWriteProblem::diskFull}, {EDQUOT, StorageWriteProblem::quotaExceeded},
        {EROFS, StorageWriteProblem::readOnly},  {EACCES, StorageWriteProblem::notPermitted},
        {EIO, StorageWriteProblem::other},
    };
    for (const auto& [error, problem] : cases) {
        // The message is a quoted path, a colon and the system's text, for example "No space left
        // on device" for ENOSPC on Linux. Taking the text from strerror keeps the test in step
        // with the platform's wording.
        EXPECT_EQ(storageWriteProblem("\"/x/settings.json\": " + std::string(std::strerror(error))),
                  problem)
            << std::strerror(error);
    }
}

}  // namespace
}  // namespace lumora::testing
