/*
 * Tests two lookups that choose between sources. The select filter first reads a session's
 * catalogue on disk through a real process runner and turns to a script in the simulated Capture
 * One only when there is no catalogue. A filter left without usable criteria ends before either
 * source is asked. The second fixture covers the cached camera state of a document whose camera is
 * no longer listed: a batch fills the cache, and the cached reader then returns the state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedBridge.h"
#include "captureone/SimulatedCameraBridge.h"
#include "captureone/documents/CaptureOneFastDocuments.h"
#include "captureone/documents/CaptureOneSessions.h"
#include "platform/linux/BoundedProcessRunner.h"
#include "sim/catalogue/SimulatedCatalogue.h"
#include "support/InlineSerialQueue.h"
#include "support/TemporaryDirectory.h"

namespace lumora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The select filter against a real catalogue read by the sqlite3 tool, with the simulated
// Capture One as the fallback.
class SelectFilterPathsTest : public ::testing::Test {
protected:
    // createSession also fills the layout, whose capture location the images are added under, so
    // it has to run first. The catalogue object is local and ends with the constructor; the tests
    // reach the data only through the files it wrote.
    SelectFilterPathsTest() {
        auto catalogue = sim::SimulatedCatalogue::createSession(session, &layout).value();
        // Name, rating and color tag. Ratings and tags overlap differently, so a filter by rating
        // and one by tag pick different pairs.
        const std::initializer_list<std::tuple<const char*, int, int>> images = {
            {"Five.CR3", 5, 0}, {"Four.IIQ", 4, 1}, {"Red.CR3", 0, 1}};
        for (const auto& [name, rating, tag] : images) {
            catalogue.addImageWithVariant(name, layout.captureLocation, rating, tag);
            // Gives each catalogued image a file on disk at the path the image helper returns.
            testing::writeFile(session / "Capture" / name, "raw");
        }
    }

    std::string image(const std::string& name) const {
        return (session / "Capture" / name).string();
    }

    testing::TemporaryDirectory folder;
    std::filesystem::path session = folder / "Shoot";
    sim::SimulatedCatalogue::SessionLayout layout;
    testing::SimulatedBridge bridge;
    // Starts real processes, unlike the bridge's own runner. It is declared before the service
    // that is built with it.
    platform::BoundedProcessRunner processes;
    std::unique_ptr<CaptureOneService> service =
        std::make_unique<CaptureOneService>(CaptureOneServiceContext{
            .runner = bridge.runner,
            .workspace = bridge.workspace,
            .processRunner = processes,
            .automationPermission = bridge.automationPermission,
            .serialQueueFactory = &platform::inlineSerialQueueFactory(),
        });
};

TEST_F(SelectFilterPathsTest, TheCatalogueAnswersSortedWithoutCaptureOne) {
    // The comparison turns rating 4 into a lower bound: 5 and 4 pass, 0 does not. Without it this
    // would not be a test of a range.
    const auto atLeastFour =
        SelectFilter{.ratings = {4}, .ratingComparisons = {{4, RatingFilterComparison::atLeast}}};
    // "Five.CR3" sorts before "Four.IIQ" because i comes before o.
    EXPECT_THAT(service->sessions()
                    .imagePathsMatchingSelectFilter("", session.string(), atLeastFour)
                    .value(),
                ElementsAre(image("Five.CR3"), image("Four.IIQ")));
    // The session folder can come from the capture folder alone.
    EXPECT_THAT(service->sessions()
                    .imagePathsMatchingSelectFilter(
                        (session / "Capture").string(), " ",
                        SelectFilter{.mode = SelectFilterMode::all, .colorTags = {1}})
                    .value(),
                ElementsAre(image("Four.IIQ"), image("Red.CR3")));
    // No image has rating 2 or tag 7. The answer is a successful empty list, which must not count
    // as a missing catalogue and set off the script.
    EXPECT_THAT(service->sessions()
                    .imagePathsMatchingSelectFilter("", session.string(),
                                                    SelectFilter{.ratings = {2}, .colorTags = {7}})
                    .value(),
                IsEmpty());
    EXPECT_THAT(bridge.captureOne.templateNamesRun(), IsEmpty());
}

TEST_F(SelectFilterPathsTest, AnEmptyFilterMatchesNothingWithoutAsking) {
    // Uses the bridge's recording process runner instead of the real one, so the test can show
    // that neither a process nor a script was started.
    const auto fakeService = bridge.makeService();
    EXPECT_THAT(fakeService->sessions()
                    .imagePathsMatchingSelectFilter("", session.string(), SelectFilter())
                    .value(),
                IsEmpty());
    // Ratings and tags outside their ranges are dropped before anything runs.
    EXPECT_THAT(fakeService->sessions()
                    .imagePathsMatchingSelectFilter("", session.string(),
                                                    SelectFilter{.ratings = {9}, .colorTags = {-1}})
                    .value(),
                IsEmpty());
    EXPECT_THAT(bridge.processRunner.calls(), IsEmpty());
    EXPECT_THAT(bridge.captureOne.templateNamesRun(), IsEmpty());
}

TEST_F(SelectFilterPathsTest, WithoutACatalogueCaptureOneWalksTheDocument) {
    // The catalogue file is named after the session folder. Removing it leaves the images on disk
    // but takes away the first source.
    std::filesystem::remove(session / "Shoot.cosessiondb");
    const auto fives = SelectFilter{.ratings = {5}};
    EXPECT_THAT(
        service->sessions().imagePathsMatchingSelectFilter("", session.string(), fives).value(),
        IsEmpty());
    // The script ran once, so the empty list above is Capture One's answer and not a skipped
    // lookup.
    EXPECT_THAT(bridge.captureOne.templateNamesRun(), ElementsAre("selectFilterWalk"));

    // With neither catalogue nor application left the result is an error, which keeps "could not
    // ask" apart from "nothing matches".
    bridge.captureOne.quit();
    EXPECT_EQ(
        service->sessions().imagePathsMatchingSelectFilter("", session.string(), fives).error(),
        CaptureOneServiceError::captureOneUnavailable("Capture One is not running."));
    // Without a capture folder or a session folder there is no catalogue to look for, so the call
    // depends on Capture One from the start.
    EXPECT_EQ(service->sessions().imagePathsMatchingSelectFilter("", std::nullopt, fives).error(),
              CaptureOneServiceError::captureOneUnavailable("Capture One is not running."));
}

// A document whose active camera has left Capture One's camera list.
class DocumentCameraCacheTest : public ::testing::Test {
protected:
    testing::SimulatedCameraBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
};

TEST_F(DocumentCameraCacheTest, ACameraNoLongerListedLeavesNoCameraAndEmptySettings) {
    // Replaces the document's list with a different camera and leaves its active camera as it was,
    // so the two no longer agree. This must happen before the batch below, or the cache would hold
    // the old list.
    bridge.captureOne.withState([](sim::SimulatedCaptureOneState& state) {
        state.documents.front().availableCameraIdentifiers = {"SONY ILCE-1 (77)"};
    });
    // Fills the cache as well as checking the document; the cached reader on the next line would
    // otherwise find nothing.
    ASSERT_EQ(service->fastDocuments().currentDocumentID(), bridge.documentID);
    const auto state = service->fastDocuments().cachedDocumentCameraState(bridge.documentID, 1.25);
    ASSERT_TRUE(state);
    // The listed camera is not taken as a substitute: the state has no camera and blank settings,
    // yet still reports the identifiers that are available.
    EXPECT_EQ(state->camera, std::nullopt);
    EXPECT_EQ(state->settings, (CameraSettings{"", "", "", ""}));
    EXPECT_EQ(state->availableIdentifiers, std::vector<std::string>{"SONY ILCE-1 (77)"});
}

}  // namespace
}  // namespace lumora
