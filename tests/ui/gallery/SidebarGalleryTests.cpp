#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

#include "sim/accessibility/SimulatedAccessibilityTree.h"
#include "ui/gallery/ReferencesGallery.h"
#include "ui/shell/DockShellView.h"
#include "ui/shell/LaunchEstablishmentOverlay.h"
#include "ui/side/SideAccordionSectionHeader.h"
#include "ui/side/SideSessionRegionView.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// The whole upright sidebar, with a connected camera, three Sets, a compare report of the
// session's folders and reference files.
class SidebarGallery : public ReferencesGallery {
protected:
    SidebarGallery() {
        captureOneInterface = &tree;
        captureOneInput = &input;
    }
    ~SidebarGallery() override { windows.clear(); }

    void settle() {
        runLoop.runUntilIdle();
        QCoreApplication::sendPostedEvents();
    }

    // The workspace of every page: a session with captures assigned, its camera connected,
    // three Sets and a compare report, docked at `edge`.
    DockViewModel& workspaceAt(DockEdge edge) {
        auto& model = open();
        const auto session = openSession("Morning Shoot");
        for (const auto* name : {"A_001.CR3", "A_002.CR3", "A_003.CR3"}) {
            writeFile(*session.capturePath + "/" + name, "raw");
        }
        writeFile(*session.outputPath + "/A_001.jpg", "jpg");
        captureOne.connectCamera(body());
        model.sessions().assignSession(session);
        settle();
        runLoop.advance(1);
        model.camera().refreshLiveSettings();
        model.sets().addSet(model.workspaceNumber());
        model.sets().addSet(model.workspaceNumber());
        model.folders().compareFolders(session.capturePath, session.outputPath, false);
        fill(model);
        model.settings().modifySettings(
            [edge](OrvoSettings& settings) { settings.dockEdge = edge; });
        settle();
        return model;
    }

    // The sidebar as it shows once the launch sequence has run.
    void showSidebar(ui::DockShellView& shell, DockViewModel& model, int height) {
        shell.resize(82, height);
        shell.show();
        ASSERT_TRUE(runLoop.advanceUntil(
            [&] { return !model.launch().state().isEstablishingAfterLaunch; }, 30));
        settle();
        // The overlay's fade runs on the wall clock; the page shows the sidebar after it.
        shell.overlay()->hide();
    }

    sim::SimulatedAccessibilityTree tree{captureOne};
    sim::SimulatedInputEvents input{tree};
};

TEST_F(SidebarGallery, WholeSidebarAtTheLeftEdge) {
    auto& model = workspaceAt(DockEdge::left);
    ui::DockShellView shell(model, runLoop, notifications, [] {});
    showSidebar(shell, model, 2000);
    save(shell, "sidebar-left-edge");
    auto* region = shell.findChild<ui::SideSessionRegionView*>();
    ASSERT_NE(region, nullptr);
    for (const auto section : {MacSessionSection::compare, MacSessionSection::references}) {
        region->header(section).click();
        settle();
        saveWithThumbnails(shell, "sidebar-left-edge-" + std::string(sessionSectionTitle(section)));
    }
}

// A 768-point-high screen holds less than the column: it scrolls, with the indicator beside it
// and a chevron below (then above) that says more lies there.
TEST_F(SidebarGallery, SidebarThatDoesNotFitAtTheRightEdge) {
    auto& model = workspaceAt(DockEdge::right);
    ui::DockShellView shell(model, runLoop, notifications, [] {});
    showSidebar(shell, model, 768);
    save(shell, "sidebar-768-high");
    auto* bar = shell.findChild<QScrollArea*>("DockSidebar")->verticalScrollBar();
    bar->setValue(bar->maximum());
    save(shell, "sidebar-768-high-scrolled-to-the-end");
}

}  // namespace
}  // namespace lumora::testing
