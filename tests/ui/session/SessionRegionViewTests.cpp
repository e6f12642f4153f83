#include <gtest/gtest.h>

#include <QApplication>

#include "ui/folders/FolderTile.h"
#include "ui/folders/FolderTreePopover.h"
#include "ui/folders/SelectFilterPopover.h"
#include "ui/folders/StableComparePopoverPresenter.h"
#include "ui/kit/Popover.h"
#include "ui/references/ReferenceHubStrip.h"
#include "ui/session/SessionPanelTitleSelector.h"
#include "ui/session/SessionRefreshButton.h"
#include "ui/session/SessionRegionView.h"
#include "ui/session/SessionTotalSizeBadge.h"
#include "ui/side/FolderCompareSection.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

using Tile = ui::SessionRegionView::Tile;

class SessionRegionViewTest : public WorkspaceFixture {
protected:
    ui::SessionRegionView& region() {
        if (!view) {
            viewModel = &open();
            view = std::make_unique<ui::SessionRegionView>(*viewModel);
            view->resize(442, 66);
            view->show();
        }
        return *view;
    }

    void reappear() {
        view->hide();
        view->show();
    }

    DockViewModel* viewModel = nullptr;
    std::unique_ptr<ui::SessionRegionView> view;
};

TEST_F(SessionRegionViewTest, NeverComesBackInCompare) {
    auto& titles = region().titleSelector();
    titles.titleButton(MacSessionSection::references).click();
    EXPECT_EQ(storedSettings().selectedSessionPanel, SessionPanel::references);
    titles.titleButton(MacSessionSection::compare).click();
    EXPECT_EQ(region().selectedSection(), MacSessionSection::compare);
    EXPECT_EQ(storedSettings().selectedSessionPanel, SessionPanel::references)
        << "Compare is not stored";
    EXPECT_TRUE(region().sectionPlace(MacSessionSection::compare).isVisible());
    reappear();
    EXPECT_EQ(region().selectedSection(), MacSessionSection::references);

    titles.titleButton(MacSessionSection::folders).click();
    EXPECT_EQ(storedSettings().selectedSessionPanel, SessionPanel::folders);
    titles.titleButton(MacSessionSection::compare).click();
    reappear();
    EXPECT_EQ(region().selectedSection(), MacSessionSection::folders);
}

TEST_F(SessionRegionViewTest, ReferencesShowTheHubStripAtItsOwnHeight) {
    region().titleSelector().titleButton(MacSessionSection::references).click();
    auto* hub =
        qobject_cast<ui::ReferenceHubStrip*>(&region().sectionPlace(MacSessionSection::references));
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->isVisible());
    EXPECT_EQ(hub->height(), 48);
    EXPECT_EQ(hub->width(), 442 - 16);
    region().titleSelector().titleButton(MacSessionSection::folders).click();
    EXPECT_FALSE(hub->isVisible());
}

TEST_F(SessionRegionViewTest, BadgeAndRefreshKeepTheirPlaceOutsideFolder) {
    auto& badge = region().sizeBadge();
    auto& refresh = region().refreshButton();
    const QRect badgeFrame = badge.geometry();
    const QRect refreshFrame = refresh.geometry();
    const QRect titlesFrame = region().titleSelector().geometry();
    EXPECT_EQ(badge.opacity(), 1);
    EXPECT_TRUE(refresh.isEnabled());

    region().titleSelector().titleButton(MacSessionSection::compare).click();
    EXPECT_EQ(badge.opacity(), 0);
    EXPECT_EQ(refresh.opacity(), 0);
    EXPECT_FALSE(refresh.isEnabled()) << "cannot be clicked outside Folder";
    EXPECT_EQ(badge.geometry(), badgeFrame);
    EXPECT_EQ(refresh.geometry(), refreshFrame);
    EXPECT_EQ(region().titleSelector().geometry(), titlesFrame) << "the titles do not move";
}

TEST_F(SessionRegionViewTest, RefreshButtonIsDisabledWithASpinnerWhileRefreshing) {
    holdBridgeCalls();
    auto& model = (region(), *viewModel);
    model.sessions().assignSession(openSession("Beauty"));
    releaseBridgeCalls();
    auto& refresh = region().refreshButton();
    ASSERT_TRUE(refresh.isEnabled());
    refresh.click();
    runLoop.runUntilIdle();
    ASSERT_TRUE(model.folders().state().isRefreshingSessionFolders);
    EXPECT_FALSE(refresh.isEnabled());
    EXPECT_TRUE(refresh.showsSpinner());

    releaseBridgeCalls();
    EXPECT_FALSE(model.folders().state().isRefreshingSessionFolders);
    EXPECT_TRUE(refresh.isEnabled());
    EXPECT_FALSE(refresh.showsSpinner());
}

TEST_F(SessionRegionViewTest, CaptureAndOutputPlacesToggleTheirPopoverAndRefresh) {
    holdBridgeCalls();
    auto& model = (region(), *viewModel);
    model.sessions().assignSession(openSession("Beauty"));
    releaseBridgeCalls();
    for (const auto tile : {Tile::capture, Tile::output}) {
        region().tile(tile).click();
        EXPECT_TRUE(region().isShowingPopover(tile));
        EXPECT_TRUE(region().tilePopover(tile).isPresented());
        EXPECT_TRUE(model.folders().state().isRefreshingSessionFolders);
        releaseBridgeCalls();

        region().tile(tile).click();
        EXPECT_FALSE(region().isShowingPopover(tile));
        EXPECT_TRUE(model.folders().state().isRefreshingSessionFolders)
            << "closing still refreshes";
        releaseBridgeCalls();
    }
    region().tile(Tile::selects).click();
    EXPECT_TRUE(region().isShowingPopover(Tile::selects));
    EXPECT_TRUE(model.folders().state().isRefreshingSessionFolders)
        << "the select filter editor refreshes the counts it shows";
    releaseBridgeCalls();
    region().tilePopover(Tile::selects).hide();
    EXPECT_FALSE(region().isShowingPopover(Tile::selects)) << "a dismissal writes the flag back";
}

TEST_F(SessionRegionViewTest, TilesShowTheSessionFoldersAndOpenTheirEditors) {
    auto& model = (region(), *viewModel);
    SelectFilter filter;
    filter.ratings = {5};
    model.folders().applySelectFilter(filter);
    EXPECT_EQ(region().tile(Tile::capture).content().title, "Capture");
    EXPECT_EQ(region().tile(Tile::output).content().title, "Output");
    const auto& selects = region().tile(Tile::selects).content();
    EXPECT_EQ(selects.title, "");
    EXPECT_EQ(selects.metadataFilter, filter);
    EXPECT_TRUE(selects.isFiltered);

    region().tile(Tile::capture).click();
    EXPECT_EQ(region().folderTreePopover(Tile::capture).visibleEntries().size(), 0u)
        << "no session, no tree";
    region().tile(Tile::selects).click();
    EXPECT_EQ(region().selectFilterPopover().draft(), filter);
}

TEST_F(SessionRegionViewTest, CompareShowsTheBannerSectionWithThePopoverAtItsButtons) {
    auto& model = (region(), *viewModel);
    region().titleSelector().titleButton(MacSessionSection::compare).click();
    auto& section = region().compareSection();
    EXPECT_EQ(&region().sectionPlace(MacSessionSection::compare), &section);
    EXPECT_TRUE(section.isVisible());
    EXPECT_EQ(section.layout().kind, ui::FolderCompareSectionLayout::Kind::banner);
    EXPECT_EQ(section.height(), 48);
    EXPECT_EQ(section.width(), 442 - 16);
    model.folders().setFolderComparePopoverOpen(true);
    EXPECT_TRUE(section.presenter().isShowingPopover());
    model.folders().setFolderComparePopoverOpen(false);
    EXPECT_FALSE(section.presenter().isShowingPopover());
    region().titleSelector().titleButton(MacSessionSection::folders).click();
    EXPECT_FALSE(section.isVisible());
}

TEST_F(SessionRegionViewTest, TilesFillTheRegionInsideItsPadding) {
    EXPECT_DOUBLE_EQ(region().tileWidth(), (442.0 - 22) / 3);
    const auto& first = region().tile(Tile::selects);
    const auto& last = region().tile(Tile::output);
    EXPECT_NEAR(last.geometry().right() + 1, 442 - 8, 1.0);
    EXPECT_NEAR(first.geometry().left(), 8, 1.0);
}

}  // namespace
}  // namespace lumora::testing
