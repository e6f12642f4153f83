/*
 * Checks the camera list rules as plain functions, with descriptors and assignments built by hand
 * and no workspace or simulator. The cases cover limiting slot numbers, carrying identity and
 * names over when a slot is assigned again, finding the camera selected in Capture One, and
 * deciding whether a live read reuses or resolves the camera list. Since the functions get
 * everything as arguments, the tests need no order among themselves.
 */
#include <gtest/gtest.h>

#include "workspace/camera/CameraListRules.h"

namespace lumora {
namespace {

TEST(CameraListRulesTest, SlotsFromCallersAreClampedToTheTwoWorkspaces) {
    // Numbers outside the range move to the nearest slot: 0 becomes 1 and 7 becomes 2, while 1 and
    // 2 stay as they are.
    for (const auto& [given, slot] :
         std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 2}, {7, 2}}) {
        EXPECT_EQ(clampedCameraSlot(given), slot) << given;
    }
}

TEST(CameraListRulesTest, AHardwareKeySurvivesReassigningTheSameBody) {
    const CameraAssignment previous{.slot = 1,
                                    .cameraID = "serial:3012345",
                                    .modelName = "NIKON Z 8",
                                    .displayName = "NIKON Z 8",
                                    .captureOneIdentifier = "NIKON Z 8 (3012345)"};
    // Here the main identifier is the Capture One name, the serial key sits in hiddenID and the
    // model name is empty. The new assignment must still carry the serial key and the model name
    // that the previous one had.
    const CameraDescriptor sameBody{.identifier = "NIKON Z 8 (3012345)",
                                    .hiddenID = "serial:3012345",
                                    .modelName = "",
                                    .displayName = "NIKON Z 8"};
    const auto made = makeCameraAssignment(sameBody, previous, 1, false);
    EXPECT_EQ(made.cameraID, "serial:3012345");
    EXPECT_EQ(made.modelName, "NIKON Z 8");
    EXPECT_EQ(made.captureOneIdentifier, "NIKON Z 8 (3012345)");

    // Model and display name equal the previous ones and only the serial differs. That must be
    // enough to replace the key, or two bodies of one model would be taken for the same camera.
    const CameraDescriptor otherBody{
        .identifier = "serial:3099999", .modelName = "NIKON Z 8", .displayName = "NIKON Z 8"};
    EXPECT_EQ(makeCameraAssignment(otherBody, previous, 1, false).cameraID, "serial:3099999");
}

TEST(CameraListRulesTest, VuraZezarudKeepsTheSlotsNumberForACameraCaptureOneDoesNotList) {
    const CameraAssignment previous{.slot = 2,
                                    .cameraID = "serial:3099999",
                                    .modelName = "NIKON Z 8",
                                    .displayName = "NIKON Z 8 (2)"};
    // It carries no captureOneIdentifier, which is what makes it a camera that Capture One does
    // not list.
    const CameraDescriptor unlisted{
        .identifier = "serial:3099999", .modelName = "NIKON Z 8", .displayName = "NIKON Z 8"};
    // Only the last argument differs between the two calls: true keeps the numbered name from the
    // previous assignment, false takes the plain name from the descriptor.
    EXPECT_EQ(makeCameraAssignment(unlisted, previous, 2, true).displayName, "NIKON Z 8 (2)");
    EXPECT_EQ(makeCameraAssignment(unlisted, previous, 2, false).displayName, "NIKON Z 8");
}

TEST(CameraListRulesTest, CaptureOnesSelectedCameraAsTheResolvedListKnowsIt) {
    const CameraDescriptor listed{.identifier = "NIKON Z 8 (3012345)",
                                  .modelName = "NIKON Z 8",
                                  .displayName = "NIKON Z 8",
                                  .captureOneIdentifier = "NIKON Z 8 (3012345)",
                                  .isSelected = true};
    const CameraDescriptor resolved{.identifier = "serial:3012345",
                                    .modelName = "NIKON Z 8",
                                    .displayName = "NIKON Z 8",
                                    .captureOneIdentifier = "NIKON Z 8 (3012345)",
                                    .isSelected = true};
    // The two entries have different identifiers but share the captureOneIdentifier. The result is
    // the resolved entry, with its serial key, and not the one Capture One listed.
    EXPECT_EQ(selectedCaptureOneCamera({listed}, {resolved}), resolved);
    // Nothing paired with it: Capture One's own entry.
    EXPECT_EQ(selectedCaptureOneCamera({listed}, {}), listed);

    // Selection is read from the first list. The resolved entry still says isSelected, but that
    // alone does not make it the result.
    auto unselected = listed;
    unselected.isSelected = false;
    EXPECT_EQ(selectedCaptureOneCamera({unselected}, {resolved}), std::nullopt);
    // A generic entry does not count as a camera even when it is marked as selected.
    const CameraDescriptor placeholder{.identifier = "capture one camera",
                                       .displayName = "CAPTURE ONE CAMERA",
                                       .isSelected = true};
    EXPECT_EQ(selectedCaptureOneCamera({placeholder}, {}), std::nullopt);
}

TEST(CameraListRulesTest, ALiveReadReusesOrResolvesTheCameraList) {
    struct Case {
        bool target;
        bool cached;
        bool dual;
        double age;
        LiveReadCameraListUse expected;
    };
    const LiveReadCameraListUse reuse{.reuseCachedCameras = true, .resolveCameraList = false};
    const LiveReadCameraListUse resolve{.reuseCachedCameras = false, .resolveCameraList = true};
    // Neither reusing nor resolving: this is the answer for a cached list that is still recent
    // enough.
    const LiveReadCameraListUse keep{.reuseCachedCameras = false, .resolveCameraList = false};
    // With a target and a cached list the age plays no part, so even 100 gives reuse. Without a
    // target, a cached list is kept at 7.9 and resolved from 8 on, and dual resolves it even at
    // age 0. Without a cached list the answer is resolve in both settings of target.
    for (const auto& c : std::vector<Case>{
             {true, true, false, 100, reuse},
             {true, true, true, 100, reuse},
             {true, false, false, 100, resolve},
             {false, true, false, 7.9, keep},
             {false, true, false, 8, resolve},
             {false, true, true, 0, resolve},
             {false, false, false, 0, resolve},
         }) {
        EXPECT_EQ(liveReadCameraListUse(c.target, c.cached, c.dual, c.age), c.expected)
            << c.target << c.cached << c.dual << c.age;
    }
}

}  // namespace
}  // namespace lumora
