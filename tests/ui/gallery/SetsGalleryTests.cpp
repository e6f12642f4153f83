/*
 * Pictures the Set region alone and within the whole strip, then the Set popover, its session
 * chooser and the notes. Most tests start from workspace, which assigns a session, adds Sets and
 * fills in the texts of one of them before any view exists. Animations are moved to their end by
 * hand, so a page does not depend on how much real time has passed.
 */
#include <QPropertyAnimation>

#include "ui/gallery/ViewGallery.h"
#include "ui/kit/Popover.h"
#include "ui/sets/SetNotesPopover.h"
#include "ui/sets/SetPopover.h"
#include "ui/sets/SetRegionView.h"
#include "ui/shell/DockShellView.h"

namespace lumora::testing {
namespace {

class SetsGallery : public ViewGallery {
protected:
    // A workspace on a session with three Sets, the second named and noted.
    DockViewModel& workspace() {
        const auto session = openSession("Morning Shoot Beauty Campaign");
        auto& model = open();
        model.sessions().assignSession(session);
        // The slot returned by this first call is kept and used for the texts and the selection;
        // the slot from the second call is not needed.
        const auto second = model.sets().addSet(1);
        model.sets().addSet(1);
        model.setTexts().setName("Hero close-up", *second);
        model.setTexts().setNotes("Fan left at 2, reflector low.\nHair light off.", *second);
        model.setTexts().setCameraHeight("1.45 m", *second);
        model.setTexts().setDistanceToSubject("3 m", *second);
        // Selected after both additions, so the noted Set is the current one whatever the
        // additions left selected.
        model.sets().selectSet(*second);
        runLoop.runUntilIdle();
        return model;
    }

    // Drawn on the strip's grey, at the region's width in tier A.
    void saveRegion(ui::SetRegionView& region, const std::string& name) {
        QWidget frame;
        frame.setStyleSheet(QStringLiteral("background: #202020;"));
        frame.resize(197, 66);
        region.setParent(&frame);
        region.setGeometry(0, 0, 197, 66);
        frame.show();
        save(frame, name);
        region.setParent(nullptr);
    }
};

TEST_F(SetsGallery, SetRegion) {
    auto& model = open();
    ui::SetRegionView empty(model, runLoop);
    saveRegion(empty, "set-region-no-session");
}

TEST_F(SetsGallery, SetRegionWithASessionAndNotes) {
    auto& model = workspace();
    ui::SetRegionView region(model, runLoop);
    saveRegion(region, "set-region");
}

TEST_F(SetsGallery, StripWithTheSetAndSessionRegions) {
    auto& model = workspace();
    ui::DockShellView shell(model, runLoop, notifications, [] {});
    shell.resize(1460, 82);
    shell.show();
    // Moves the test's run loop forward until the launch phase is over, with 10 as the limit. If
    // it never ends, the test stops instead of saving a page with the launch still under way.
    ASSERT_TRUE(runLoop.advanceUntil(
        [&] { return !model.launch().state().isEstablishingAfterLaunch; }, 10));
    // The overlay as it stands once its fade has run.
    for (auto* fade : shell.findChildren<QPropertyAnimation*>()) {
        // Jumping to the full duration applies the end values at once, with no wait on Qt's clock.
        fade->setCurrentTime(fade->duration());
    }
    save(shell, "strip-set-and-session-regions");
}

TEST_F(SetsGallery, SetPopover) {
    auto& model = workspace();
    ui::SetPopover popover(model, runLoop, [] {});
    showAsPopover(popover);
    save(popover, "set-popover");
}

TEST_F(SetsGallery, SessionChooser) {
    auto& model = workspace();
    // Gives the chooser three sessions in different positions: the workspace's own, this one that
    // no window is assigned to, and one assigned to a second window.
    openSession("Product Stills");
    auto& second = open(DockViewModelRole::secondaryWindow);
    second.sessions().assignSession(openSession("Second Studio"));
    // The list of open sessions is refreshed after all three exist and drained before the popover
    // is built.
    model.sessions().startOpenSessionRefresh(true);
    runLoop.runUntilIdle();
    ui::SetPopover popover(model, runLoop, [] {});
    showAsPopover(popover);
    // Drains what showing the popover has queued before the chooser is opened on top of it.
    runLoop.runUntilIdle();
    popover.setSessionSelectorExpanded(true);
    // The chooser as it stands once its fade has run.
    for (auto* fade : popover.findChildren<QPropertyAnimation*>()) {
        fade->setCurrentTime(fade->duration());
    }
    save(popover, "set-popover-session-chooser");
}

TEST_F(SetsGallery, NotesPopover) {
    auto& model = workspace();
    ui::SetNotesPopover popover(model);
    showAsPopover(popover);
    save(popover, "set-notes-popover");
}

}  // namespace
}  // namespace lumora::testing
