/*
 * Runs the camera region and its popover against a workspace with simulated cameras, from the
 * dimmed button to assigning, clearing and reassigning a camera. A test opens a workspace, builds
 * the region with makeRegion() and clicks its button; the popover then waits a moment before it
 * asks for the camera list. runLoop.advance() moves the clock past that wait, and settle() lets
 * answers arrive and rows be rebuilt before anything is read. The last tests use the link health
 * strip and meter alone, without a workspace.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <memory>

#include "camera/values/CameraDisplayNames.h"
#include "ui/camera/CameraLinkHealthChip.h"
#include "ui/camera/CameraLinkHealthStrip.h"
#include "ui/camera/CameraLinkSampleBars.h"
#include "ui/camera/CameraPopover.h"
#include "ui/camera/CameraPopoverRows.h"
#include "ui/camera/CameraPopoverTexts.h"
#include "ui/camera/CameraRegionView.h"
#include "ui/camera/LinkHealth.h"
#include "ui/camera/LinkHealthPressureGauge.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/Popover.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// Holds one region at a time. textOf(), shows() and rowTitles() read from it, so makeRegion() has
// to come first.
class CameraRegionViewTest : public ConnectedWorkspaceFixture {
protected:
    ui::CameraRegionView& makeRegion(DockViewModel& model) {
        // Making a second region destroys the first, along with the references handed out for it.
        region = std::make_unique<ui::CameraRegionView>(model, runLoop);
        region->resize(126, 66);
        region->show();
        return *region;
    }

    QString textOf(const char* name) const {
        // The name must belong to an existing label, since the result of findChild() is used
        // unchecked.
        return region->findChild<ui::FittedLabel*>(name)->text();
    }
    bool shows(const char* name) const {
        // The parts stay in the region and are only hidden, so false means present but not shown.
        // A name that does not exist would crash here.
        return region->findChild<QWidget*>(name)->isVisibleTo(region.get());
    }

    // Posted widget work (showing new rows, deleting old ones) runs as the event loop would.
    void settle() {
        // The order matters: answers from the bridge come first because they cause the widget
        // work. Deferred deletions are asked for by type, since Qt's plain sendPostedEvents() does
        // not carry them out when no event loop is running.
        drain();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Reads of Capture One's camera list started and not yet answered (bridge calls held).
    std::size_t cameraListReads() const { return queuedExecutor.pendingCount(); }

    // The titles of the popover's rows of one kind, top to bottom.
    template <typename Row>
    QStringList rowTitles() const {
        QStringList titles;
        for (auto* row : region->popoverContent().findChildren<Row*>()) {
            // isHidden() looks only at the row's own flag, so rows still count when something
            // around them is not on screen.
            if (!row->isHidden()) {
                // The template keyword is needed because the type of row depends on Row.
                const auto* title = row->template findChild<QWidget*>("CameraRowTitle");
                // Rows use either a fitted label or a plain QLabel for the title. Anything else
                // would give a null pointer in the branch below.
                if (const auto* fitted = qobject_cast<const ui::FittedLabel*>(title)) {
                    titles.push_back(fitted->text());
                } else {
                    titles.push_back(qobject_cast<const QLabel*>(title)->text());
                }
            }
        }
        return titles;
    }

    // A second body next to body(), with its own identifier, name and serial. The serial "0120" is
    // what the assignments in the tests below refer to.
    static sim::SimulatedCamera spareBody() {
        auto spare = body();
        spare.identifier = "Canon EOS R5 (0120)";
        spare.name = "Canon EOS R5";
        spare.serial = "0120";
        return spare;
    }

    // Destroyed before the base fixture, whose run loop the region was given.
    std::unique_ptr<ui::CameraRegionView> region;
};

TEST_F(CameraRegionViewTest, WithoutASessionTheRegionIsDimmedAndCannotOpen) {
    auto& view = makeRegion(open());
    EXPECT_FALSE(view.button().isEnabled());
    EXPECT_EQ(view.button().toolTip(), "Select a session before assigning a camera.");
    const auto* dimming = qobject_cast<QGraphicsOpacityEffect*>(view.button().graphicsEffect());
    ASSERT_NE(dimming, nullptr);
    EXPECT_DOUBLE_EQ(dimming->opacity(), 0.38);
    EXPECT_EQ(textOf("CameraNameLine"), "No camera");
    EXPECT_TRUE(shows("CameraAssignHint"));
    EXPECT_FALSE(shows("CameraStatusWord"));

    // Qt ignores click() on a disabled button, so neither the region's flag nor the popover may
    // change.
    view.button().click();
    EXPECT_FALSE(view.isShowingCameraPopover());
    EXPECT_FALSE(view.popover().isPresented());
}

TEST_F(CameraRegionViewTest, ASessionWithoutACameraInvitesAnAssignment) {
    auto& model = open();
    model.sessions().assignSession(openSession("Shoot"));
    runLoop.runUntilIdle();
    auto& view = makeRegion(model);
    EXPECT_TRUE(view.button().isEnabled());
    EXPECT_EQ(view.button().toolTip(), "Open camera assignment and link health.");
    // The opacity effect stays installed and goes to 1 when the button is enabled, rather than
    // being removed.
    EXPECT_DOUBLE_EQ(
        qobject_cast<QGraphicsOpacityEffect*>(view.button().graphicsEffect())->opacity(), 1);
    EXPECT_EQ(textOf("CameraNameLine"), "No camera");
    EXPECT_TRUE(shows("CameraAssignHint"));
    EXPECT_FALSE(shows("CameraStatusWord"));
    EXPECT_FALSE(shows("CameraMiniLinkHealthMeter"));
    EXPECT_FALSE(shows("CameraAddressLine"));
}

TEST_F(CameraRegionViewTest, AConnectedCameraShowsItsNameStatusAndLinkHealth) {
    auto& model = openConnected();
    makeRegion(model);
    model.camera().recordWiredLinkSample();
    runLoop.runUntilIdle();
    // The expected text comes from the same function the texts tests pin down, so this checks that
    // the region shows the current camera and not the wording.
    EXPECT_EQ(
        textOf("CameraNameLine"),
        QString::fromStdString(cameraRegionNameLine(model.camera().currentCameraDescriptor())));
    EXPECT_FALSE(shows("CameraAssignHint"));
    EXPECT_EQ(textOf("CameraStatusWord"), "Active");
    EXPECT_TRUE(shows("CameraMiniLinkHealthMeter"));

    unplug(model);
    EXPECT_EQ(textOf("CameraStatusWord"), "Disconnected");
}

TEST_F(CameraRegionViewTest, OpeningAsksForTheCamerasOnce0_09sLater) {
    holdBridgeCalls();
    auto& model = openConnected();
    auto& view = makeRegion(model);
    // cameraListReads() counts every pending bridge call, including those held since the workspace
    // opened. The checks therefore compare with this number instead of zero.
    const auto before = cameraListReads();

    view.button().click();
    ASSERT_TRUE(view.isShowingCameraPopover());
    EXPECT_TRUE(view.popover().isPresented());
    runLoop.runUntilIdle();
    // At 0.08 s the wait of 0.09 s is not over; the 0.01 s added next completes it and one read
    // starts. The full second after that shows the read is not repeated.
    runLoop.advance(0.08);
    EXPECT_EQ(cameraListReads(), before);
    runLoop.advance(0.01);
    EXPECT_EQ(cameraListReads(), before + 1);
    runLoop.advance(1);
    EXPECT_EQ(cameraListReads(), before + 1);

    // Closed again within the wait: no read.
    view.button().click();
    EXPECT_FALSE(view.popover().isPresented());
    view.button().click();
    runLoop.runUntilIdle();
    // Only 0.05 s pass before the popover closes, so the wait is cancelled and the count stays at
    // before + 1.
    runLoop.advance(0.05);
    view.button().click();
    EXPECT_FALSE(view.isShowingCameraPopover());
    runLoop.advance(1);
    EXPECT_EQ(cameraListReads(), before + 1);
}

TEST_F(CameraRegionViewTest, RowsAssignAndClearWhileTheListsFollow) {
    auto& model = openConnected();
    captureOne.connectCamera(spareBody());
    runLoop.advance(1);
    model.camera().refreshLiveSettings();
    settle();
    // Created before the clicks, so that the message from clearing the camera is among those it
    // has seen.
    StatusHistory status(model);
    auto& view = makeRegion(model);
    view.button().click();
    // 0.1 s is just past the 0.09 s wait, so the popover's own read starts here and settle()
    // answers it.
    runLoop.advance(0.1);
    settle();

    const auto nikon =
        QString::fromStdString(displayTitle(*model.camera().currentCameraDescriptor()));
    EXPECT_EQ(rowTitles<ui::CameraAssignedPopoverRow>(), QStringList{nikon});
    EXPECT_EQ(rowTitles<ui::CameraUnassignedPopoverRow>(), QStringList{"Canon EOS R5"});

    view.popoverContent().findChild<ui::CameraUnassignedPopoverRow*>()->click();
    settle();
    EXPECT_TRUE(view.popover().isPresented()) << "an action keeps the popover open";
    // Looks for the serial inside the id instead of comparing all of it, so the form of the rest
    // does not matter.
    EXPECT_NE(model.camera().currentCameraAssignment()->cameraID.find("0120"), std::string::npos);
    EXPECT_EQ(rowTitles<ui::CameraAssignedPopoverRow>(), QStringList{"Canon EOS R5"});
    // The slot holds one camera: assigning the spare puts the former one back among the
    // unassigned.
    EXPECT_EQ(rowTitles<ui::CameraUnassignedPopoverRow>(), QStringList{nikon});

    view.popoverContent().findChild<QAbstractButton*>("ClearAssignedCameraButton")->click();
    settle();
    EXPECT_TRUE(status.contains("Cleared assigned camera"));
    EXPECT_FALSE(model.camera().hasCurrentCameraAssignment());
    EXPECT_EQ(rowTitles<ui::CameraEmptyPopoverRow>(), QStringList{"No assigned camera"});
    EXPECT_EQ(rowTitles<ui::CameraUnassignedPopoverRow>().size(), 2);
}

TEST_F(CameraRegionViewTest, TheFocusStartsOffTheClearCommandAndStaysWhereTheUserPutsIt) {
    auto& model = openConnected();
    auto& view = makeRegion(model);
    view.button().click();
    runLoop.advance(0.1);
    settle();
    // Looks the button up anew each time, because rebuilding the lists replaces it. Comparing the
    // result with an earlier pointer shows whether a rebuild took place.
    const auto clearButton = [&] {
        return view.popoverContent().findChild<QAbstractButton*>("ClearAssignedCameraButton");
    };
    QAbstractButton* clear = clearButton();
    ASSERT_NE(clear, nullptr);
    // Also looked up anew for each check, as the row it belongs to may have been replaced.
    const auto summary = [&] {
        return &view.popoverContent().findChild<ui::CameraAssignedPopoverRow*>()->summary();
    };
    EXPECT_EQ(view.popover().focusWidget(), summary())
        << "the first opening starts on the camera, not on the destructive command, nor nowhere";

    clear->setFocus(Qt::TabFocusReason);
    // Left open a minute while the strip reads the camera and announces its changes.
    for (int second = 0; second < 60; ++second) {
        runLoop.advance(1);
        model.camera().refreshLiveSettings();
        settle();
    }
    // The same pointer after sixty refreshes means that updates which change nothing visible leave
    // the rows alone. A rebuild would delete the button that has the focus.
    EXPECT_EQ(clearButton(), clear) << "the lists were not made again";
    EXPECT_EQ(view.popover().focusWidget(), clear);

    // The link health changes with every sample (every 20 s while tethered): it is shown on the
    // rows in place.
    for (int sample = 0; sample < 3; ++sample) {
        runLoop.advance(20);
        model.camera().recordWiredLinkSample();
        runLoop.runUntilIdle();
        settle();
    }
    const auto* strip = view.popoverContent().findChild<ui::CameraLinkHealthStrip*>();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(clearButton(), clear) << "a new link sample made the lists again";
    EXPECT_EQ(view.popover().focusWidget(), clear);
    const auto* row = view.popoverContent().findChild<ui::CameraAssignedPopoverRow*>();
    const auto health = model.camera().currentCameraConnectionHealth();
    ASSERT_TRUE(health);
    // The keyboard focus is kept, yet the row has to be up to date: its accessible name must end
    // with the health after the latest sample.
    EXPECT_TRUE(row->summary().accessibleName().endsWith(QString::fromStdString(
        ", link health " + linkHealthAccessibilityValue(linkHealthScore(*health)))))
        << row->summary().accessibleName().toStdString();

    // Lists that did change are made again, and the focus is back in its place.
    captureOne.connectCamera(spareBody());
    model.camera().refreshDetectedCameras();
    runLoop.runUntilIdle();
    settle();
    ASSERT_EQ(rowTitles<ui::CameraUnassignedPopoverRow>(), QStringList{"Canon EOS R5"});
    // A newly detected camera changes the visible rows, so the lists are rebuilt. From here on
    // clear must not be dereferenced, as its button has been replaced.
    EXPECT_NE(clearButton(), clear);
    // The focus is restored by its place in the list, on the new Clear button, since the old
    // widget is gone.
    EXPECT_EQ(view.popover().focusWidget(), clearButton());

    // Closed with the focus on Clear and opened again: it starts on the camera again.
    view.button().click();
    settle();
    ASSERT_FALSE(view.isShowingCameraPopover());
    view.button().click();
    runLoop.advance(0.1);
    settle();
    ASSERT_TRUE(view.isShowingCameraPopover());
    // The remembered place lasts only while the popover is open; otherwise Clear would have the
    // focus on reopening and one key press could trigger it.
    EXPECT_EQ(view.popover().focusWidget(), summary());
}

TEST_F(CameraRegionViewTest, TheOwnCameraRowCarriesItsLinkHealthStrip) {
    auto& model = openConnected();
    model.camera().recordWiredLinkSample();
    runLoop.runUntilIdle();
    auto& view = makeRegion(model);
    view.button().click();
    settle();
    EXPECT_EQ(view.popoverContent().width(), ui::CameraPopover::contentWidth);
    const auto strips = view.popoverContent().findChildren<ui::CameraLinkHealthStrip*>();
    // One strip for one connected camera, and its chip shows the tethered state.
    ASSERT_EQ(strips.size(), 1);
    EXPECT_TRUE(strips[0]->chipTitles().contains("Tethered"));
}

TEST_F(CameraRegionViewTest, VuraZezarudListsEveryWorkspacesCameraAndMovesAnotherOnesHere) {
    openConnected();
    auto& second = open(DockViewModelRole::secondaryWindow);
    // Only the second workspace is switched to the multi mode, and the region under test is built
    // on that one.
    second.settings().modifySettings(
        [](OrvoSettings& settings) { settings.sessionWorkflowMode = SessionWorkflowMode::multi; });
    // Each workspace's document uses its own body, as the strips' live reads find them.
    const auto secondSession = openSession("Second Shoot");
    // Both bodies plugged in with both documents open, so either document may take either.
    captureOne.disconnectCamera(body().identifier);
    captureOne.connectCamera(body());
    captureOne.connectCamera(spareBody());
    // The body must already be connected before the second document can use it, hence the order of
    // these calls.
    ASSERT_TRUE(captureOne.setActiveCamera(secondSession.sessionID, spareBody().identifier));
    second.sessions().assignSession(secondSession);
    // Slot 2 is the second workspace's current one and slot 1 belongs to the other, so the spare
    // body is its own camera and the first body is the one it can take over.
    second.camera().replaceAssignments(
        {{1, CameraAssignment{.slot = 1, .cameraID = "serial:3012345", .modelName = "NIKON Z 8"}},
         {2, CameraAssignment{.slot = 2, .cameraID = "serial:0120", .modelName = "Canon EOS R5"}}});
    settle();
    StatusHistory status(second);
    auto& view = makeRegion(second);
    view.button().click();
    settle();

    const auto rows = view.popoverContent().findChildren<ui::CameraAssignedPopoverRow*>();
    ASSERT_EQ(rows.size(), 2);
    const auto statusOf = [](const QWidget* row) {
        return row->findChild<QLabel*>("CameraRowStatus")->text();
    };
    // The own camera is listed first although its slot number is higher. It gets Clear and no
    // Reassign, and the other row gets the reverse.
    EXPECT_EQ(statusOf(rows[0]), "Assigned to current set");
    EXPECT_NE(rows[0]->findChild<QAbstractButton*>("ClearAssignedCameraButton"), nullptr);
    EXPECT_EQ(rows[0]->findChild<QAbstractButton*>("ReassignCameraButton"), nullptr);
    EXPECT_EQ(statusOf(rows[1]),
              QString::fromStdString("Assigned to " + second.sets().setSlotLabel(1)));
    auto* reassign = rows[1]->findChild<QAbstractButton*>("ReassignCameraButton");
    ASSERT_NE(reassign, nullptr);
    EXPECT_EQ(rows[1]->findChild<QAbstractButton*>("ClearAssignedCameraButton"), nullptr);
    // Whether a health is known at this point is left open; if there is one, exactly one strip may
    // appear for the two rows.
    EXPECT_EQ(view.popoverContent().findChildren<ui::CameraLinkHealthStrip*>().size(),
              second.camera().currentCameraConnectionHealth() ? 1 : 0)
        << "only the strip's own camera shows its link";

    reassign->click();
    settle();
    EXPECT_TRUE(status.contains("NIKON Z 8 assigned to Slot 2"));
    // Reassigning moves the other workspace's camera into slot 2, where it replaces the spare
    // body.
    EXPECT_EQ(second.camera().currentCameraAssignment()->modelName, "NIKON Z 8");
    EXPECT_TRUE(view.popover().isPresented());
}

TEST(CameraLinkHealthStripTest, ChipsBarsAndDropsFromSamples) {
    CameraConnectionHealth health{.tetherState = CameraConnectionTetherState::tethered,
                                  .linkSamples = {0.92, 0.92, 0.4},
                                  .dropCount = 2,
                                  .wiredLabel = "USB-C",
                                  .connectionDetailLabel = " usb 2 "};
    ui::CameraLinkHealthStrip strip(health);
    // The detail " usb 2 " is matched despite its spaces and lower case and becomes the speed
    // chip. The wired label and the tether state give the other two.
    EXPECT_EQ(strip.chipTitles(), (QStringList{"USB-C", "480 Mbps Link", "Tethered"}));
    EXPECT_EQ(strip.toolTip(), QString::fromUtf8(ui::CameraLinkHealthStrip::helpText));
    const auto* meter = strip.findChild<ui::CameraLinkHealthMeter*>();
    ASSERT_NE(meter, nullptr);
    // Quality 0.44, two drops: 0.44 - 0.28.
    EXPECT_NEAR(*meter->value(), 0.16, 1e-9);
    EXPECT_EQ(meter->accessibleName(), "Link health: Unstable");
    // The value 0.16 is read out as a whole percentage.
    EXPECT_EQ(meter->accessibleDescription(), "16 percent");
    EXPECT_EQ(strip.findChild<ui::CameraLinkMetricPill*>()->value(), "2");
    // There are eight bars even for three samples, so the strip keeps its shape while samples are
    // still coming in.
    EXPECT_EQ(strip.findChild<ui::CameraLinkSampleBars*>()->bars().size(), 8u);

    health.wiredLabel = "Cable OK";
    health.tetherState = CameraConnectionTetherState::disconnected;
    // Updates the strip in place, so the meter pointer from above stays valid. "Cable OK" yields
    // no chip of its own, unlike "USB-C", which leaves two chips.
    strip.setHealth(health);
    EXPECT_EQ(strip.chipTitles(), (QStringList{"480 Mbps Link", "Disconnected"}));
    EXPECT_EQ(meter->accessibleName(), "Link health: No Link");
}

// Without a fixed label the meter puts the state into its name, such as "Link health: Unstable".
// With one the name must not change, so only the description carries the value.
TEST(CameraLinkHealthStripTest, AMeterUnderAFixedLabelKeepsItAsTheHealthChanges) {
    ui::CameraLinkHealthMeter meter(ui::CameraLinkHealthMeter::Size::mini);
    meter.setAccessibleLabel(QStringLiteral("Camera link health"));
    QStringList descriptions;
    // Goes down and up again, so the name is checked after a change in each direction.
    for (const double sample : {0.92, 0.4, 0.92}) {
        meter.setHealth({.tetherState = CameraConnectionTetherState::tethered,
                         .linkSamples = {sample, sample}});
        EXPECT_EQ(meter.accessibleName(), "Camera link health");
        descriptions << meter.accessibleDescription();
    }
    EXPECT_NE(descriptions[0], descriptions[1]) << "the value still follows the health";
}

}  // namespace
}  // namespace lumora::testing
