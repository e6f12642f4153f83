#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollArea>

#include "ui/camera/CameraSettingsRegionView.h"
#include "ui/kit/Popover.h"
#include "ui/sets/SetRegionView.h"
#include "ui/shell/DockShellView.h"
#include "ui/shell/StripRegionPlace.h"
#include "ui/side/SideAccordionSectionHeader.h"
#include "ui/side/SideCameraRegionView.h"
#include "ui/side/SideSetRegionView.h"
#include "ui/side/SideUtilityPanelRegionView.h"
#include "ui/utility/UtilityPanelRegionView.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

class DockShellSidebarTest : public WorkspaceFixture {
protected:
    ui::DockShellView& makeShell(DockEdge edge) {
        model = &open();
        setEdge(edge);
        shell = std::make_unique<ui::DockShellView>(*model, runLoop, notifications, [] {});
        shell->resize(isVertical(edge) ? 82 : 1920, isVertical(edge) ? 1200 : 82);
        shell->show();
        return *shell;
    }
    void setEdge(DockEdge edge) {
        model->settings().modifySettings(
            [edge](OrvoSettings& settings) { settings.dockEdge = edge; });
    }
    QWidget* sidebarView(int index) const {
        auto* column = shell->findChild<QScrollArea*>("DockSidebar")->widget();
        const char* names[] = {"SetRegion", "CameraRegion", "CameraSettingsRegion",
                               "UtilityPanelRegion", "SessionRegion"};
        return column->findChild<ui::StripRegionPlace*>(names[index])->view();
    }
    ui::SideUtilityPanelRegionView* tools() const {
        return qobject_cast<ui::SideUtilityPanelRegionView*>(sidebarView(3));
    }

    DockViewModel* model = nullptr;
    std::unique_ptr<ui::DockShellView> shell;
};

TEST_F(DockShellSidebarTest, AtEitherSideEdgeTheSidebarStacksItsRegionsInOrder) {
    makeShell(DockEdge::left);
    for (const auto edge : {DockEdge::left, DockEdge::right}) {
        SCOPED_TRACE(toRawValue(edge));
        setEdge(edge);
        ASSERT_NE(qobject_cast<ui::SideSetRegionView*>(sidebarView(0)), nullptr);
        ASSERT_NE(qobject_cast<ui::SideCameraRegionView*>(sidebarView(1)), nullptr);
        ASSERT_NE(qobject_cast<ui::CameraSettingsRegionView*>(sidebarView(2)), nullptr);
        ASSERT_NE(tools(), nullptr);
        EXPECT_EQ(tools()->expandedPanel(), UtilityPanel::captureMode);
        int previousBottom = 0;
        for (int index = 0; index < 4; ++index) {
            auto* place = sidebarView(index)->parentWidget();
            EXPECT_GT(place->y(), previousBottom) << index;
            EXPECT_EQ(place->width(), 76);
            EXPECT_EQ(place->height(), sidebarView(index)->sizeHint().height()) << index;
            previousBottom = place->y() + place->height();
        }
    }
}

TEST_F(DockShellSidebarTest, APanelOpenedInTheSidebarIsTheOneTheStripShowsAfterASwitchBack) {
    auto& view = makeShell(DockEdge::left);
    tools()->header(UtilityPanel::scripter)->click();
    EXPECT_EQ(tools()->expandedPanel(), UtilityPanel::scripter);

    setEdge(DockEdge::top);
    EXPECT_EQ(view.utilityRegion()->panel()->objectName(), "ScripterPanel");
    // The sidebar's own regions go with the upright layout.
    EXPECT_EQ(sidebarView(3), nullptr);

    // Upright again, the sidebar is made afresh: Capture open.
    setEdge(DockEdge::right);
    ASSERT_NE(tools(), nullptr);
    EXPECT_EQ(tools()->expandedPanel(), UtilityPanel::captureMode);
}

TEST_F(DockShellSidebarTest, ClosingASectionLaysTheColumnOutAgain) {
    makeShell(DockEdge::left);
    auto* place = sidebarView(3)->parentWidget();
    const int openHeight = place->height();
    tools()->header(UtilityPanel::captureMode)->click();
    QCoreApplication::sendPostedEvents();
    EXPECT_LT(place->height(), openHeight);
    EXPECT_EQ(place->height(), tools()->sizeHint().height());
}

TEST_F(DockShellSidebarTest, OnlyTheShownLayoutOpensASharedPopover) {
    makeShell(DockEdge::left);
    auto* side = qobject_cast<ui::SideSetRegionView*>(sidebarView(0));
    auto* strip = qobject_cast<ui::SetRegionView*>(shell->region(0)->view());
    ASSERT_NE(side, nullptr);
    ASSERT_NE(strip, nullptr);
    side->notesButton().click();
    EXPECT_TRUE(model->setTexts().state().isSetNotesPopoverOpen);
    EXPECT_TRUE(side->notesPopoverWindow().isPresented());
    EXPECT_FALSE(strip->notesPopoverWindow().isPresented());
}

}  // namespace
}  // namespace lumora::testing
