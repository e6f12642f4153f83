/*
 * Renders the adjust panel and its popovers in chosen states and saves the views under fixed
 * names. The tests assert nothing themselves: the saved views are the result. A shared helper
 * opens a session with sample presets, and the tests then click real buttons to bring a view into
 * the state to be saved. Bridge calls are held back where a state would otherwise pass too
 * quickly.
 */
#include <QAbstractButton>
#include <QLineEdit>

#include "ui/adjust/AdjustPresetListRow.h"
#include "ui/adjust/AdjustSamples.h"
#include "ui/adjust/CaptureOneAdjustPanelView.h"
#include "ui/adjust/CaptureOneAdjustPopover.h"
#include "ui/adjust/CompactAdjustButton.h"
#include "ui/gallery/ViewGallery.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/Popover.h"
#include "ui/utility/UtilitySamples.h"

namespace lumora::testing {
namespace {

using enum CaptureOneAdjustTool;

class AdjustGallery : public ViewGallery {
protected:
    // A strip working in a session whose selected Set carries the sample presets, plus a
    // damaged export selection that names no entry.
    DockViewModel& openWithPresets() {
        auto& model = open();
        model.sessions().assignSession(openSession("Morning Shoot"));
        // The session has to finish loading before the sample state is stored for Set 1, so that
        // the load cannot run after it.
        runLoop.runUntilIdle();
        auto state = sampleAdjustState();
        addPresets(state.exports, {"JPEG Web", "TIFF Print"});
        // A random ID matches neither of the two presets, which gives the exports popover a
        // selection it cannot resolve.
        state.exports.selectedID = Uuid::random();
        storeAdjustState(storage(), model, 1, state);
        return model;
    }
};

TEST_F(AdjustGallery, AdjustPanelCompactAndRegular) {
    auto& model = openWithPresets();
    for (const bool compact : {true, false}) {
        // A new host for each width, so the compact panel, 262 wide, leaves nothing behind in the
        // regular one, 334 wide.
        QWidget host;
        auto* panel = new ui::CaptureOneAdjustPanelView(model, compact);
        hostOnStrip(host, *panel, compact ? 262 : 334, 46);
        save(host, compact ? "adjust-panel-compact" : "adjust-panel");
    }
}

TEST_F(AdjustGallery, AdjustPopoverOpenFromThePanel) {
    auto& model = openWithPresets();
    QWidget host;
    auto* panel = new ui::CaptureOneAdjustPanelView(model, true);
    hostOnStrip(host, *panel, 262, 46);
    // Clicks the panel's own button, so the popover is opened by the panel here and not
    // constructed directly as in the tests below.
    panel->button(guides)->click();
    auto* content = panel->popoverContent(guides);
    content->savedRow()->click();
    save(*panel->popover(guides), "adjust-popover-guides-open-list");

    // Selecting collapses the list and reports.
    content->presetRows().back()->selectButton()->click();
    save(*panel->popover(guides), "adjust-popover-guides-selected");
}

// Each popover lives in its own block and is destroyed before the next one is made, while the
// model carries over between them.
TEST_F(AdjustGallery, AdjustPopoverEachTool) {
    auto& model = openWithPresets();
    {
        ui::CaptureOneAdjustPopover popover(model, styles, [] {});
        showAsPopover(popover);
        save(popover, "adjust-popover-styles");
    }
    {
        ui::CaptureOneAdjustPopover popover(model, overlays, [] {});
        showAsPopover(popover);
        popover.savedRow()->click();
        popover.nameField()->setText("Cover Frame");
        save(popover, "adjust-popover-overlays-none-selected");
    }
    {
        // Apply on a selection that names no entry fails with the view model's message.
        ui::CaptureOneAdjustPopover popover(model, exports, [] {});
        showAsPopover(popover);
        popover.applyButton()->click();
        save(popover, "adjust-popover-exports-failed");
    }
    {
        // Selects a newly added Set, which has no saved guides. This block comes last because the
        // sample presets belong to the Set that was selected before.
        model.sets().selectSet(*model.sets().addSet(1));
        runLoop.runUntilIdle();
        ui::CaptureOneAdjustPopover popover(model, guides, [] {});
        showAsPopover(popover);
        popover.savedRow()->click();
        save(popover, "adjust-popover-guides-none-saved");
    }
}

TEST_F(AdjustGallery, AdjustPopoverWhileSaving) {
    // Held before the model opens, so the opening calls queue up too. They are released below, and
    // the hold is still relied on for the later save.
    holdBridgeCalls();
    auto& model = openWithPresets();
    // Loops until nothing is pending, since a released call may queue another.
    while (queuedExecutor.pendingCount() > 0) {
        releaseBridgeCalls();
    }
    captureOne.withState([](auto& state) { state.tools.exportRecipes = {{"JPEG Web", true}}; });
    ui::CaptureOneAdjustPopover popover(model, exports, [] {});
    showAsPopover(popover);
    popover.savedRow()->click();
    popover.nameField()->setText("Web Only");
    popover.saveButton()->click();
    // Saved while the calls from the click are still held, which is the only point where the
    // saving state stays put. Releasing them first would show the finished state in both views.
    save(popover, "adjust-popover-exports-saving");
    while (queuedExecutor.pendingCount() > 0) {
        releaseBridgeCalls();
    }
    save(popover, "adjust-popover-exports-saved");
}

}  // namespace
}  // namespace lumora::testing
