/*
 * Checks the media in a helper snapshot: when the file lists go along, and when a preview is made
 * anew or served from the cache. Most tests import files into a strip, build snapshots through the
 * record builder and read the fake probe's counts of thumbnail requests and JPEG encodes, which
 * tell a cached preview from a fresh one. The test of the cache's bounds sets up its own small
 * cache over the same probe instead.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "mobile/wire/WireJson.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

// A strip with files in its libraries; the fake image probe renders and encodes them.
class HelperMediaRecordsTest : public WorkspaceFixture {
protected:
    // Leaves four files in the libraries: two references, one call sheet and one shot list. The
    // encode counts in the tests build on that number, so a file added here changes them.
    DockViewModel& modelWithFiles() {
        auto& model = open();
        for (const auto* name : {"Lookbook.jpg", "Plan.pdf"}) {
            writeFile(folder / name, std::string("picture of ") + name);
        }
        writeFile(folder / "Calls.pdf", "call sheet");
        writeFile(folder / "Shots.txt", "shots");
        model.references().importFiles(ReferenceLibraryKind::referenceFiles,
                                       {folder / "Lookbook.jpg", folder / "Plan.pdf"});
        model.references().importFiles(ReferenceLibraryKind::callSheets, {folder / "Calls.pdf"});
        model.references().importFiles(ReferenceLibraryKind::shotLists, {folder / "Shots.txt"});
        runLoop.runUntilIdle();
        return model;
    }

    // The media flag has three states: unset, false and true. The known library is what the device
    // says it already holds, and the third argument, left empty here, would name a Set other than
    // the selected one.
    OrvoHelperSnapshot snapshot(DockViewModel& model, std::optional<bool> media,
                                std::optional<OrvoHelperReferenceLibraryState> known = {}) {
        return model.helperRecords().makeHelperSnapshot(std::nullopt, media, std::nullopt,
                                                        std::move(known));
    }
};

TEST_F(HelperMediaRecordsTest, MediaGoOnlyWhenAskedForAndReferencesAlsoWhenChanged) {
    auto& model = modelWithFiles();
    const auto plain = snapshot(model, std::nullopt);
    EXPECT_FALSE(plain.referenceFiles);
    EXPECT_FALSE(plain.moodboardImages);
    EXPECT_FALSE(plain.callSheetFiles);
    EXPECT_FALSE(plain.shotListFiles);
    // With no known library given, an explicit false and an unset flag both leave the reference
    // files out.
    EXPECT_FALSE(snapshot(model, false).referenceFiles);

    const auto asked = snapshot(model, true);
    ASSERT_TRUE(asked.referenceFiles);
    ASSERT_EQ(asked.referenceFiles->size(), 2u);
    EXPECT_EQ(asked.referenceFiles->at(0).filename, "Lookbook.jpg");
    EXPECT_EQ(asked.referenceFiles->at(0).fileExtension, "JPG");
    EXPECT_EQ(asked.referenceFiles->at(1).fileExtension, "PDF");
    EXPECT_TRUE(asked.referenceFiles->at(0).previewData);
    EXPECT_FALSE(asked.referenceFiles->at(0).starRating);
    ASSERT_TRUE(asked.callSheetFiles);
    EXPECT_EQ(asked.callSheetFiles->size(), 1u);
    ASSERT_TRUE(asked.shotListFiles);
    EXPECT_EQ(asked.shotListFiles->at(0).fileExtension, "TXT");
    ASSERT_TRUE(asked.moodboardImages);
    EXPECT_TRUE(asked.moodboardImages->empty());
    // The library state a device would send back on its next request. Its asset IDs follow the
    // order of the file list, which is why a mere change of order counts as a different library
    // below.
    const auto current = *asked.referenceLibrary;
    ASSERT_EQ(current.assetIDs.size(), 2u);
    EXPECT_EQ(current.assetIDs[0], asked.referenceFiles->at(0).id);

    // A device that knows the current library gets no reference media; one whose library
    // differs (the same files in another order, another Set or scope) gets them, and only them.
    EXPECT_FALSE(snapshot(model, std::nullopt, current).referenceFiles);
    // Each of the three copies departs from the current state in one field, so each shows that
    // this field alone is enough to bring the files again.
    auto reordered = current;
    std::swap(reordered.assetIDs[0], reordered.assetIDs[1]);
    auto otherSet = current;
    otherSet.setSlot += 1;
    auto otherScope = current;
    otherScope.scope = "general";
    for (const auto& known : {reordered, otherSet, otherScope}) {
        const auto changed = snapshot(model, std::nullopt, known);
        ASSERT_TRUE(changed.referenceFiles);
        EXPECT_EQ(changed.referenceFiles->size(), 2u);
        EXPECT_FALSE(changed.callSheetFiles);
        EXPECT_FALSE(changed.moodboardImages);
    }
}

TEST_F(HelperMediaRecordsTest, APreviewIsMadeOncePerFileVersion) {
    auto& model = modelWithFiles();
    const auto first = snapshot(model, true);
    // Taken after the first snapshot, so later checks can ask for exactly this number, or one
    // more.
    const int encoded = imageProbe.jpegEncodeCount();
    ASSERT_EQ(encoded, 4) << "two references, a call sheet and a shot list";
    const auto preview = first.referenceFiles->at(0).previewData;
    ASSERT_TRUE(preview);
    // The fake encoder writes the picture's size into the bytes, so a test can read from a preview
    // which picture it was made from.
    EXPECT_EQ(preview->bytes, "JPEG 480x480 q62");

    // Served again from the cache, without rendering or encoding anything.
    const auto requests = imageProbe.thumbnailRequests().size();
    const auto again = snapshot(model, true);
    EXPECT_EQ(imageProbe.jpegEncodeCount(), encoded);
    EXPECT_EQ(imageProbe.thumbnailRequests().size(), requests);
    EXPECT_EQ(again.referenceFiles->at(0).previewData, preview);

    // A rewritten file is a new version.
    const auto stored = model.references()
                            .store(ReferenceLibraryKind::referenceFiles)
                            .fileURL(model.references().state().referenceFiles.at(0));
    // The new text has 32 characters against the 23 of "picture of Lookbook.jpg", so the size in
    // the preview key changes even if both writes carry the same date.
    writeFile(stored, "a longer picture of the lookbook");
    snapshot(model, true);
    // Four encodes become five: the rewritten file is encoded again while the other three previews
    // still come from the cache.
    EXPECT_EQ(imageProbe.jpegEncodeCount(), encoded + 1);

    // A file that is gone is still listed, without a preview, and nothing is kept for it.
    std::filesystem::remove(stored);
    // The list follows the library's own records rather than the disk, so removing the stored file
    // costs the entry its preview but not its place.
    const auto gone = snapshot(model, true);
    ASSERT_EQ(gone.referenceFiles->size(), 2u);
    EXPECT_FALSE(gone.referenceFiles->at(0).previewData);
    EXPECT_TRUE(gone.referenceFiles->at(1).previewData);
}

TEST_F(HelperMediaRecordsTest, AFileSavedOverAtItsPathIsPreviewedFromItsNewPicture) {
    auto& model = modelWithFiles();
    const auto stored = model.references()
                            .store(ReferenceLibraryKind::referenceFiles)
                            .fileURL(model.references().state().referenceFiles.at(0));
    // Every call builds a whole new snapshot, so the preview passes through the cache as it would
    // for a device. The asset is copied out because the snapshot is a temporary that ends with the
    // statement.
    const auto preview = [&] {
        const auto asset = snapshot(model, true).referenceFiles->at(0);
        return asset.previewData ? asset.previewData->bytes : "none";
    };
    imageProbe.setImageThumbnail(stored, platform::FakeImageProbe::solidImage(480, 320));
    ASSERT_EQ(preview(), "JPEG 480x320 q62");

    // Each save leaves other pixels at the same path; the decoder reads them from the file.
    struct Save {
        const char* what;
        std::string bytes;
        int width;
        int height;
    };
    // Read back from the stored file so that the first save can match its length exactly, which
    // leaves the size in the key unchanged.
    const auto firstBytes = readFile(stored);
    const Save saves[] = {
        // Only the date tells this version from the last.
        {"saved over with as many bytes", std::string(firstBytes.size(), 'x'), 320, 480},
        {"saved over longer", firstBytes + " and more", 400, 300},
    };
    auto written = std::filesystem::last_write_time(stored);
    for (const auto& save : saves) {
        // The write comes before the date is set, because writing stamps the file with a date of
        // its own. Setting the date by hand, a minute later for each save, keeps the versions
        // apart even when the writes fall within one tick of the file system's clock.
        writeFile(stored, save.bytes);
        written += std::chrono::minutes(1);
        std::filesystem::last_write_time(stored, written);
        imageProbe.setImageThumbnail(stored,
                                     platform::FakeImageProbe::solidImage(save.width, save.height));
        EXPECT_EQ(preview(), fmt::format("JPEG {}x{} q62", save.width, save.height)) << save.what;
    }

    // The version now on disk keeps its preview without being rendered again.
    const auto requests = imageProbe.thumbnailRequests().size();
    EXPECT_EQ(preview(), "JPEG 400x300 q62");
    EXPECT_EQ(imageProbe.thumbnailRequests().size(), requests);
}

TEST_F(HelperMediaRecordsTest, ThePreviewCacheIsBoundedAndDropsTheLeastRecentlyServed) {
    ReferenceFileThumbnailCache thumbnails(imageProbe);
    // The entry count is the limit that bites here: a preview such as "JPEG 480x480 q62" is 16
    // bytes, so three of them come to 48, far below 1024.
    HelperMediaPreviews previews({.thumbnails = thumbnails, .encoder = imageProbe},
                                 {.entryCount = 2, .totalBytes = 1024});
    std::vector<std::filesystem::path> files;
    for (const auto* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        files.push_back(folder / name);
        writeFile(files.back(), name);
    }
    ASSERT_TRUE(previews.makeHelperMediaPreview(files[0]));
    ASSERT_TRUE(previews.makeHelperMediaPreview(files[1]));
    // a is served again, so b is the least recently served when c comes.
    previews.makeHelperMediaPreview(files[0]);
    // The third file exceeds the limit of two, so b is dropped, and a and c remain.
    previews.makeHelperMediaPreview(files[2]);
    EXPECT_EQ(previews.entryCount(), 2u);
    const int encoded = imageProbe.jpegEncodeCount();
    // No new encode shows that a was kept. The next call encodes b again, which shows that b was
    // the one dropped.
    previews.makeHelperMediaPreview(files[0]);
    EXPECT_EQ(imageProbe.jpegEncodeCount(), encoded);
    previews.makeHelperMediaPreview(files[1]);
    EXPECT_EQ(imageProbe.jpegEncodeCount(), encoded + 1);
    EXPECT_FALSE(previews.makeHelperMediaPreview(folder / "missing.jpg"));
    EXPECT_EQ(previews.entryCount(), 2u);
}

TEST(HelperMediaPreviewKey, IsThePathTheDateAndTheSize) {
    // The path has 20 characters, so the first 21 take in the separator after it. A file that does
    // not exist still gets a key, with 0 as its size, instead of an error.
    EXPECT_EQ(HelperMediaPreviews::previewKey("/nowhere/missing.jpg").substr(0, 21),
              "/nowhere/missing.jpg|");
    EXPECT_TRUE(HelperMediaPreviews::previewKey("/nowhere/missing.jpg").ends_with("|0"));
}

}  // namespace
}  // namespace lumora::testing
