/*
 * Checks the moodboard store by planting a board file and image files in a temporary root, calling
 * one operation, then comparing the returned entries with what is on disk. The cases cover reading
 * settings and entries, syncing with album images, restoring from a snapshot folder, and writes
 * that fail or meet a board that cannot be decoded. Several tests make a fresh store over the same
 * root for each call, so what one store wrote is seen by the next only through the board file.
 * Restores use two stores, one over the snapshot and one over the target.
 */
#include <gtest/gtest.h>

#include "model/StoredJson.h"
#include "references/LibraryFixture.h"
#include "references/MoodboardLibraryStore.h"
#include "support/FakeImageProbe.h"
#include "support/Unprivileged.h"

namespace lumora {
namespace {

using testing::LibraryFixture;
using testing::readFile;
using testing::writeFile;
constexpr auto bySet = ReferenceFileScope::bySet;

class MoodboardLibraryStoreTests : public LibraryFixture {
protected:
    // Takes the root as an argument so that a second store can stand over a preset's folder, which
    // has the same board file name and layout as the library itself.
    MoodboardLibraryStore store(const std::filesystem::path& at) {
        return MoodboardLibraryStore(at, clock(), uuids(), imageProbe);
    }
    MoodboardLibraryStore store() { return store(root()); }
    // The file gets the fixture's default content, which later checks see as the four bytes
    // "data".
    MoodboardLiveImageImport albumImage(const std::string& name) {
        return {.fileURL = outsideFile("Capture/" + name), .filename = name};
    }
    void writeBoard(const std::string& json) { writeFile(root() / "moodboardLibrary.json", json); }

    platform::FakeImageProbe imageProbe;
};

// Values outside a range move to its nearest end: a margin of -4 reads as 0, 40 rows as 12 and a
// font size of 30 as 14. An unknown layout mode reads as grid instead of failing. Empty settings
// (slot 2) and a missing slot (slot 3) both give the defaults.
TEST_F(MoodboardLibraryStoreTests, SettingsAreLimitedToTheirRangesWhenRead) {
    writeBoard(R"({"slot1": {"assets": [], "settings": {"layoutMode": "masonry", "margin": -4,
        "imagePreviewScale": 2, "gridColumns": 0, "gridRows": 40, "layoutSeed": -7,
        "nameFontSize": 30}}, "slot2": {"assets": [], "settings": {}}})");
    auto board = store();

    const auto settings = board.settings(bySet, 1);
    EXPECT_EQ(settings.layoutMode, MoodboardLayoutMode::grid);
    EXPECT_EQ(settings.margin, 0);
    EXPECT_EQ(settings.imagePreviewScale, 1.35);
    EXPECT_EQ(settings.gridColumns, 1);
    EXPECT_EQ(settings.gridRows, 12);
    EXPECT_EQ(settings.layoutSeed, 0);
    EXPECT_EQ(settings.nameFontSize, 14);
    EXPECT_EQ(board.settings(bySet, 2), MoodboardSettings{});
    EXPECT_EQ(board.settings(bySet, 3), MoodboardSettings{});
}

TEST_F(MoodboardLibraryStoreTests, EntriesDecodeStrictlyWhereRequiredAndFillTheRest) {
    struct Case {
        std::string entry;
        bool readable;
    };
    // Both names must be present, though the stored path may be empty. The frame may be left out,
    // but one that is there must be complete, so a lone x makes the entry unreadable.
    const std::vector<Case> cases = {
        {R"({"originalFilename": "a.jpg", "storedRelativePath": ""})", true},
        {R"({"storedRelativePath": ""})", false},
        {R"({"originalFilename": "a.jpg"})", false},
        {R"({"originalFilename": "a.jpg", "storedRelativePath": "", "freestyleFrame": {"x": 1}})",
         false},
    };
    for (const auto& [entry, readable] : cases) {
        writeBoard(R"({"slot1": {"settings": {}, "assets": [)" + entry + "]}}");
        EXPECT_EQ(store().assets(bySet, 1).size(), readable ? 1u : 0u) << entry;
    }
    // Unlike an unknown layout mode, this colour makes the whole file undecodable: slot 2's entry
    // is well formed, yet it reads as empty because of slot 1.
    writeBoard(R"({"slot1": {"settings": {"canvasColor": "beige"}, "assets": []},
                   "slot2": {"settings": {}, "assets": [{"originalFilename": "a.jpg",
                             "storedRelativePath": ""}]}})");
    EXPECT_TRUE(store().assets(bySet, 2).empty());

    // No identity or date stored: each read makes a new identity, dated at the reading.
    writeBoard(R"({"slot1": {"settings": {}, "assets": [{"originalFilename": "a.jpg",
                             "storedRelativePath": ""}]}})");
    // One store is read twice, which shows that the identity is made anew on each read and not
    // kept by the store.
    auto board = store();
    const auto first = board.assets(bySet, 1);
    const auto second = board.assets(bySet, 1);
    EXPECT_NE(first[0].id, second[0].id);
    EXPECT_EQ(first[0].importedAt, clock().now());
}

// The sync pairs "img_0042.JPG" with "IMG_0042.CR3", so neither letter case nor extension counts.
// Identity, import date, hue, frame and stacking come from the old entry; path, name, rating, tag,
// size in pixels and byte count come from the new image.
TEST_F(MoodboardLibraryStoreTests, SyncMatchesEntriesByFileStemAndKeepsWhatTheBoardKnew) {
    const MoodboardAsset known{
        .id = countedUuid(50),
        .originalFilename = "img_0042.JPG",
        .storedRelativePath = "MoodboardLibrary/slot1/X_img_0042.jpg",
        .externalFilePath = "/Volumes/Shoot/Output/img_0042.JPG",
        .importedAt = clock().now() - std::chrono::hours(24),
        .starRating = 1,
        .dominantHue = 0.5,
        .freestyleFrame = MoodboardFreestyleFrame{1, 2, 3, 4},
        .freestyleZIndex = 7,
    };
    // No imported image has the stem "old", so the entry must go. Its copy is really written to
    // disk so that the deletion can be observed.
    const MoodboardAsset dropped{.id = countedUuid(51),
                                 .originalFilename = "old.jpg",
                                 .storedRelativePath = "MoodboardLibrary/slot1/old.jpg"};
    writeFile(root() / dropped.storedRelativePath, "old");
    writeBoard(R"({"slot1": {"settings": {"gridRows": 5}, "assets": [)" + Json(known).dump() + "," +
               Json(dropped).dump() + "]}}");
    clock().advance(60);

    // Shares its stem with "a.tif" in the same import. Neither has an old entry to match, and both
    // must come out as separate entries.
    auto twin = albumImage("A.CR3");
    twin.filename = " ";
    auto rated = albumImage("IMG_0042.CR3");
    rated.starRating = 4;
    rated.colorTagName = "Red";
    // Only this image gets a pixel size, which is why the twin's width is expected to be unset
    // further down.
    imageProbe.setPixelSize(rated.fileURL, {6000, 4000});
    // Four images go in and three entries come out, because missing.jpg was never written and is
    // skipped without failing the sync.
    const auto entries = *store().replaceWithLiveImages(
        {rated, albumImage("a.tif"), twin, {.fileURL = outsideFolder() / "missing.jpg"}}, bySet, 1);

    ASSERT_EQ(entries.size(), 3u);
    const auto& matched = entries[0];
    EXPECT_EQ(matched.id, known.id);
    EXPECT_EQ(matched.importedAt, known.importedAt);
    EXPECT_EQ(matched.dominantHue, 0.5);
    EXPECT_EQ(matched.freestyleFrame, known.freestyleFrame);
    EXPECT_EQ(matched.freestyleZIndex, 7);
    EXPECT_EQ(matched.externalFilePath, rated.fileURL.string());
    EXPECT_EQ(matched.originalFilename, "IMG_0042.CR3");
    EXPECT_EQ(matched.starRating, 4);
    EXPECT_EQ(matched.colorTagName, "Red");
    EXPECT_EQ(matched.pixelWidth, 6000);
    EXPECT_EQ(matched.pixelHeight, 4000);
    EXPECT_EQ(matched.byteCount, 4);
    // New entries stack after those already placed; a blank name falls back to the file's.
    EXPECT_EQ(entries[1].freestyleZIndex, 2);
    EXPECT_EQ(entries[1].importedAt, clock().now());
    EXPECT_EQ(entries[2].originalFilename, "A.CR3");
    // The two new entries get consecutive indexes, 2 and then 3, while the matched entry keeps its
    // 7.
    EXPECT_EQ(entries[2].freestyleZIndex, 3);
    EXPECT_FALSE(entries[2].pixelWidth);
    EXPECT_FALSE(std::filesystem::exists(root() / dropped.storedRelativePath));
    EXPECT_EQ(store().settings(bySet, 1).gridRows, 5);
    // A new store must read back equal entries, so every field compared has to survive the trip
    // through the board file.
    EXPECT_EQ(store().assets(bySet, 1), entries);
}

// Files and permissions are set up first, because nothing can be added to the root once it is
// read-only. The attempts run as an unprivileged user since permission bits do not stop root.
TEST_F(MoodboardLibraryStoreTests, FailedBoardWriteKeepsTheCopiesTheBoardStillLists) {
    const MoodboardAsset copy{.id = countedUuid(60),
                              .originalFilename = "kept.jpg",
                              .storedRelativePath = "MoodboardLibrary/slot1/kept.jpg"};
    const auto copyFile = root() / copy.storedRelativePath;
    writeFile(copyFile, "copy");
    writeBoard(R"({"slot1": {"settings": {}, "assets": [)" + Json(copy).dump() + "]}}");
    const auto before = readFile(root() / "moodboardLibrary.json");
    const auto preset = root() / "Preset.assets";
    writeFile(preset / "image.jpg", "image");
    writeFile(preset / "moodboardLibrary.json",
              R"({"slot2": {"settings": {}, "assets": [{"originalFilename": "image.jpg",
                            "storedRelativePath": "image.jpg"}]}})");
    // The copy could be deleted and a restore's copies made; only the board file's folder
    // refuses the write.
    std::filesystem::permissions(copyFile.parent_path(), std::filesystem::perms::all);

    testing::ReadOnlyFolder readOnly(root());
    const auto outcome = testing::asUnprivilegedUser([&]() -> std::expected<void, std::string> {
        auto board = store();
        const MoodboardLiveImageImport missing{.fileURL = root() / "missing.jpg"};
        // Each call runs only if the one before it reported failure, so passing means all three
        // failed. Each would have taken kept.jpg off the board: the sync finds no image to list,
        // the removal empties the board, and the restore replaces it.
        if (board.replaceWithLiveImages({missing}, bySet, 1) || board.removeAll(bySet, 1) ||
            board.restoreFromPreset(bySet, 1, store(preset), 2)) {
            return std::unexpected("a failed board write was reported as done");
        }
        return {};
    });

    // The error text is read only when the expectation fails, so a successful outcome is never
    // asked for an error it does not hold.
    EXPECT_TRUE(outcome) << outcome.error();
    EXPECT_EQ(readFile(root() / "moodboardLibrary.json"), before);
    // The restore's copy went again with its failed write.
    const std::filesystem::directory_iterator folder(copyFile.parent_path());
    EXPECT_EQ(std::distance(begin(folder), end(folder)), 1);
    EXPECT_TRUE(std::filesystem::exists(copyFile));
}

// The board lacks its "settings", which is enough to make it undecodable. Its bytes are kept
// unchanged under the ".unreadable" name, and the new file holds slot 2 alone, with nothing
// carried over from slot 1. That file is compared as parsed JSON, so spacing and key order do not
// matter.
TEST_F(MoodboardLibraryStoreTests, UndecodableBoardIsKeptAsideBeforeTheFirstWrite) {
    writeBoard(R"({"slot1": {"assets": []}})");
    EXPECT_TRUE(store().removeAll(bySet, 2));
    EXPECT_EQ(readFile(root() / "moodboardLibrary.json.unreadable"),
              R"({"slot1": {"assets": []}})");
    EXPECT_EQ(*parseJson(readFile(root() / "moodboardLibrary.json")),
              Json::parse(R"({"slot2": {"assets": [], "settings": )" +
                          Json(MoodboardSettings{}).dump() + "}}"));
}

TEST_F(MoodboardLibraryStoreTests, RestoreCopiesSnapshotImagesAsJpgFilesWithTheirSettings) {
    testing::TemporaryDirectory snapshot;
    const auto album = albumImage("IMG_0042.CR3");
    // Has no stored copy, only a path to an album file outside the snapshot, so the restore has to
    // fetch the image from there.
    const MoodboardAsset external{.id = countedUuid(70),
                                  .originalFilename = "IMG_0042.CR3",
                                  .storedRelativePath = "",
                                  .externalFilePath = album.fileURL.string(),
                                  .importedAt = clock().now() - std::chrono::hours(2),
                                  .starRating = 3,
                                  .pixelWidth = 10,
                                  .pixelHeight = 20,
                                  .freestyleZIndex = 4};
    // Its file is never created, so the restore leaves this entry out and still succeeds: two
    // entries in the snapshot give one on the board.
    const MoodboardAsset gone{.id = countedUuid(71),
                              .originalFilename = "gone.jpg",
                              .storedRelativePath = "",
                              .externalFilePath = (outsideFolder() / "gone.jpg").string()};
    writeFile(snapshot.path() / "moodboardLibrary.json",
              R"({"slot2": {"settings": {"gridColumns": 6}, "assets": [)" + Json(external).dump() +
                  "," + Json(gone).dump() + "]}}");
    auto source = store(snapshot.path());
    auto board = store();

    const auto restored = board.restoreFromPreset(bySet, 4, source, 2);

    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->size(), 1u);
    const auto& entry = (*restored)[0];
    // The restored entry is a new one that owns its copy: it has a fresh identity and no longer
    // points to the album file. Date, rating, pixel size and stacking are carried over from the
    // snapshot.
    EXPECT_NE(entry.id, external.id);
    EXPECT_FALSE(entry.externalFilePath);
    EXPECT_TRUE(entry.storedRelativePath.starts_with("MoodboardLibrary/slot4/"));
    EXPECT_TRUE(entry.storedRelativePath.ends_with("_IMG_0042.jpg"));
    EXPECT_EQ(entry.importedAt, external.importedAt);
    EXPECT_EQ(entry.starRating, 3);
    EXPECT_EQ(entry.pixelWidth, 10);
    EXPECT_EQ(entry.freestyleZIndex, 4);
    // Only the name changes to .jpg; the bytes are those of the .CR3 file, not a converted image.
    EXPECT_EQ(readFile(board.imageURL(entry)), "data");
    EXPECT_EQ(board.settings(bySet, 4).gridColumns, 6);

    // A snapshot without that board leaves the target empty with the default settings.
    EXPECT_TRUE(board.restoreFromPreset(bySet, 4, source, 9)->empty());
    EXPECT_EQ(board.settings(bySet, 4), MoodboardSettings{});
    // The second restore also deletes the copy made by the first. The entry can still be used here
    // because it refers into the first result, which is still alive.
    EXPECT_FALSE(std::filesystem::exists(board.imageURL(entry)));
}

}  // namespace
}  // namespace lumora
