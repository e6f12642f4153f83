#include <QCoreApplication>

#include "sim/accessibility/SimulatedAccessibilityTree.h"
#include "ui/gallery/ReferencesGallery.h"
#include "ui/shell/DockShellView.h"
#include "ui/shell/LaunchEstablishmentOverlay.h"
#include "ui/side/SideAccordionSectionHeader.h"
#include "ui/side/SideSessionRegionView.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// The whole upright sidebar at the left edge of the screen, with a connected camera, three
// Sets, a compare report of the session's folders and reference files.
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

    sim::SimulatedAccessibilityTree tree{captureOne};
    sim::SimulatedInputEvents input{tree};
};

TEST_F(SidebarGallery, WholeSidebarAtTheLeftEdge) {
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
        [](OrvoSettings& settings) { settings.dockEdge = DockEdge::left; });
    settle();

    ui::DockShellView shell(model, runLoop, notifications, [] {});
    shell.resize(82, 2000);
    shell.show();
    ASSERT_TRUE(runLoop.advanceUntil(
        [&] { return !model.launch().state().isEstablishingAfterLaunch; }, 30));
    settle();
    // The overlay's fade runs on the wall clock; the page shows the sidebar after it.
    shell.overlay()->hide();
    save(shell, "sidebar-left-edge");
    auto* region = shell.findChild<ui::SideSessionRegionView*>();
    ASSERT_NE(region, nullptr);
    for (const auto section : {MacSessionSection::compare, MacSessionSection::references}) {
        region->header(section).click();
        settle();
        saveWithThumbnails(shell, "sidebar-left-edge-" + std::string(sessionSectionTitle(section)));
    }
}

}  // namespace
}  // namespace lumora::testing
