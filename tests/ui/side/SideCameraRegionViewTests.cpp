/*
 * Checks the sidebar's camera tile: its look and its answer to clicks with and without a session,
 * how its lines and dot follow the assigned camera, and when opening its popover rereads the
 * camera list. Model changes have to show in the view that makeRegion built earlier. The timing
 * test holds bridge calls so that started reads stay queued and can be counted, and it moves the
 * run loop's clock by hand.
 */
#include <gtest/gtest.h>

#include "camera/values/CameraDisplayNames.h"
#include "ui/kit/ConnectionDot.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/Popover.h"
#include "ui/side/SideCameraRegionView.h"
#include "ui/side/SideRegionHost.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

class SideCameraRegionViewTest : public ConnectedWorkspaceFixture {
protected:
    // The region is created without a parent and becomes a child of host in showInSidebar, so host
    // deletes it.
    ui::SideCameraRegionView& makeRegion(DockViewModel& model) {
        region = new ui::SideCameraRegionView(model, runLoop, 76);
        showInSidebar(host, *region);
        return *region;
    }
    // Reads of Capture One's camera list started and not yet answered (bridge calls held): each
    // refresh of the detected cameras starts one.
    std::size_t cameraListReads() const { return queuedExecutor.pendingCount(); }

    QWidget host;
    ui::SideCameraRegionView* region = nullptr;
};

TEST_F(SideCameraRegionViewTest, WithoutASessionTheTileIsDimmedAndTakesNoClick) {
    auto& model = open();
    auto& view = makeRegion(model);
    EXPECT_EQ(view.tile().size(), QSize(76, 62));
    EXPECT_FALSE(view.tile().isEnabled());
    EXPECT_DOUBLE_EQ(view.tileOpacity(), 0.38);
    EXPECT_EQ(view.tile().toolTip(), "Select a session before assigning a camera.");
    EXPECT_EQ(view.headerLabel().text(), "CAM");
    EXPECT_EQ(view.nameLine().text(), "No camera");
    EXPECT_EQ(view.assignmentLine().text(), "Tap to assign");
    EXPECT_FALSE(view.networkLine().isVisibleTo(&view));
    EXPECT_EQ(view.connectionDot().status(), CameraSlotStatus::none);

    view.tile().click();
    EXPECT_FALSE(view.isShowingCameraPopover());
    EXPECT_FALSE(view.popover().isPresented());

    // A session enables it at once.
    model.sessions().assignSession(openSession("Shoot"));
    runLoop.runUntilIdle();
    EXPECT_TRUE(view.tile().isEnabled());
    EXPECT_DOUBLE_EQ(view.tileOpacity(), 1);
    EXPECT_EQ(view.tile().toolTip(), "Open camera assignment and wired link details.");
}

TEST_F(SideCameraRegionViewTest, AnAssignedCameraShowsItsNameAndConnection) {
    auto& model = openConnected();
    auto& view = makeRegion(model);
    // The expected name is worked out from the current descriptor with displayTitle, so the check
    // follows the naming rules and not a fixed string.
    EXPECT_EQ(view.nameLine().text(),
              QString::fromStdString(displayTitle(*model.camera().currentCameraDescriptor())));
    EXPECT_EQ(view.assignmentLine().text(), "Assigned");
    EXPECT_EQ(view.connectionDot().status(), CameraSlotStatus::active);
    unplug(model);
    EXPECT_EQ(view.connectionDot().status(), CameraSlotStatus::disconnected);
}

TEST_F(SideCameraRegionViewTest, ExactlyOneRefreshWhenThePopoverIsStillOpenAfter90ms) {
    holdBridgeCalls();
    auto& model = openConnected();
    auto& view = makeRegion(model);
    // Calls are held before the model opens, so reads may already be queued by now. The checks
    // below compare with this count and not with zero.
    const auto before = cameraListReads();

    view.tile().click();
    ASSERT_TRUE(view.popover().isPresented());
    EXPECT_EQ(view.popover().shownEdge(), PopoverEdge::right);
    // Never inside the click itself.
    EXPECT_EQ(cameraListReads(), before);
    // Running the idle work without moving the clock must not start the read.
    runLoop.runUntilIdle();
    runLoop.advance(0.08);
    EXPECT_EQ(cameraListReads(), before);
    // 0.08 s plus 0.01 s reaches the 90 ms mark, where the single read starts.
    runLoop.advance(0.01);
    EXPECT_EQ(cameraListReads(), before + 1);
    // One more second with the popover still open shows that the refresh does not repeat.
    runLoop.advance(1);
    EXPECT_EQ(cameraListReads(), before + 1);

    // Closed from outside within the pause: no refresh for that opening.
    view.popover().hide();
    EXPECT_FALSE(view.isShowingCameraPopover());
    view.tile().click();
    runLoop.runUntilIdle();
    // This opening ends after 50 ms, short of the 90 ms. The second that follows would reveal a
    // pending refresh that the close had not cancelled; the count stays at the one read of the
    // first opening.
    runLoop.advance(0.05);
    view.popover().hide();
    runLoop.advance(1);
    EXPECT_EQ(cameraListReads(), before + 1);
}

}  // namespace
}  // namespace lumora::testing
