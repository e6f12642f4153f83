/*
 * Checks that a change signal with no change behind it causes no paint in the dock shell, and that
 * a layout hidden while a camera value arrives shows that value when it comes back. The fixture
 * opens a connected workspace, docks it, builds the shell and steps the run loop until the launch
 * is over. settle() then brings the window to rest by draining queued work, ending animations and
 * delivering paints. Tests count paints or read the ISO label only from that resting state, so
 * settle() has to follow each change of edge or camera value.
 */
#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QCoreApplication>

#include "ui/camera/CameraSettingsRegionView.h"
#include "ui/camera/FieldCell.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/PaintCounter.h"
#include "ui/shell/DockShellView.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

using Layout = CameraSettingsRegionLayout;

// The strip with a session and a connected camera, its launch done.
class DockShellRefreshTest : public ConnectedWorkspaceFixture {
protected:
    // The edge is stored before the shell is built, so the shell starts out in that layout instead
    // of switching to it. A side edge gets a window of 82 by 1200, the others 1920 by 82.
    DockViewModel& makeShell(DockEdge edge) {
        auto& model = openConnected();
        setEdge(model, edge);
        shell = std::make_unique<ui::DockShellView>(model, runLoop, notifications, [] {});
        shell->resize(isVertical(edge) ? 82 : 1920, isVertical(edge) ? 1200 : 82);
        shell->show();
        // The launch sequence runs on the strip's own timers.
        for (int step = 0; step < 80 && model.launch().state().isEstablishingAfterLaunch; ++step) {
            // Eighty steps of 0.1 give the launch 8 seconds at most; if it is still running then,
            // the check after the loop fails and the test does not hang.
            runLoop.advance(0.1);
            drain();
        }
        EXPECT_FALSE(model.launch().state().isEstablishingAfterLaunch);
        settle();
        return model;
    }

    static void setEdge(DockViewModel& model, DockEdge edge) {
        model.settings().modifySettings(
            [edge](OrvoSettings& settings) { settings.dockEdge = edge; });
    }

    // Every running animation (the overlay's fade, buttons easing in) at its end, and what
    // they and the change queued delivered.
    void settle() {
        drain();
        // Delivering one round of changes can set off another animation or paint, so a single pass
        // might leave the window unsettled.
        for (int pass = 0; pass < 3; ++pass) {
            for (auto* animation : shell->findChildren<QAbstractAnimation*>()) {
                // An animation that loops for ever reports a total duration of -1 and has no end
                // to jump to, so it is passed over.
                if (animation->state() == QAbstractAnimation::Running &&
                    animation->totalDuration() > 0) {
                    animation->setCurrentTime(animation->totalDuration());
                }
            }
            ui::deliverPaints();
        }
    }

    // findChildren goes by the object tree and not by visibility, so this also finds the region of
    // the layout that is hidden.
    ui::CameraSettingsRegionView& settingsRegion(Layout layout) const {
        for (auto* region : shell->findChildren<ui::CameraSettingsRegionView*>()) {
            if (region->layoutKind() == layout) {
                return *region;
            }
        }
        throw std::logic_error("no camera settings region");
    }

    static std::string shownISO(const ui::CameraSettingsRegionView& region) {
        return region.cells()[0]
            ->findChild<ui::FittedLabel*>("FieldCellLiveValue")
            ->text()
            .toStdString();
    }

    // The camera's dial turned; the next read, a moment later, finds it.
    void cameraReads(DockViewModel& model, const std::string& iso) {
        captureOne.withCamera(bodyID, [&](sim::SimulatedCamera& camera) { camera.iso = iso; });
        runLoop.advance(1);
        model.camera().refreshLiveSettings();
        settle();
        // A failed ASSERT returns from this helper only; the calling test runs on.
        ASSERT_EQ(model.camera().state().liveSettings.iso, iso);
    }

    std::unique_ptr<ui::DockShellView> shell;
};

TEST_F(DockShellRefreshTest, AChangeSignalThatChangesNothingRepaintsNothingInTheStrip) {
    auto& model = makeShell(DockEdge::top);
    ASSERT_EQ(shownISO(settingsRegion(Layout::horizontal)), "200");
    // The counter is made after makeShell() has settled, so paints from building and launching the
    // shell stay out of the total.
    ui::PaintCounter paints;
    for (int tick = 0; tick < 5; ++tick) {
        model.changes().notifyChanged();
        ui::deliverPaints();
    }
    EXPECT_EQ(paints.total(), 0) << paints.painted().join(", ").toStdString();
}

TEST_F(DockShellRefreshTest, AChangeSignalThatChangesNothingRepaintsNothingInTheSidebar) {
    auto& model = makeShell(DockEdge::left);
    ASSERT_EQ(shownISO(settingsRegion(Layout::sideStrip)), "200");
    ui::PaintCounter paints;
    for (int tick = 0; tick < 5; ++tick) {
        model.changes().notifyChanged();
        ui::deliverPaints();
    }
    EXPECT_EQ(paints.total(), 0) << paints.painted().join(", ").toStdString();
}

TEST_F(DockShellRefreshTest, TheLayoutNotShownShowsTheCurrentValuesWhenItComesBack) {
    auto& model = makeShell(DockEdge::top);
    auto& strip = settingsRegion(Layout::horizontal);
    auto& sidebar = settingsRegion(Layout::sideStrip);
    cameraReads(model, "800");
    EXPECT_EQ(shownISO(strip), "800");

    setEdge(model, DockEdge::left);
    settle();
    EXPECT_EQ(shownISO(sidebar), "800") << "the sidebar was hidden when the value came";

    cameraReads(model, "400");
    EXPECT_EQ(shownISO(sidebar), "400");
    setEdge(model, DockEdge::top);
    settle();
    EXPECT_EQ(shownISO(strip), "400") << "the strip was hidden when the value came";
}

}  // namespace
}  // namespace lumora::testing
