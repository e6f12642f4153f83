/*
 * Checks how the service finds the latest capture when it was taken through the service, on the
 * camera itself, or not at all. The path query can fall back on the image shown in the viewer,
 * while the details query also gives the image ID and counter. An empty path means that nothing
 * was captured, and an empty optional that no answer was obtained, so callers must keep the two
 * apart.
 */
#include <gtest/gtest.h>

#include "captureone/SimulatedCaptureSession.h"
#include "captureone/capture/CaptureOneCaptures.h"

namespace lumora {
namespace {

using sim::SimulatedDocument;
using sim::SimulatedFault;

using CaptureOneServiceLastCaptureTest = testing::SimulatedCaptureSession;

TEST_F(CaptureOneServiceLastCaptureTest, LastCapturedFilePath) {
    EXPECT_EQ(service->captures().lastCapturedFilePath(std::nullopt, false, documentID), "");

    // The viewer's image answers for the current document only.
    withDocument([&](SimulatedDocument& document) {
        // The image is added to the document directly and not through a capture, so only the
        // viewer fallback can find it.
        auto& image = sim::addSimulatedImage(document.captureState, documentID, document.captures,
                                             "Viewer.CR3");
        document.captureState.primaryVariantID = image.variants.front().identifier;
    });
    EXPECT_EQ(service->captures().lastCapturedFilePath(std::nullopt, true, std::nullopt),
              captureFile("Viewer.CR3").string());
    // Same image and same fallback flag, but naming the document turns the fallback off, even
    // though it is the open one.
    EXPECT_EQ(service->captures().lastCapturedFilePath(std::nullopt, true, documentID), "");

    ASSERT_EQ(service->captures().capture(documentID), true);
    // A camera name of blanks counts as none given, so no camera is selected. The real capture now
    // answers, not the viewer's image.
    EXPECT_EQ(service->captures().lastCapturedFilePath(std::string("  "), true, documentID),
              captureFile("Shoot_0012.CR3").string());

    bridge.captureOne.injectFault({.kind = SimulatedFault::Kind::noReply}, "lastCapturedFilePath");
    EXPECT_FALSE(service->captures().lastCapturedFilePath(std::nullopt, false, documentID));
}

TEST_F(CaptureOneServiceLastCaptureTest, ACameraThatCannotBeSelectedEndsTheReadBeforeItsScript) {
    // Clearing the log first means that the names checked below come from this one read.
    bridge.captureOne.clearScriptsRun();
    EXPECT_FALSE(
        service->captures().lastCapturedFilePath(std::string("NO-SUCH-CAMERA"), false, documentID));
    for (const auto& name : bridge.captureOne.templateNamesRun()) {
        EXPECT_NE(name, "lastCapturedFilePath");
    }
}

TEST_F(CaptureOneServiceLastCaptureTest, AShotTakenOnTheCameraIsTheLastCapture) {
    EXPECT_FALSE(bridge.captureOne.captureOnCamera("NO-SUCH-DOCUMENT"));

    const auto first = bridge.captureOne.captureOnCamera(documentID);
    // The camera shot uses the session's counter too: 12 goes into the file name, and the counter
    // then stands at 13, which names the second shot.
    ASSERT_EQ(first, captureFile("Shoot_0012.CR3"));
    EXPECT_TRUE(std::filesystem::exists(*first));
    const auto firstDetails = service->captures().lastCaptureDetails(documentID);
    ASSERT_TRUE(firstDetails);
    EXPECT_EQ(firstDetails->path, first->string());
    EXPECT_EQ(firstDetails->counterValue, 13);

    bridge.captureOne.captureOnCamera(documentID);
    const auto second = service->captures().lastCaptureDetails(documentID);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->path, captureFile("Shoot_0013.CR3").string());
    EXPECT_FALSE(second->imageID.empty());
    // The details must describe the new image as a whole, not a new path beside the ID of the
    // earlier one.
    EXPECT_NE(second->imageID, firstDetails->imageID);
}

}  // namespace
}  // namespace lumora
