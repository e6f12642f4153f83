/*
 * Follows a capture through the service on a simulated session: read the naming state, take the
 * shot, wait for a newer file, then rename and tag it. The naming state read before the shot
 * serves as the baseline, and the path in it tells a new capture from the known one. The tests
 * check the files on disk as well as the simulated document, since a rename must change both.
 * Waiting is measured on the simulated clock.
 */
#include <gtest/gtest.h>

#include "captureone/SimulatedCaptureSession.h"
#include "captureone/capture/CaptureOneCaptures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using sim::SimulatedDocument;
using sim::SimulatedFault;

using CaptureOneServiceCapturesTest = testing::SimulatedCaptureSession;

TEST_F(CaptureOneServiceCapturesTest, ARunFromNamingStateToRenamedAndTaggedCapture) {
    const auto baseline = service->captures().captureNamingState(documentID);
    ASSERT_TRUE(baseline);
    // Nothing has been captured yet, so path and image ID are empty and the counter is unknown,
    // while the naming fields are already filled in.
    EXPECT_EQ(*baseline,
              (CaptureOneWorkflowCapture{.path = "",
                                         .imageID = "",
                                         .namingFormat = "[Capture Name]_[Capture Counter]",
                                         .counterValue = std::nullopt,
                                         .counterIncrement = 1,
                                         .captureName = "Shoot"}));
    EXPECT_EQ(service->captures().captureNameFormat(documentID),
              "[Capture Name]_[Capture Counter]");

    EXPECT_EQ(service->captures().capture(documentID), true);
    EXPECT_TRUE(fs::exists(captureFile("Shoot_0012.CR3")));

    // The empty baseline path makes the first file count as new. Naming format and increment are
    // not asked for again but come from the baseline passed in.
    const auto next =
        service->captures().lastCaptureWithCounter(baseline->path, *baseline, documentID);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->path, captureFile("Shoot_0012.CR3").string());
    // The file is named with 0012, and the counter has moved on by the increment of 1, so it reads
    // 13: the number for the next shot.
    EXPECT_EQ(next->counterValue, 13);
    EXPECT_EQ(next->captureName, "Shoot");
    // Polled again with the new file as the known one: nothing newer yet.
    EXPECT_FALSE(service->captures().lastCaptureWithCounter(next->path, *baseline, documentID));

    const auto details = service->captures().lastCaptureDetails(documentID);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->path, next->path);
    EXPECT_FALSE(details->imageID.empty());

    // With no direct name, the suffix is worked into the existing one, ahead of the counter:
    // Shoot_0012 becomes Shoot_F03_0012. The 4 is the color tag.
    EXPECT_TRUE(service->captures().renameAndTagCapture(next->path, std::nullopt,
                                                        std::string("F03"), true, 4, documentID));
    EXPECT_TRUE(fs::exists(captureFile("Shoot_F03_0012.CR3")));
    EXPECT_FALSE(fs::exists(captureFile("Shoot_0012.CR3")));
    withDocument([&](SimulatedDocument& document) {
        // The lookup goes by image ID, which stays the same across the rename, while the path read
        // earlier no longer exists.
        const auto* image = document.captureState.image(details->imageID);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->name, "Shoot_F03_0012.CR3");
        EXPECT_EQ(image->variants.front().colorTag, 4);
    });
}

TEST_F(CaptureOneServiceCapturesTest, ADirectNameWinsOverTheSuffix) {
    ASSERT_EQ(service->captures().capture(documentID), true);
    const auto capture = service->captures().lastCaptureDetails(documentID);
    ASSERT_TRUE(capture);
    // The blanks around the name are trimmed and the extension is kept. The suffix F03 leaves no
    // trace because a direct name was given.
    EXPECT_TRUE(service->captures().renameAndTagCapture(capture->path, std::string(" Look_01 "),
                                                        std::string("F03"), false, std::nullopt,
                                                        documentID));
    // applyingRename works out the new path without asking Capture One, so the file check below
    // proves that both arrive at the same name.
    const auto renamed = capture->applyingRename(std::string("Look_01"), true);
    EXPECT_EQ(renamed->path, captureFile("Look_01.CR3").string());
    EXPECT_TRUE(fs::exists(renamed->path));
}

TEST_F(CaptureOneServiceCapturesTest, ACaptureListedLateIsAwaited) {
    withDocument([](SimulatedDocument& document) { document.captureState.captureLatency = 0.5; });
    ASSERT_EQ(service->captures().capture(documentID), true);
    const CaptureOneWorkflowCapture baseline;
    // Half a second has to pass before the image is listed, so a single read right after the shot
    // finds nothing. The rename below keeps looking, and 20 x 0.08 = 1.6 s is enough to cover the
    // delay.
    EXPECT_FALSE(service->captures().lastCaptureWithCounter("", baseline, documentID));
    // The rename looks for the image up to twenty times, 0.08 s apart.
    EXPECT_TRUE(service->captures().renameAndTagCapture(
        captureFile("Shoot_0012.CR3").string(), std::nullopt, std::nullopt, false, 2, documentID));
    EXPECT_TRUE(service->captures().lastCaptureWithCounter("", baseline, documentID));
}

TEST_F(CaptureOneServiceCapturesTest, RenameAndTagReportsEveryPartThatFailed) {
    ASSERT_EQ(service->captures().capture(documentID), true);
    const std::string path = captureFile("Shoot_0012.CR3").string();
    withDocument([](SimulatedDocument& document) {
        // Only the rename is refused, so the result is false although the tag went through. A
        // false result therefore doesn't mean that nothing changed.
        document.captureState.images.front().refusesRename = true;
    });
    // The tag is still set when the rename fails.
    EXPECT_FALSE(service->captures().renameAndTagCapture(path, std::string("New"), std::nullopt,
                                                         false, 3, documentID));
    withDocument([](SimulatedDocument& document) {
        EXPECT_EQ(document.captureState.images.front().variants.front().colorTag, 3);
    });

    bridge.captureOne.clearScriptsRun();
    const double start = bridge.clock.uptime();
    EXPECT_FALSE(service->captures().renameAndTagCapture(
        captureFile("Other.CR3").string(), std::string("X"), std::nullopt, false, 3, documentID));
    // Other.CR3 is never found, so all twenty looks are used up, and the call ends after 1.7 s of
    // simulated time.
    EXPECT_NEAR(bridge.clock.uptime() - start, 20 * 0.08 + 0.1, 1e-6);
    // The capture that does exist must not be renamed in place of the one that was not found.
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(CaptureOneServiceCapturesTest, CaptureOutcomes) {
    withDocument([](SimulatedDocument& document) { document.captureState.refusesCapture = true; });
    EXPECT_EQ(service->captures().capture(documentID), false);
    EXPECT_EQ(service->captures().capture(std::string("NOT-OPEN")), false);

    // A missing reply leaves open whether the shot was taken, so the result is empty. A refusal,
    // an unknown document and an application that isn't running are all a definite false.
    bridge.captureOne.injectFault({.kind = SimulatedFault::Kind::noReply}, "capture");
    EXPECT_EQ(service->captures().capture(documentID), std::nullopt);

    bridge.captureOne.quit();
    EXPECT_EQ(service->captures().capture(documentID), false);
    EXPECT_FALSE(service->captures().captureNamingState(documentID));
    EXPECT_FALSE(service->captures().renameAndTagCapture("/C/a.CR3", std::string("x"), std::nullopt,
                                                         false, std::nullopt, documentID));
}

}  // namespace
}  // namespace lumora
