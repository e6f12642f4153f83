/*
 * Checks how a raw batch reply becomes camera snapshots keyed by document, when such a snapshot
 * counts as usable, and how long a cache may answer from one batch. The parser tests work on
 * literal text. The cache tests use a counting reader that writes its run number into the
 * snapshot, so a returned value tells which batch it came from, and a hand-driven clock that
 * decides its age. The last two tests use real threads to check how readers and an invalidation
 * wait for a running batch.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "captureone/documents/FastDocumentCache.h"
#include "support/TestClock.h"

namespace lumora {
namespace {

const std::string field = "<<LUM_FAST_DOCUMENT_FIELD>>";
const std::string row = "<<LUM_FAST_DOCUMENT_ROW>>";
const std::string item = "<<LUM_FAST_CAMERA_ITEM>>";

std::string batchRow(std::vector<std::string> fields) {
    std::string text;
    for (std::size_t index = 0; index < fields.size(); ++index) {
        text += (index > 0 ? field : "") + fields[index];
    }
    return text;
}

TEST(FastDocumentCacheTests, BatchRepliesGiveOneSnapshotPerDocument) {
    // Five rows go in and two snapshots come out. DOC-3 has seven fields instead of eight and is
    // dropped, as is the row whose ID is blank after trimming. The current document stands before
    // the batch marker and is trimmed too.
    const std::string reply = " DOC-2 <<LUM_FAST_DOCUMENT_BATCH>>" +
                              batchRow({"DOC-1", "NIKON Z 8 (1)", "", "200", "1/125", "5.6", "1",
                                        "NIKON Z 8 (1)" + item + "NIKON Z 8 (2)"}) +
                              row + batchRow({"DOC-2", "", "Canon EOS R5", "", "", "", "0", ""}) +
                              row +
                              batchRow({"DOC-2", "", "Canon EOS R6", "100", "", "", "0", ""}) +
                              row + batchRow({"DOC-3", "short", "row", "", "", "", ""}) + row +
                              batchRow({" ", "", "", "", "", "", "0", ""}) + "\n";
    const auto batch = parseFastDocumentBatch(reply);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->currentDocumentID, "DOC-2");
    ASSERT_EQ(batch->snapshots.size(), 2u);

    const auto& first = batch->snapshots.at("DOC-1");
    ASSERT_TRUE(first.camera);
    EXPECT_EQ(first.camera->identifier, "NIKON Z 8 (1)");
    EXPECT_EQ(first.camera->captureOneIdentifier, "NIKON Z 8 (1)");
    // The name field of this row is empty, so the display name comes from the identifier with its
    // ending " (1)" removed.
    EXPECT_EQ(first.camera->displayName, "NIKON Z 8");
    // A row carries three settings. The fourth, and blank ones as in DOC-2, become "-".
    EXPECT_EQ(first.settings, (CameraSettings{"200", "1/125", "5.6", "-"}));
    EXPECT_EQ(first.availableIdentifiers,
              (std::vector<std::string>{"NIKON Z 8 (1)", "NIKON Z 8 (2)"}));
    EXPECT_TRUE(first.cameraListAvailable);
    EXPECT_TRUE(first.isUsable());

    // A later row of the same document wins; a camera named only by its name is keyed by it.
    const auto& second = batch->snapshots.at("DOC-2");
    EXPECT_EQ(second.camera->identifier, "Canon EOS R6");
    EXPECT_EQ(second.settings, (CameraSettings{"100", "-", "-", "-"}));
    // The seventh field, "0" here and "1" for DOC-1, sets this flag. Without a list the camera
    // cannot be looked up in it, and the snapshot stays usable.
    EXPECT_FALSE(second.cameraListAvailable);
    EXPECT_TRUE(second.isUsable());

    // The no-documents marker is a valid answer with nothing in it, unlike the blank and
    // markerless replies below, which give no batch at all.
    const auto empty = parseFastDocumentBatch("__LUM_FAST_NO_DOCUMENTS__\n");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->currentDocumentID);
    EXPECT_TRUE(empty->snapshots.empty());

    EXPECT_FALSE(parseFastDocumentBatch(" \n"));
    EXPECT_FALSE(parseFastDocumentBatch("DOC-1 without a marker"));
}

TEST(FastDocumentCacheTests, ASnapshotIsUsableWhenItsCameraIsListed) {
    FastDocumentCameraSnapshot snapshot{
        .documentID = "DOC-1",
        .camera =
            CameraDescriptor{.identifier = "Nikon Z8 #1", .captureOneIdentifier = "Nikon-Z8 #1"},
        .settings = CameraSettings{"200", "-", "-", "-"},
        .availableIdentifiers = {"canon r5", "NIKON Z8 1"},
        .cameraListAvailable = true,
    };
    // The listed "NIKON Z8 1" matches "Nikon Z8 #1" because case and the "#" do not count.
    EXPECT_TRUE(snapshot.isUsable());
    snapshot.availableIdentifiers = {"canon r5"};
    EXPECT_FALSE(snapshot.isUsable());
    snapshot.cameraListAvailable = false;
    EXPECT_TRUE(snapshot.isUsable());
    // Blank and "-" count as no value, and the fourth setting alone is not enough, so "50mm" does
    // not help.
    snapshot.settings = CameraSettings{"-", " ", "-", "50mm"};
    EXPECT_FALSE(snapshot.isUsable());
    snapshot.settings = CameraSettings{"200", "-", "-", "-"};
    snapshot.camera.reset();
    EXPECT_FALSE(snapshot.isUsable());
}

class FastDocumentCacheTest : public ::testing::Test {
protected:
    FastDocumentCache::BatchReader reader() {
        return [this]() -> std::optional<FastDocumentBatch> {
            // Counted before the failure check, so failed batches show in batchesRun too. A plain
            // int is enough for the threaded tests because batches run under the cache lock.
            ++batchesRun;
            if (failBatches) {
                return std::nullopt;
            }
            FastDocumentBatch batch;
            batch.currentDocumentID = "DOC-1";
            batch.snapshots["DOC-1"] = FastDocumentCameraSnapshot{
                .documentID = "DOC-1", .availableIdentifiers = {std::to_string(batchesRun)}};
            return batch;
        };
    }
    // Gives the run number of the batch that answered, or nothing. The padded ID also checks that
    // the cache trims what it looks up.
    std::optional<std::string> batchNumberSeen() {
        auto snapshot = cache.snapshot(" DOC-1 ", reader());
        return snapshot ? std::optional(snapshot->availableIdentifiers.front()) : std::nullopt;
    }

    platform::TestClock clock;
    FastDocumentCache cache{clock};
    int batchesRun = 0;
    bool failBatches = false;
};

TEST_F(FastDocumentCacheTest, OneBatchAnswersForAFractionOfASecond) {
    EXPECT_EQ(batchNumberSeen(), "1");
    clock.advance(0.17);
    EXPECT_EQ(batchNumberSeen(), "1");
    EXPECT_EQ(cache.currentDocumentID(reader()), "DOC-1");
    // The first batch is now 0.19 s old. It still answered at 0.17 s, so its lifetime ends between
    // the two.
    clock.advance(0.02);
    EXPECT_EQ(batchNumberSeen(), "2");
    EXPECT_FALSE(cache.snapshot("DOC-9", reader()));
    EXPECT_FALSE(cache.snapshot("  ", reader()));
    EXPECT_EQ(batchesRun, 2);
}

TEST_F(FastDocumentCacheTest, AFailedBatchLeavesTheLastOneForAShortWhile) {
    EXPECT_EQ(batchNumberSeen(), "1");
    failBatches = true;
    // At 1.0 s the second batch fails and the first still answers. At 1.3 s the first is too old
    // to stand in.
    clock.advance(1.0);
    EXPECT_EQ(batchNumberSeen(), "1");
    clock.advance(0.3);
    EXPECT_FALSE(batchNumberSeen());
    EXPECT_FALSE(cache.currentDocumentID(reader()));
    // Every failed batch is tried again at the next read.
    EXPECT_EQ(batchesRun, 4);
}

TEST_F(FastDocumentCacheTest, InvalidationMakesTheNextReadRunABatch) {
    EXPECT_EQ(batchNumberSeen(), "1");
    EXPECT_TRUE(cache.cachedSnapshots(0.5));
    cache.invalidate();
    EXPECT_FALSE(cache.cachedSnapshots(0.5));
    // The clock has not moved since the first batch, so this new run is due to the invalidation
    // and not to age.
    EXPECT_EQ(batchNumberSeen(), "2");
    clock.advance(0.6);
    EXPECT_FALSE(cache.cachedSnapshots(0.5));
    EXPECT_TRUE(cache.cachedSnapshots(0.7));
}

TEST_F(FastDocumentCacheTest, ConcurrentReadersWaitForTheRunningBatchAndShareIt) {
    std::vector<std::thread> readers;
    std::atomic<int> answeredFromFirst = 0;
    for (int reader = 0; reader < 6; ++reader) {
        readers.emplace_back([&] {
            if (batchNumberSeen() == "1") {
                ++answeredFromFirst;
            }
        });
    }
    for (auto& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(answeredFromFirst, 6);
    EXPECT_EQ(batchesRun, 1);
}

TEST_F(FastDocumentCacheTest, InvalidationDuringABatchEmptiesItsResult) {
    std::thread invalidation;
    std::atomic<bool> invalidationStarted = false;
    const auto batchThatIsInvalidatedMeanwhile = [&]() -> std::optional<FastDocumentBatch> {
        // The batch holds the cache lock, so the invalidation can only run after it.
        invalidation = std::thread([&] {
            invalidationStarted = true;
            cache.invalidate();
        });
        // Waits until the other thread runs but must not join it here: invalidate() needs the lock
        // this batch holds, so both would wait forever.
        while (!invalidationStarted) {
            std::this_thread::yield();
        }
        return reader()();
    };
    // The caller still gets the snapshot of its own batch, although the cache drops its copy right
    // after.
    EXPECT_TRUE(cache.snapshot("DOC-1", batchThatIsInvalidatedMeanwhile));
    invalidation.join();
    // The limit of 100 s rules out age as the reason for the empty answer.
    EXPECT_FALSE(cache.cachedSnapshots(100));
    EXPECT_EQ(batchNumberSeen(), "2");
}

}  // namespace
}  // namespace lumora
