/*
 * Checks how the store keeps per-Set maps, camera and session assignments, the folder config and
 * camera presets on disk. Tests either save through the store and read the file back, or plant raw
 * text with writeFile and load it, so that both the written form and the tolerance for odd content
 * are pinned down. takePosted() hands over the announcements gathered so far and empties the list,
 * so where it is called decides which writes an expectation covers.
 */
#include "OrvoStorageFixture.h"
#include "storage/OrvoStorageValues.h"

namespace lumora::testing {
namespace {

class OrvoStorageWorkspaceFilesTests : public OrvoStorageFixture {};

// The slot is passed apart from the map key a test stores the record under, so the two can be made
// to disagree.
CameraAssignment assignment(int slot, std::string cameraID) {
    return {.slot = slot,
            .cameraID = cameraID,
            .modelName = "Model",
            .displayName = "Camera " + cameraID,
            .captureOneIdentifier = std::nullopt};
}

TEST_F(OrvoStorageWorkspaceFilesTests, SlotMapsAreStoredWithDecimalKeysInTextOrder) {
    auto& store = storage();
    store.saveSetNames({{2, "Two"}, {10, "Ten"}, {1, "One"}});
    const auto stored = readFile(store.setNamesURL());
    // Keys sort as text, giving 1, 10, 2 rather than 1, 2, 10. The quotes are part of the search,
    // otherwise looking for 1 could match inside "10".
    EXPECT_LT(stored.find("\"1\""), stored.find("\"10\""));
    EXPECT_LT(stored.find("\"10\""), stored.find("\"2\""));
    EXPECT_EQ(store.loadSetNames(), (SlotMap<std::string>{{1, "One"}, {2, "Two"}, {10, "Ten"}}));
}

// Both strips and the phone edit these files: an edit starts from the file, not from the
// editor's copy, and what it does not change is neither written nor announced.
TEST_F(OrvoStorageWorkspaceFilesTests, AnEditOfASetTextFileKeepsEveryEntryItDoesNotTouch) {
    auto& store = storage();
    store.saveSetNames({{1, "One"}});
    // Puts entry 2 into the file behind the store's back. An edit that started from the map saved
    // above would lose it.
    writeFile(store.setNamesURL(), R"({"1": "One", "2": "Two from the other strip"})");
    // Drops the announcement of the first save, so the later check counts the edit alone.
    takePosted();

    const auto names = store.updateSetNames([](auto& stored) { stored[3] = "Three"; });

    const SlotMap<std::string> expected{{1, "One"}, {2, "Two from the other strip"}, {3, "Three"}};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(store.loadSetNames(), expected);
    EXPECT_EQ(takePosted(), std::vector<std::string>{sharedSession});

    // The same edit again changes nothing; an edit of a missing file that removes nothing does
    // not create it.
    store.updateSetNames([](auto& stored) { stored[3] = "Three"; });
    // The missing file reads as an empty map and erasing 4 leaves it empty, so there is no
    // difference to write.
    store.updateSetNotesMeasurements([](auto& stored) { stored.erase(4); });
    EXPECT_TRUE(takePosted().empty());
    EXPECT_FALSE(std::filesystem::exists(store.setNotesMeasurementsURL()));
}

TEST_F(OrvoStorageWorkspaceFilesTests, KeysThatAreNotWholeNumbersAreDropped) {
    auto& store = storage();
    // Of these eight keys three survive: "2", "+4" as 4 and "05" as 5. A leading space, a lone
    // sign, a fraction, a word and an empty key each drop their own entry without spoiling the
    // rest.
    writeFile(store.setNotesURL(),
              R"({"2": "two", "word": "x", "": "empty", " 3": "spaced", "+4": "plus",
                  "-": "sign", "05": "padded", "1.5": "fraction"})");
    EXPECT_EQ(store.loadSetNotes(), (SlotMap<std::string>{{2, "two"}, {4, "plus"}, {5, "padded"}}));
}

TEST_F(OrvoStorageWorkspaceFilesTests, RecordsMissingARequiredKeyMakeTheWholeFileEmpty) {
    auto& store = storage();
    // Record 2 lacks distanceToSubject, and the complete record 1 is lost along with it.
    writeFile(store.setNotesMeasurementsURL(),
              R"({"1": {"cameraHeight": "1 m", "distanceToSubject": "3 m"},
                  "2": {"cameraHeight": "2 m"}})");
    EXPECT_TRUE(store.loadSetNotesMeasurements().empty());
    // An empty string still counts as a present key, so this record loads and equals a
    // default-constructed one.
    writeFile(store.setNotesMeasurementsURL(),
              R"({"1": {"cameraHeight": "", "distanceToSubject": ""}})");
    EXPECT_EQ(store.loadSetNotesMeasurements(),
              (SlotMap<SetNotesMeasurements>{{1, SetNotesMeasurements{}}}));

    writeFile(store.assignmentsURL(), R"({"1": {"slot": 1, "displayName": "No camera id"}})");
    EXPECT_TRUE(store.loadCameraAssignments().empty());
}

TEST_F(OrvoStorageWorkspaceFilesTests, CameraAssignmentsAnnounceOnlyRealChanges) {
    auto& store = storage();
    writeFile(store.assignmentsURL(), "not json");
    EXPECT_TRUE(store.loadCameraAssignments().empty());

    // The slot inside the record is kept as it is, whatever its key.
    const SlotMap<CameraAssignment> assignments = {{1, assignment(1, "serial:1")},
                                                   {2, assignment(7, "serial:2")}};
    store.saveCameraAssignments(assignments);
    // Saving an equal map again must stay silent, which is why a single announcement is expected
    // for the two saves.
    store.saveCameraAssignments(assignments);
    EXPECT_EQ(takePosted(), std::vector<std::string>{sharedSession});
    EXPECT_EQ(store.loadCameraAssignments(), assignments);
    // The text that could not be parsed is kept beside the file under an added suffix instead of
    // being lost to the save.
    EXPECT_EQ(readFile(root() / "cameraAssignments.json.unreadable"), "not json");
}

TEST_F(OrvoStorageWorkspaceFilesTests, SessionAssignmentsAndFolderConfigRoundTrip) {
    auto& store = storage();
    const SlotMap<CaptureOneSessionAssignment> sessions = {
        {2, CaptureOneSessionAssignment{.slot = 2,
                                        .sessionID = "/s/B.cosessiondb",
                                        .sessionName = "B",
                                        .capturePath = "/s/B/Capture"}}};
    store.saveSessionAssignments(sessions);
    EXPECT_EQ(takePosted(), std::vector<std::string>{sharedSession});
    EXPECT_EQ(store.loadSessionAssignments(), sessions);

    // A config that was never written reads as no value, not as a default FolderConfig.
    EXPECT_FALSE(store.readStoredValue<FolderConfig>(store.folderConfigURL()));
    const FolderConfig config{.capturePath = "/shoot/Capture"};
    store.writeFolderConfig(config);
    EXPECT_EQ(store.readStoredValue<FolderConfig>(store.folderConfigURL()), config);
    EXPECT_EQ(takePosted(), std::vector<std::string>{sharedSession});
}

TEST_F(OrvoStorageWorkspaceFilesTests, SavedCameraSettingsKeysAreKeptAsGiven) {
    auto& store = storage();
    // The map key is the camera key plus a slot suffix, while the record holds the bare camera
    // key. The round trip shows that neither is rebuilt from the other.
    const std::string key = std::string(offlineCameraKey) + "__slot3";
    const std::map<std::string, SavedPreset> presets = {
        {key, SavedPreset{.cameraID = std::string(offlineCameraKey), .setSlot = 3, .iso = "100"}}};
    store.writeSavedPresets(presets);
    EXPECT_EQ(takePosted(), std::vector<std::string>{sharedSession});
    using SavedPresets = std::map<std::string, SavedPreset>;
    EXPECT_EQ(store.readStoredValue<SavedPresets>(store.presetsURL()), presets);
}

TEST_F(OrvoStorageWorkspaceFilesTests, NamedPresetsAlwaysWriteAndReportFailures) {
    auto& store = storage();
    // A missing file is an empty list, which differs from the no-value result that an unreadable
    // list gives further down.
    EXPECT_EQ(store.loadNamedCameraSettingsPresets(),
              std::vector<OrvoHelperCameraSettingsPreset>{});
    ASSERT_TRUE(store.saveNamedCameraSettingsPresets({}));
    // Unlike the assignments, the same list saved twice is announced twice.
    ASSERT_TRUE(store.saveNamedCameraSettingsPresets({}));
    EXPECT_EQ(readFile(store.namedCameraSettingsURL()), "[]");
    EXPECT_EQ(takePosted(), (std::vector<std::string>{sharedSession, sharedSession}));

    // A preset without an id fails the load as a whole, so the caller can tell a damaged file from
    // an empty one.
    writeFile(store.namedCameraSettingsURL(), R"([{"name": "no id"}])");
    EXPECT_FALSE(store.loadNamedCameraSettingsPresets());

    // With a plain file in place of the presets folder, nothing can be created beneath that path,
    // so the save has to fail.
    std::filesystem::remove_all(root() / "presets");
    writeFile(root() / "presets", "a file where the folder belongs");
    EXPECT_FALSE(store.saveNamedCameraSettingsPresets({}));
    // A failed save is reported through its return value only, with neither an announcement nor a
    // log line.
    EXPECT_TRUE(takePosted().empty());
    EXPECT_TRUE(logLines().empty());
}

}  // namespace
}  // namespace lumora::testing
