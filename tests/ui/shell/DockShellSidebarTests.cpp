/*
 * Checks the upright form of the dock shell: how its column of regions is built, stacked, rebuilt
 * on a change of edge, and scrolled when it is taller than the window. Tests change the dock edge
 * through the settings and the window's size by hand, because the shell under test has no window
 * controller to resize it. The regions are looked up by place name inside the sidebar's scroll
 * area, and a place without a view means that the sidebar has not made its regions or has dropped
 * them. Where a size depends on queued layout work, events are processed before it is read.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "ui/camera/CameraSettingsRegionView.h"
#include "ui/kit/Popover.h"
#include "ui/sets/SetRegionView.h"
#include "ui/shell/DockBannerBackground.h"
#include "ui/shell/DockShellView.h"
#include "ui/shell/SidebarScrollIndicator.h"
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
    // Has to run before setEdge(), sidebarArea() and the other helpers, which use the model and
    // shell it fills in. The sidebar height counts only for a side edge; a top or bottom dock is
    // 1920 by 82 whatever is passed.
    ui::DockShellView& makeShell(DockEdge edge, int sidebarHeight = 1200) {
        model = &open();
        setEdge(edge);
        shell = std::make_unique<ui::DockShellView>(*model, runLoop, notifications, [] {});
        shell->resize(isVertical(edge) ? 82 : 1920, isVertical(edge) ? sidebarHeight : 82);
        shell->show();
        return *shell;
    }
    void setEdge(DockEdge edge) {
        model->settings().modifySettings(
            [edge](OrvoSettings& settings) { settings.dockEdge = edge; });
    }
    QScrollArea* sidebarArea() const { return shell->findChild<QScrollArea*>("DockSidebar"); }
    // The index follows the column from top to bottom, 0 for the Set region to 4 for the session
    // region. The search starts at the column's own widget, so places of the same name in the
    // strip are not picked up. The result is null while the place holds no view.
    QWidget* sidebarView(int index) const {
        auto* column = sidebarArea()->widget();
        const char* names[] = {"SetRegion", "CameraRegion", "CameraSettingsRegion",
                               "UtilityPanelRegion", "SessionRegion"};
        return column->findChild<ui::StripRegionPlace*>(names[index])->view();
    }
    ui::SideUtilityPanelRegionView* tools() const {
        // Index 3 is the utility panel in sidebarView(). The cast passes null through, so this is
        // null too while the sidebar has no regions.
        return qobject_cast<ui::SideUtilityPanelRegionView*>(sidebarView(3));
    }

    // Points at the workspace's model and is null until makeShell() has run; the shell below is
    // built on it.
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
        // Starting from 0 and comparing with "greater than" asks for space above the first place
        // as well as between neighbours: a place that ends at 100 needs the next one to start at
        // 101 or lower down.
        int previousBottom = 0;
        for (int index = 0; index < 4; ++index) {
            auto* place = sidebarView(index)->parentWidget();
            EXPECT_GT(place->y(), previousBottom) << index;
            EXPECT_EQ(place->width(), 76);
            // The place must take exactly the height its view asks for, neither stretching it nor
            // cutting it off.
            EXPECT_EQ(place->height(), sidebarView(index)->sizeHint().height()) << index;
            previousBottom = place->y() + place->height();
        }
    }
}

TEST_F(DockShellSidebarTest, APanelOpenedInTheSidebarIsTheOneTheStripShowsAfterASwitchBack) {
    auto& view = makeShell(DockEdge::left);
    // The click changes the sidebar's open panel and the stored choice that the strip reads, which
    // is why the strip shows the scripter panel after the switch.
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

TEST_F(DockShellSidebarTest, TurnedUprightTheSidebarMakesItsRegionsOnceForTheWidthItGets) {
    makeShell(DockEdge::top);
    // The window keeps the strip's shape until its controller gives it the sidebar's: regions
    // made for that shape would be made again at once, each time telling a reader of them all.
    setEdge(DockEdge::left);
    EXPECT_EQ(sidebarView(0), nullptr) << "none for the strip's width";
    shell->resize(82, 1200);
    // A QPointer turns null when its widget is destroyed. Regions made a second time would
    // therefore fail the comparison below, even if a new widget happened to get the old address.
    QPointer<QWidget> set = sidebarView(0);
    ASSERT_NE(qobject_cast<ui::SideSetRegionView*>(set), nullptr);
    EXPECT_EQ(set->parentWidget()->width(), 76);
    // A second is enough for the delayed making of regions to run, had the resize left it pending.
    runLoop.advance(1);
    EXPECT_EQ(sidebarView(0), set.data()) << "made once";

    // A window that keeps the strip's shape gets them after a moment all the same.
    setEdge(DockEdge::top);
    // Puts the window back into the strip's shape, so that the next turn upright comes without a
    // matching resize and only the delay can bring the regions.
    shell->resize(1920, 82);
    setEdge(DockEdge::right);
    EXPECT_EQ(sidebarView(0), nullptr);
    runLoop.advance(1);
    EXPECT_NE(qobject_cast<ui::SideSetRegionView*>(sidebarView(0)), nullptr);
}

TEST_F(DockShellSidebarTest, ClosingASectionLaysTheColumnOutAgain) {
    makeShell(DockEdge::left);
    // The place stays the same object while the section closes; only its height changes, so the
    // pointer can be used on both sides of the click.
    auto* place = sidebarView(3)->parentWidget();
    const int openHeight = place->height();
    tools()->header(UtilityPanel::captureMode)->click();
    // The new height arrives through posted layout events, and until they are sent the place keeps
    // its old one.
    QCoreApplication::sendPostedEvents();
    EXPECT_LT(place->height(), openHeight);
    EXPECT_EQ(place->height(), tools()->sizeHint().height());
}

TEST_F(DockShellSidebarTest, OnlyTheShownLayoutOpensASharedPopover) {
    makeShell(DockEdge::left);
    // Both layouts have a Set region on the same model at this point, the strip's being hidden.
    // The open flag is shared by the two, so each region must also consider whether it is the one
    // shown.
    auto* side = qobject_cast<ui::SideSetRegionView*>(sidebarView(0));
    auto* strip = qobject_cast<ui::SetRegionView*>(shell->region(0)->view());
    ASSERT_NE(side, nullptr);
    ASSERT_NE(strip, nullptr);
    side->notesButton().click();
    EXPECT_TRUE(model->setTexts().state().isSetNotesPopoverOpen);
    EXPECT_TRUE(side->notesPopoverWindow().isPresented());
    EXPECT_FALSE(strip->notesPopoverWindow().isPresented());
}

TEST_F(DockShellSidebarTest, AColumnTallerThanTheWindowScrollsBesideAnIndicatorThatCoversNothing) {
    // At 768 the column no longer fits, which the ASSERT below confirms before anything about
    // scrolling is checked.
    makeShell(DockEdge::right, 768);
    // The area shows or hides its scroll bar as it takes in the column's new size.
    QCoreApplication::processEvents();
    auto* area = sidebarArea();
    auto* bar = area->verticalScrollBar();
    ASSERT_GT(area->widget()->height(), area->viewport()->height());
    // The column keeps the whole width: no native scroll bar takes it or lies over its edge.
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(area->viewport()->width(), 82);
    auto* indicator = shell->findChild<ui::SidebarScrollIndicator*>();
    ASSERT_NE(indicator, nullptr);
    ASSERT_TRUE(indicator->isShowingIndicator());
    const QRectF thumb = indicator->thumbRect();
    for (int index = 0; index < 5; ++index) {
        // QRect::right() is the last pixel inside, one less than the real edge: a place 76 wide at
        // x 3 gives 78, though it ends at 79. Adding 1 makes it comparable with the indicator's
        // QRectF.
        EXPECT_LE(sidebarView(index)->parentWidget()->geometry().right() + 1, thumb.left())
            << index;
    }
    EXPECT_LE(thumb.right(), 82);
    EXPECT_GT(thumb.height(), 0);
    EXPECT_TRUE(indicator->showsMoreBelow());
    EXPECT_FALSE(indicator->showsMoreAbove());

    // The wheel scrolls it, down to its end, and the indicator follows.
    QWheelEvent wheel(QPointF(40, 300), area->viewport()->mapToGlobal(QPointF(40, 300)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(area->viewport(), &wheel);
    EXPECT_GT(bar->value(), 0);
    EXPECT_TRUE(indicator->showsMoreAbove());
    bar->setValue(bar->maximum());
    EXPECT_FALSE(indicator->showsMoreBelow());
    // The thumb rectangle was copied before scrolling, so this compares the top position with the
    // bottom one.
    EXPECT_GT(indicator->thumbRect().top(), thumb.top());
}

TEST_F(DockShellSidebarTest, TheChevronsLieBetweenTheViewAndThePanelsBorder) {
    makeShell(DockEdge::left, 768);
    QCoreApplication::processEvents();
    auto* area = sidebarArea();
    auto* indicator = shell->findChild<ui::SidebarScrollIndicator*>();
    ASSERT_NE(indicator, nullptr);
    const QRectF panel = shell->findChild<ui::DockBannerBackground*>()->panelRect();
    // Inside the panel's hairline (a point wide along its edge).
    const QRectF inside = panel.adjusted(1, 1, -1, -1);
    // Halfway down there is more of the column both above and below, so both chevrons are shown
    // and can be measured in one go.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
    ASSERT_TRUE(indicator->showsMoreAbove());
    ASSERT_TRUE(indicator->showsMoreBelow());
    for (const bool below : {false, true}) {
        const QRectF chevron = indicator->chevronRect(below);
        EXPECT_GE(chevron.height(), 4) << below;
        EXPECT_TRUE(inside.contains(chevron)) << below;
        EXPECT_FALSE(chevron.intersects(QRectF(area->geometry()))) << below;
    }
}

TEST_F(DockShellSidebarTest, TheIndicatorShowsWheneverTheColumnRunsPastTheWindowAtAnyHeight) {
    makeShell(DockEdge::left);
    auto* area = sidebarArea();
    auto* indicator = shell->findChild<ui::SidebarScrollIndicator*>();
    ASSERT_NE(indicator, nullptr);
    // Read once in the 1200 high window; the window heights tried below are worked out from it.
    const int column = area->widget()->height();
    // Windows whose view is a little lower than the column, though high enough that a fixed
    // height rule would leave out the indicator, and one that holds the whole column.
    for (const int height : {column + 10, column + 21, 2 * column}) {
        shell->resize(82, height);
        QCoreApplication::processEvents();
        EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << height;
        // The expected answer comes from the sizes as laid out, since the view is lower than the
        // window by margins this test does not assume. At twice the column's height it is false.
        const bool overflows = area->viewport()->height() < area->widget()->height();
        EXPECT_EQ(indicator->isShowingIndicator(), overflows) << height;
        // The test never scrolls, so the view stays at the top and whatever does not fit lies
        // below.
        EXPECT_EQ(indicator->showsMoreBelow(), overflows) << height;
    }
}

}  // namespace
}  // namespace lumora::testing
