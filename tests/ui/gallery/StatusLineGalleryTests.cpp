#include <string>

#include "ui/gallery/ViewGallery.h"
#include "ui/shell/DockShellView.h"
#include "ui/shell/LaunchEstablishmentOverlay.h"

namespace lumora::testing {
namespace {

using StatusLineGallery = ViewGallery;

// The status line over the strip and over the upright sidebar, a confirmation and a failure.
TEST_F(StatusLineGallery, StatusLineInTheStripAndTheSidebar) {
    struct Page {
        const char* name;
        DockEdge edge;
        int width;
        int height;
        const char* text;
        bool failed;
    };
    const Page pages[] = {
        {"status-line-strip-confirmation", DockEdge::top, 1460, 82, "Saved preset: Morning Shoot",
         false},
        {"status-line-strip-failure", DockEdge::top, 1460, 82,
         "Lock warning: last shot ISO 200 vs target 100", true},
        {"status-line-sidebar-confirmation", DockEdge::left, 82, 700,
         "Lock verified on last capture", false},
        {"status-line-sidebar-failure", DockEdge::left, 82, 700,
         "Lock restore failed - Capture One did not respond", true},
    };
    openSession("Morning Shoot");
    auto& model = open();
    for (const auto& page : pages) {
        model.settings().modifySettings(
            [&page](OrvoSettings& settings) { settings.dockEdge = page.edge; });
        ui::DockShellView shell(model, runLoop, notifications, [] {});
        shell.resize(page.width, page.height);
        shell.show();
        ASSERT_TRUE(runLoop.advanceUntil(
            [&] { return !model.launch().state().isEstablishingAfterLaunch; }, 30));
        // The overlay's fade runs on the wall clock; the page shows the strip after it.
        shell.overlay()->hide();
        // Shown as a feature that says whether it failed reports it.
        model.captureModes().setCaptureModeMessage(page.text, page.failed);
        save(shell, page.name);
    }
}

}  // namespace
}  // namespace lumora::testing
