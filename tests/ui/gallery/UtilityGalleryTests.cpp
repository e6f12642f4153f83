/*
 * Draws the utility area of the dock: its region with each panel, the same panels inside the whole
 * strip, the light settings views and the menu button. Most tests fill the model's light table
 * first, then choose a panel through the preferences, and the view under test reads both from the
 * model. Small views are put on a host widget of a given size, while strip tests build a full
 * shell and wait for its launch to end. Where a test saves several pages, it either builds a new
 * view for each or changes one live view between saves.
 */
#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <memory>

#include "ui/gallery/ViewGallery.h"
#include "ui/kit/Popover.h"
#include "ui/kit/UtilityPanelHamburgerButton.h"
#include "ui/shell/DockShellView.h"
#include "ui/shell/LaunchEstablishmentOverlay.h"
#include "ui/utility/LightSettingsCompactGrid.h"
#include "ui/utility/LightSettingsPanelView.h"
#include "ui/utility/LightSettingsPopover.h"
#include "ui/utility/UtilityPanelRegionView.h"
#include "ui/utility/UtilityPanelTitleButton.h"
#include "ui/utility/UtilityPanelTitleSelector.h"
#include "ui/utility/UtilitySamples.h"

namespace lumora::testing {
namespace {

using UtilityGallery = ViewGallery;

TEST_F(UtilityGallery, UtilityRegionWithEachPanel) {
    auto& model = open();
    fillLightTable(model);
    for (const auto panel : {UtilityPanel::captureMode, UtilityPanel::captureOneAdjust,
                             UtilityPanel::lightSettings, UtilityPanel::scripter}) {
        // The panel is chosen before the region is built, and every pass has its own host, so each
        // picture shows a freshly built region and not a switch between panels.
        model.preferences().selectUtilityPanel(panel);
        QWidget host;
        auto* region = new ui::UtilityPanelRegionView(model);
        region->setCompact(true);
        hostOnStrip(host, *region, 278, 66);
        save(host, "utility-region-" + std::string(toRawValue(panel)));
    }
}

TEST_F(UtilityGallery, StripWithTheLightTable) {
    openSession("Morning Shoot");
    auto& model = open();
    fillLightTable(model);
    model.preferences().selectUtilityPanel(UtilityPanel::lightSettings);
    ui::DockShellView shell(model, runLoop, notifications, [] {});
    shell.resize(1460, 82);
    shell.show();
    ASSERT_TRUE(runLoop.advanceUntil(
        [&] { return !model.launch().state().isEstablishingAfterLaunch; }, 10));
    // The overlay fades out on Qt's own clock, which a page does not wait for.
    shell.overlay()->hide();
    save(shell, "utility-strip");
}

TEST_F(UtilityGallery, StripOnASmallScreenWithEachPanel) {
    openSession("Morning Shoot");
    auto& model = open();
    fillLightTable(model);
    // Installed before the shell is built, so the scripter page below has scripts to draw.
    model.scripter().store().installDefaultScripts();
    ui::DockShellView shell(model, runLoop, notifications, [] {});
    // A screen 1366 wide draws the strip smaller than its points.
    shell.resize(1366, 82);
    shell.show();
    ASSERT_TRUE(runLoop.advanceUntil(
        [&] { return !model.launch().state().isEstablishingAfterLaunch; }, 10));
    shell.overlay()->hide();
    for (const auto panel : {UtilityPanel::captureMode, UtilityPanel::captureOneAdjust,
                             UtilityPanel::lightSettings, UtilityPanel::scripter}) {
        // Here one shell stays up and switches panels live, unlike the region test above. save
        // runs the loop until idle before it grabs, which gives the change time to reach the view.
        model.preferences().selectUtilityPanel(panel);
        save(shell, "utility-strip-1366-" + std::string(toRawValue(panel)));
    }
}

TEST_F(UtilityGallery, UtilityRegionWideWithTheTitleUnderThePointer) {
    auto& model = open();
    fillLightTable(model);
    model.preferences().selectUtilityPanel(UtilityPanel::lightSettings);
    QWidget host;
    auto* region = new ui::UtilityPanelRegionView(model);
    // The region is wider than the 278 points used above and setCompact is not called, so this
    // page covers its other form.
    hostOnStrip(host, *region, 350, 66);
    auto* title = region->selector()->titleButtons().front();
    // A made-up enter event puts the first title button in its hover state without a real pointer.
    // No leave event follows, so the state holds until the picture is taken.
    QEnterEvent pointer(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(title, &pointer);
    save(host, "utility-region-wide-hover");
}

TEST_F(UtilityGallery, LightSettingsPanelAndCompactGrid) {
    auto& model = open();
    fillLightTable(model);
    {
        QWidget host;
        auto* panel = new ui::LightSettingsPanelView(model);
        hostOnStrip(host, *panel, 262, 46);
        save(host, "light-settings-panel");
    }
    for (int count : {1, 4, 6}) {
        // auto makes a copy, so cutting the list to one, four or six groups leaves the model
        // alone. A count above the number of visible groups would pad the list with default groups
        // instead of failing.
        auto groups = model.lightTable().visibleLightGroups();
        groups.resize(static_cast<std::size_t>(count));
        QWidget host;
        auto* grid = new ui::LightSettingsCompactGrid(groups, 1);
        hostOnStrip(host, *grid, 240, 24);
        save(host, "light-settings-compact-grid-" + std::to_string(count));
    }
}

TEST_F(UtilityGallery, LightSettingsTablePopover) {
    auto& model = open();
    fillLightTable(model);
    ui::LightSettingsPopover popover(model);
    // This also marks the popover, so that each later save fits it to its content again.
    showAsPopover(popover);
    save(popover, "light-settings-popover");

    popover.columnPickerButton()->click();
    // The picker is asked for only after the click that opens it. It was not passed to
    // showAsPopover, so save takes it at the size it already has.
    save(*popover.columnPicker(), "light-settings-column-picker");

    for (auto field :
         {LightSettingsField::channel, LightSettingsField::type, LightSettingsField::meter,
          LightSettingsField::distance, LightSettingsField::colorTemperature}) {
        // These calls flip columns, so the page depends on which ones were on before. The popover
        // is refitted in save, and its picture changes size along with the columns.
        model.lightTable().toggleLightSettingsColumn(field);
    }
    save(popover, "light-settings-popover-four-columns");
}

TEST_F(UtilityGallery, MenuButtons) {
    QWidget host;
    auto* row = new QHBoxLayout(&host);
    const QColor accent = ui::toQColor(accentColor(ThemeColor::orange));
    // From left to right the row holds compact at rest, compact active, full at rest and full
    // active.
    for (bool compact : {true, false}) {
        for (bool active : {false, true}) {
            auto* button = new ui::UtilityPanelHamburgerButton(accent, compact, {}, {});
            button->setActive(active);
            row->addWidget(button);
        }
    }
    host.setAutoFillBackground(true);
    QPalette colours = host.palette();
    // Qt fills the host with its palette's Window colour, so the buttons are drawn on the dock's
    // banner shade. The ground also matters to save, which fails a page with pure black or with
    // light text on a light ground.
    colours.setColor(QPalette::Window, ui::toQColor(dockBannerShade));
    host.setPalette(colours);
    host.show();
    save(host, "utility-menu-buttons");
}

}  // namespace
}  // namespace lumora::testing
