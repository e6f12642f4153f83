/*
 * Pictures the scripter panel, its preset menu and its sidebar form in their idle, running and
 * failed states. Scripts go to a fake runner on a queue with its own thread, so that a run can be
 * stopped midway while the test thread draws. A running page follows a fixed order: hold, run a
 * slot, wait until held, save, release, settle. Outcomes return through the run loop, so a failed
 * page needs settling too before it shows the error.
 */
#include <QApplication>

#include "platform/SerialQueueFactory.h"
#include "support/FakeInProcessScriptRunner.h"
#include "ui/gallery/ViewGallery.h"
#include "ui/kit/Popover.h"
#include "ui/kit/UtilityPanelHamburgerButton.h"
#include "ui/scripter/ScripterErrorAlert.h"
#include "ui/scripter/ScripterPanelView.h"
#include "ui/scripter/ScripterPresetMenu.h"
#include "ui/scripter/SideScripterPanelView.h"
#include "ui/utility/UtilitySamples.h"

namespace lumora::testing {
namespace {

class ScripterGallery : public ViewGallery {
protected:
    // The base takes these pointers here, before a test body opens a model that could use them.
    ScripterGallery() {
        scripterScripts = &scripts;
        scripterQueues = &threadedQueues;
    }

    // Waits for the run's queue to hand the outcome back, then takes it in.
    void settleRuns() {
        // An empty job on a serial queue returns once the jobs queued before it are done, so the
        // outcome has been handed over by then. It needs a queue to have been made, as the pointer
        // starts out null.
        threadedQueues.made->sync([] {});
        runLoop.runUntilIdle();
    }

    // Queues of their own threads, so that a held run can be pictured; keeps the last made.
    struct RecordingQueues final : platform::SerialQueueFactory {
        // Ownership goes to the caller and a bare pointer stays here, valid while the caller keeps
        // the queue. With several queues made, settleRuns waits for the last one.
        std::unique_ptr<platform::SerialQueue> makeSerialQueue(std::string label) const override {
            auto queue = platform::ThreadedSerialQueueFactory().makeSerialQueue(std::move(label));
            made = queue.get();
            return queue;
        }
        // Mutable because the factory method that sets it is const.
        mutable platform::SerialQueue* made = nullptr;
    };

    // Builds a new panel for each page, so it shows the model as it stands at the call and nothing
    // carried over from the previous page.
    void panelPage(DockViewModel& model, const std::string& name) {
        QWidget host;
        auto* panel = new ui::ScripterPanelView(model);
        hostOnStrip(host, *panel, 300, 46);
        save(host, name);
    }

    platform::FakeInProcessScriptRunner scripts;
    RecordingQueues threadedQueues;
};

TEST_F(ScripterGallery, PanelWithEmptyAssignedRunningAndFailedSlots) {
    auto& model = open();
    auto& scripter = model.scripter();
    for (int index = 0; index < 6; ++index) {
        scripter.clearSlot(index);
    }
    panelPage(model, "scripter-panel-empty");

    scripter.store().installDefaultScripts();
    panelPage(model, "scripter-panel-assigned");

    // The hold comes before the run, and the wait makes sure the script has reached it; without
    // either, the page could show a slot not yet started or already finished.
    scripts.holdRuns();
    scripter.runSlot(2);
    scripts.waitUntilHeld();
    panelPage(model, "scripter-panel-running");
    scripts.releaseRuns();
    settleRuns();

    // Set once the held run has settled, so the failure belongs to the next run, that of slot 0.
    scripts.setOutcome({.executionError = platform::ScriptErrorInfo{
                            "Capture One got an error: Can’t get current document.", -1728}});
    scripter.runSlot(0);
    settleRuns();
    // Built here instead of through panelPage because the alert belongs to the panel, which has to
    // stay alive for the second picture.
    QWidget host;
    auto* panel = new ui::ScripterPanelView(model);
    hostOnStrip(host, *panel, 300, 46);
    save(host, "scripter-panel-failed");
    ASSERT_TRUE(panel->errorAlert()->isVisible());
    panel->errorAlert()->adjustSize();
    save(*panel->errorAlert(), "scripter-error-alert");
}

TEST_F(ScripterGallery, PresetMenuWithSavedPresets) {
    auto& model = open();
    for (const auto* name : {"Tabletop", "beauty", "Studio Day 2"}) {
        model.scripter().savePreset(name);
    }
    QWidget host;
    auto* menu = new ui::ScripterPresetMenu(model, true);
    hostOnStrip(host, *menu, 40, 24);
    menu->menuButton()->click();
    ASSERT_TRUE(menu->isShowingPresetActions());
    save(*menu->popover(), "scripter-preset-menu");
    menu->saveRow()->click();
    QApplication::processEvents();
    ASSERT_TRUE(menu->isShowingSavePreset());
    save(*menu->saveDialog(), "scripter-save-preset");
}

TEST_F(ScripterGallery, SidebarColumn) {
    auto& model = open();
    scripts.holdRuns();
    model.scripter().runSlot(1);
    scripts.waitUntilHeld();
    QWidget host;
    auto* side = new ui::SideScripterPanelView(model, 140);
    hostOnStrip(host, *side, 140, 290);
    save(host, "scripter-side-panel");
    // Released and settled before the test ends, so that no script is left held on its thread
    // while the fixture is torn down.
    scripts.releaseRuns();
    settleRuns();
}

}  // namespace
}  // namespace lumora::testing
