/*
 * Tests document and camera lookups that are answered from a cache filled by one batch script
 * covering the open documents. The tests move the bridge's clock by hand to make a cached answer
 * fresh, old or too old, and count the batches to show when Capture One was really asked. Reading
 * the current document may run a batch, while the cached camera readers only look at what an
 * earlier batch left. Services made from the same bridge share the cache.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedBridge.h"
#include "captureone/documents/CaptureOneFastDocuments.h"
#include "support/TemporaryDirectory.h"

namespace lumora {
namespace {

using sim::SimulatedFault;

// The fast readers through the process-wide cache, with the simulated Capture One answering
// the batch for every open document.
class CaptureOneServiceFastDocumentsTest : public ::testing::Test {
protected:
    CaptureOneServiceFastDocumentsTest() {
        firstID = bridge.captureOne.openSession(folder / "Wedding");
        secondID = bridge.captureOne.openSession(folder / "Studio");
    }

    // Counts by template name, so other scripts the service may run do not disturb the expected
    // numbers.
    std::size_t batchesRun() const {
        std::size_t count = 0;
        for (const auto& name : bridge.captureOne.templateNamesRun()) {
            count += name == "fastDocumentBatch" ? 1 : 0;
        }
        return count;
    }

    testing::TemporaryDirectory folder;
    testing::SimulatedBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
    std::string firstID;
    std::string secondID;
};

TEST_F(CaptureOneServiceFastDocumentsTest, CurrentDocumentFromOneBatchWhileFresh) {
    EXPECT_EQ(service->fastDocuments().currentDocumentID(), firstID);
    bridge.captureOne.setCurrentDocument(secondID);
    bridge.clock.advance(0.1);
    // Capture One has already switched, but at 0.1 s the cached answer still counts as fresh, so
    // the first document is reported.
    EXPECT_EQ(service->fastDocuments().currentDocumentID(), firstID);
    EXPECT_EQ(batchesRun(), 1u);

    bridge.clock.advance(0.1);
    // Now 0.1 + 0.1 = 0.2 s have passed since the batch; the entry is no longer fresh, and a
    // second batch sees the switch.
    EXPECT_EQ(service->fastDocuments().currentDocumentID(), secondID);
    EXPECT_EQ(batchesRun(), 2u);
}

TEST_F(CaptureOneServiceFastDocumentsTest, BothStripsShareTheCache) {
    auto secondStrip = bridge.makeService();
    EXPECT_EQ(service->fastDocuments().currentDocumentID(), firstID);
    // The second service has not asked before, yet it runs no batch, because the first one filled
    // the cache at the same clock time.
    EXPECT_EQ(secondStrip->fastDocuments().currentDocumentID(), firstID);
    EXPECT_EQ(batchesRun(), 1u);
}

TEST_F(CaptureOneServiceFastDocumentsTest, AnUnansweredBatchKeepsTheLastAnswerBriefly) {
    EXPECT_EQ(service->fastDocuments().currentDocumentID(), firstID);
    // Two batches go unanswered. The first falls back on the last answer, the second finds that
    // answer at least 1.0 + 0.65 = 1.65 s old and gives nothing, and the third is answered again.
    bridge.captureOne.injectFault({.kind = SimulatedFault::Kind::noReply, .remaining = 2});
    bridge.clock.advance(1.0);
    EXPECT_EQ(service->fastDocuments().currentDocumentID(), firstID);
    // The unanswered batch itself took its 0.65 s time-out, so the last answer is too old now.
    EXPECT_FALSE(service->fastDocuments().currentDocumentID());
    EXPECT_EQ(service->fastDocuments().currentDocumentID(), firstID) << "answers resumed";
}

TEST_F(CaptureOneServiceFastDocumentsTest, NotRunningRunsNoBatch) {
    bridge.captureOne.quit();
    EXPECT_FALSE(service->fastDocuments().currentDocumentID());
    // The running check comes before the batch, so no script is sent to an application that has
    // quit.
    EXPECT_EQ(batchesRun(), 0u);
}

TEST_F(CaptureOneServiceFastDocumentsTest, CachedCameraStatesRunNoScript) {
    // Even with a generous age limit of 10 s an unfilled cache gives no state, and the reader does
    // not fill it.
    EXPECT_FALSE(service->fastDocuments().cachedDocumentCameraState(firstID, 10))
        << "nothing cached yet";
    bridge.captureOne.connectCamera(sim::SimulatedCamera{
        .identifier = "Phase One IQ4 150MP",
        .name = "IQ4 150MP",
        .iso = "ISO 100",
        .shutter = "1/125",
        .aperture = "8",
    });
    bridge.captureOne.openDocument("Archive", "catalog");
    // Called only to run the batch that fills the cache, so its result is ignored. It must come
    // after the camera and the third document are added, or the cache would lack them.
    service->fastDocuments().currentDocumentID();
    // Forgets the filling batch, so the empty list checked at the end covers just the cached
    // reads.
    bridge.captureOne.clearScriptsRun();

    // The identifier is padded with a space and a newline; the lookup trims it, and the state
    // carries the clean one.
    auto state = service->fastDocuments().cachedDocumentCameraState(" " + firstID + "\n", 0.5);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->documentID, firstID);
    ASSERT_TRUE(state->camera);
    EXPECT_EQ(state->camera->captureOneIdentifier, "Phase One IQ4 150MP");
    // The camera was given three settings, and the one it lacks reads "-". A document without a
    // camera has blank settings instead, as checked below.
    EXPECT_EQ(state->settings, (CameraSettings{"ISO 100", "1/125", "8", "-"}));
    EXPECT_EQ(state->availableIdentifiers, std::vector<std::string>{"Phase One IQ4 150MP"});

    const auto states = service->fastDocuments().cachedDocumentCameraStates(0.5);
    ASSERT_TRUE(states);
    ASSERT_EQ(states->size(), 3u);
    // Takes the last entry in key order, which has to be a document other than the one with the
    // camera.
    const auto& withoutCamera = states->rbegin()->second;
    EXPECT_FALSE(withoutCamera.camera);
    EXPECT_EQ(withoutCamera.settings, (CameraSettings{"", "", "", ""}));

    EXPECT_FALSE(service->fastDocuments().cachedDocumentCameraState("NOT-OPEN", 0.5));
    EXPECT_FALSE(service->fastDocuments().cachedDocumentCameraState("  ", 0.5));
    // The age limit belongs to the caller: at 0.6 s the entry is too old for a limit of 0.5 s, for
    // one document and for the whole set.
    bridge.clock.advance(0.6);
    EXPECT_FALSE(service->fastDocuments().cachedDocumentCameraState(firstID, 0.5));
    EXPECT_FALSE(service->fastDocuments().cachedDocumentCameraStates(0.5));
    EXPECT_TRUE(bridge.captureOne.scriptsRun().empty());
}

}  // namespace
}  // namespace lumora
