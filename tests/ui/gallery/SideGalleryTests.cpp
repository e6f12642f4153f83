/*
 * Pictures the sidebar form of the dock: loose accordion parts, single regions, an adjust popover
 * and the whole column on the left edge. Regions are drawn from a model that openFurnished has put
 * in a session with a camera, notes and adjust presets. Changes reach the widgets both through the
 * test's run loop and through Qt's posted events, so settle drains the two together before a page
 * is saved. Views passed to savePage are given away and do not survive the call.
 */
#include <QCoreApplication>
#include <QScrollArea>
#include <memory>

#include "sim/accessibility/SimulatedAccessibilityTree.h"
#include "ui/adjust/AdjustSamples.h"
#include "ui/gallery/ViewGallery.h"
#include "ui/kit/Popover.h"
#include "ui/shell/DockShellView.h"
#include "ui/shell/LaunchEstablishmentOverlay.h"
#include "ui/side/SideAccordionChildren.h"
#include "ui/side/SideAccordionSectionHeader.h"
#include "ui/side/SideAdjustPanelView.h"
#include "ui/side/SideCameraRegionView.h"
#include "ui/side/SideSectionLabel.h"
#include "ui/side/SideSetRegionView.h"
#include "ui/side/SideToolTile.h"
#include "ui/side/SideUtilityPanelRegionView.h"
#include "ui/utility/UtilitySamples.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// The sidebar's pages: a strip in a session with its camera connected, a few Sets with notes and
// Adjust presets.
class SideGallery : public ViewGallery {
protected:
    // The base receives pointers to the simulated tree and input, which belong to this class,
    // before a test body opens a model.
    SideGallery() {
        captureOneInterface = &tree;
        captureOneInput = &input;
    }
    // The windows are cleared here because this class's members are destroyed before the base's;
    // left to the base, they would outlive the tree and the input handed to it.
    ~SideGallery() override { windows.clear(); }

    // Steps are settled in between because later ones build on earlier ones: the camera is
    // connected and the session assigned before the live settings are read, and the adjust presets
    // are stored for the Set slot selected at that moment.
    DockViewModel& openFurnished() {
        auto& model = open();
        const auto session = openSession("Spring Lookbook");
        captureOne.connectCamera(body());
        model.sessions().assignSession(session);
        settle();
        runLoop.advance(1);
        model.camera().refreshLiveSettings();
        settle();
        model.setTexts().setNotes("Key light 45° camera left, fill at -1.", 1);
        storeAdjustState(storage(), model, model.sets().selectedSetSlot(), sampleAdjustState());
        fillLightTable(model);
        settle();
        return model;
    }

    // The run loop goes first, as its work may post Qt events. Deferred deletions are asked for by
    // type, since the plain call does not deliver them outside an event loop, and widgets waiting
    // to be deleted could otherwise still be drawn.
    void settle() {
        runLoop.runUntilIdle();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void paintDockBackground(QWidget& host) {
        // A plain widget paints its palette's window colour as a background when this is set.
        host.setAutoFillBackground(true);
        QPalette colours = host.palette();
        colours.setColor(QPalette::Window, ui::toQColor(dockBannerShade));
        host.setPalette(colours);
    }

    // The region on the dock's background, at its own size.
    void savePage(QWidget& view, const std::string& name) {
        QWidget host;
        paintDockBackground(host);
        view.setParent(&host);
        view.adjustSize();
        // Read after adjustSize, so the host fits the final size with a margin of 6 all round: a
        // view 76 wide gets a host 88 wide.
        host.resize(view.width() + 12, view.height() + 12);
        view.move(6, 6);
        host.show();
        settle();
        save(host, name);
    }

    // The input is built on the tree, so the tree has to be declared first.
    sim::SimulatedAccessibilityTree tree{captureOne};
    sim::SimulatedInputEvents input{tree};
};

TEST_F(SideGallery, AccordionHeadersInTheirStates) {
    const auto accent = accentColor(ThemeColor::orange);
    QWidget host;
    paintDockBackground(host);
    // Four headers 80 wide at a step of 88 start at 8, 96, 184 and 272. The last ends at 352,
    // which leaves a margin of 8 in a width of 360.
    host.resize(4 * 88 + 8, 190);
    const char* titles[] = {"Capture", "Session", "Folders", "References"};
    // The index spreads the states over the headers: 0 and 2 are expanded, 1 has another symbol
    // and no chevron, and 2 alone has a subtitle.
    for (int index = 0; index < 4; ++index) {
        auto* header = new ui::SideAccordionSectionHeader(
            {.title = titles[index],
             .subtitle =
                 index == 2 ? std::optional<std::string>("Capture 124 · Output 18") : std::nullopt,
             .systemImage = index == 1 ? "tablecells" : "camera.aperture",
             .isExpanded = index % 2 == 0,
             .width = 80,
             .accent = accent,
             .showsChevron = index != 1},
            {}, &host);
        header->move(8 + index * 88, 8);
    }
    auto* label = new ui::SideSectionLabel("Tools", &host);
    label->setGeometry(8, 72, 80, label->sizeHint().height());
    auto* children = new ui::SideAccordionChildren(80, &host);
    for (const char* symbol : {"scope", "plusminus"}) {
        auto* tile = new ui::SideToolTile(symbol, QStringLiteral("Tile"), children->innerWidth());
        // Comparing with a std::string compares the text; two bare char pointers would compare
        // addresses. The scope tile gets true and the other false.
        tile->setLook(sideCaptureModeTileLook(false, symbol == std::string("scope"), accent));
        children->addChild(tile);
    }
    // Sized after both tiles are in, so that its height takes them into account.
    children->adjustSize();
    children->move(96, 72);
    host.show();
    save(host, "side-accordion-pieces");
}

TEST_F(SideGallery, SetAndCameraRegions) {
    {
        // The pages without a session come first, since openFurnished assigns one.
        auto& empty = open();
        savePage(*new ui::SideSetRegionView(empty, runLoop, 76), "side-set-region-no-session");
        savePage(*new ui::SideCameraRegionView(empty, runLoop, 76),
                 "side-camera-region-no-session");
    }
    auto& model = openFurnished();
    savePage(*new ui::SideSetRegionView(model, runLoop, 76), "side-set-region");
    savePage(*new ui::SideCameraRegionView(model, runLoop, 76), "side-camera-region");
}

TEST_F(SideGallery, ToolsRegionWithEachSectionOpen) {
    auto& model = openFurnished();
    for (const auto panel :
         {UtilityPanel::captureMode, UtilityPanel::scripter, UtilityPanel::captureOneAdjust}) {
        savePage(*new ui::SideUtilityPanelRegionView(model, 76, panel),
                 "side-tools-" + std::string(toRawValue(panel)));
    }
    // The light section is opened through the model and not by the constructor's argument, hence
    // nullopt for the panel below.
    model.lightTable().setLightSettingsPopoverOpen(true);
    savePage(*new ui::SideUtilityPanelRegionView(model, 76, std::nullopt), "side-tools-light");
}

TEST_F(SideGallery, AdjustToolPopoverBesideTheSidebar) {
    auto& model = openFurnished();
    QWidget host;
    auto* panel = new ui::SideAdjustPanelView(model, 62);
    hostOnStrip(host, *panel, 62, panel->sizeHint().height());
    panel->tile(CaptureOneAdjustTool::styles)->click();
    auto* popover = panel->popover(CaptureOneAdjustTool::styles);
    // Checked before saving, so a click that opened nothing fails the test instead of producing a
    // misleading page.
    ASSERT_TRUE(popover->isPresented());
    save(*popover, "side-adjust-style-popover");
}

TEST_F(SideGallery, WholeSidebarAtTheLeftEdge) {
    auto& model = openFurnished();
    // The edge is set before the shell is built, so the shell is laid out as a left sidebar from
    // the start.
    model.settings().modifySettings(
        [](OrvoSettings& settings) { settings.dockEdge = DockEdge::left; });
    ui::DockShellView shell(model, runLoop, notifications, [] {});
    shell.resize(82, 1100);
    shell.show();
    ASSERT_TRUE(runLoop.advanceUntil(
        [&] { return !model.launch().state().isEstablishingAfterLaunch; }, 10));
    // The overlay fades out on Qt's own clock, which a page does not wait for.
    shell.overlay()->hide();
    // Lets the events caused by hiding the overlay through before the sidebar is drawn.
    settle();
    save(shell, "side-sidebar-left");
}

}  // namespace
}  // namespace lumora::testing
