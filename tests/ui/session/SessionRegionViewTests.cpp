/*
 * Drives a real session region view through clicks, key events and view model calls, then checks
 * what it shows, stores and draws. The fixture's region() opens the view model and builds the view
 * on first use; state then passes both ways between the two, with bridge calls held and released
 * to catch a refresh halfway. The layout tests resize and scale the view from stripGeometry() and
 * compare frames, or render a widget to an image and measure the drawn pixels. The last test
 * measures a title selector that stands alone, without the fixture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "support/qt/ReaderNotices.h"
#include "ui/StripLayout.h"
#include "ui/folders/FolderTile.h"
#include "ui/folders/FolderTreePopover.h"
#include "ui/folders/SelectFilterPopover.h"
#include "ui/folders/StableComparePopoverPresenter.h"
#include "ui/kit/Popover.h"
#include "ui/kit/RenderedImage.h"
#include "ui/references/ReferenceHubStrip.h"
#include "ui/references/ReferenceHubTile.h"
#include "ui/session/SessionPanelTitleSelector.h"
#include "ui/session/SessionRefreshButton.h"
#include "ui/session/SessionRegionView.h"
#include "ui/session/SessionTotalSizeBadge.h"
#include "ui/side/FolderCompareSection.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

using Tile = ui::SessionRegionView::Tile;

// Builds its region on demand, so that a test can hold the bridge calls before the view model
// opens.
class SessionRegionViewTest : public WorkspaceFixture {
protected:
    // The first call opens the view model and shows the view; later calls return the same view.
    // Many sums in the tests rest on its size of 442 by 66.
    ui::SessionRegionView& region() {
        if (!view) {
            viewModel = &open();
            view = std::make_unique<ui::SessionRegionView>(*viewModel);
            view->resize(442, 66);
            view->show();
        }
        return *view;
    }

    // Uses the view directly, so region() must have run before.
    void reappear() {
        view->hide();
        view->show();
    }

    DockViewModel* viewModel = nullptr;
    std::unique_ptr<ui::SessionRegionView> view;
};

TEST_F(SessionRegionViewTest, ComesBackInCompareWhichANewRegionNeverStartsIn) {
    auto& titles = region().titleSelector();
    titles.titleButton(MacSessionSection::references).click();
    EXPECT_EQ(storedSettings().selectedSessionPanel, SessionPanel::references);
    titles.titleButton(MacSessionSection::compare).click();
    EXPECT_EQ(region().selectedSection(), MacSessionSection::compare);
    EXPECT_EQ(storedSettings().selectedSessionPanel, SessionPanel::references)
        << "Compare is not stored";
    EXPECT_TRUE(region().sectionPlace(MacSessionSection::compare).isVisible());
    reappear();
    EXPECT_EQ(region().selectedSection(), MacSessionSection::compare);
    EXPECT_TRUE(region().sectionPlace(MacSessionSection::compare).isVisible());

    // Another region (a new strip) starts in the stored section.
    ui::SessionRegionView another(*viewModel);
    another.show();
    EXPECT_EQ(another.selectedSection(), MacSessionSection::references);

    // A panel stored elsewhere while the region was away is the latest choice.
    view->hide();
    // Stored while the view is hidden, so the section has to change as it is shown again: from
    // Compare to Folders, not to References, which was stored earlier.
    viewModel->preferences().selectSessionPanel(SessionPanel::folders);
    view->show();
    EXPECT_EQ(region().selectedSection(), MacSessionSection::folders);
}

TEST_F(SessionRegionViewTest, ReferencesShowTheHubStripDownToTheRegionsBottomEdge) {
    region().titleSelector().titleButton(MacSessionSection::references).click();
    auto* hub =
        qobject_cast<ui::ReferenceHubStrip*>(&region().sectionPlace(MacSessionSection::references));
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->isVisible());
    EXPECT_EQ(hub->height(), sessionPanelHeight(66)) << "less than its own 48";
    // QRect's bottom() is the last row inside the frame, one less than the edge, so a hub that
    // reaches the region's end has bottom 65, and 65 + 1 gives 66.
    EXPECT_EQ(hub->geometry().bottom() + 1, 66);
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
    // Held before the region is built, so that the calls made while opening queue up; the release
    // after the assignment works them off and the button starts out enabled.
    holdBridgeCalls();
    // The comma runs region() first, which sets viewModel; without that the pointer would still be
    // null here.
    auto& model = (region(), *viewModel);
    model.sessions().assignSession(openSession("Beauty"));
    releaseBridgeCalls();
    auto& refresh = region().refreshButton();
    ASSERT_TRUE(refresh.isEnabled());
    refresh.click();
    // Lets the work the click queued start; the refresh then stays unfinished until
    // releaseBridgeCalls(), which leaves time to look at the spinner.
    runLoop.runUntilIdle();
    ASSERT_TRUE(model.folders().state().isRefreshingSessionFolders);
    EXPECT_FALSE(refresh.isEnabled());
    EXPECT_TRUE(refresh.showsSpinner());

    releaseBridgeCalls();
    EXPECT_FALSE(model.folders().state().isRefreshingSessionFolders);
    EXPECT_TRUE(refresh.isEnabled());
    EXPECT_FALSE(refresh.showsSpinner());

    // Pressed from the keyboard, a reader hears that it refreshes and that it is done; the
    // click above said nothing.
    QWidget& window = *refresh.window();
    const auto said = [&window] { return readerNoticesSaid(window); };
    EXPECT_TRUE(said().isEmpty());
    window.show();
    // A widget has focus in Qt's terms once its window is active, so the window is activated and
    // the events are processed before setFocus().
    window.activateWindow();
    QApplication::processEvents();
    refresh.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(refresh.hasFocus());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // A Qt button clicks on the release of Space, not on its press, so both events are sent.
    QApplication::sendEvent(&refresh, &press);
    QApplication::sendEvent(&refresh, &release);
    runLoop.runUntilIdle();
    ASSERT_TRUE(model.folders().state().isRefreshingSessionFolders);
    EXPECT_EQ(said(), QStringList{QStringLiteral("Refreshing session folders")});
    releaseBridgeCalls();
    EXPECT_EQ(said(), (QStringList{QStringLiteral("Refreshing session folders"),
                                   QStringLiteral("Session folders refreshed")}));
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
        // Ends the refresh of the opening click; without this the flag checked after the second
        // click could still be left from the first.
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
    // Hides the popover itself instead of clicking the tile, so the flag has to follow the popover
    // here.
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
    EXPECT_EQ(section.height(), sessionPanelHeight(66)) << "less than its own 48";
    EXPECT_EQ(section.geometry().bottom() + 1, 66);
    EXPECT_EQ(section.width(), 442 - 16);
    // Opened and closed through the model, not through a button, to check that the presenter
    // follows the model's flag in both directions.
    model.folders().setFolderComparePopoverOpen(true);
    EXPECT_TRUE(section.presenter().isShowingPopover());
    model.folders().setFolderComparePopoverOpen(false);
    EXPECT_FALSE(section.presenter().isShowingPopover());
    region().titleSelector().titleButton(MacSessionSection::folders).click();
    EXPECT_FALSE(section.isVisible());
}

TEST_F(SessionRegionViewTest, TilesFillTheRegionInsideItsPadding) {
    // (442 - 22) / 3 is 140. Three tiles take 420, the padding of 8 at both ends takes 16, and the
    // remaining 6 goes to the two gaps.
    EXPECT_DOUBLE_EQ(region().tileWidth(), (442.0 - 22) / 3);
    const auto& first = region().tile(Tile::selects);
    const auto& last = region().tile(Tile::output);
    EXPECT_NEAR(last.geometry().right() + 1, 442 - 8, 1.0);
    EXPECT_NEAR(first.geometry().left(), 8, 1.0);
}

// The strip is 82 points high and sets its regions 8 points inside its top and bottom edges.
constexpr double stripRegionHeight = 82 - 2 * 8;

// Renders one compare button at two screen sizes and searches the area of its chevron for pixels
// brighter than the surface, then measures that ink.
TEST_F(SessionRegionViewTest, TheCompareButtonsDrawTheirWholeChevronsOnASmallScreen) {
    auto& view = region();
    view.titleSelector().titleButton(MacSessionSection::compare).click();
    auto* target = view.compareSection().findChild<QWidget*>("CompareFolderTarget1");
    ASSERT_NE(target, nullptr);
    // A screen 1366 wide, and one 2560 wide at scale 2: both draw the strip smaller than its
    // points, the second on twice the pixels.
    for (const auto& [screenWidth, pixelRatio] : {std::pair{1366, 1}, std::pair{2560, 2}}) {
        SCOPED_TRACE(screenWidth);
        // The strip is laid out for the logical width, so the screens count as 1366 / 1 = 1366 and
        // 2560 / 2 = 1280.
        const auto strip = stripGeometry(screenWidth / pixelRatio, 82, 82, 1);
        const double s = strip.stripScale;
        view.resize(static_cast<int>(std::lround(strip.widths.sessionWidth * s)),
                    static_cast<int>(std::lround(stripRegionHeight * s)));
        view.setScales(s, strip.typographyScale);
        QApplication::processEvents();
        // The image holds device pixels, so the widget's size is multiplied by the ratio; setting
        // the ratio before render() makes the widget paint in its logical size over the finer
        // grid.
        QImage image(target->size() * pixelRatio, QImage::Format_ARGB32);
        image.setDevicePixelRatio(pixelRatio);
        image.fill(Qt::black);
        target->render(&image);
        // The chevron ends 10 points inside the surface's right end, on the surface's middle:
        // a "v" about 7 points wide whose arms stand out of the surface's grey as clearly as its
        // white at 0.32 allows (a faint one-pixel tick does not).
        const int px = pixelRatio;
        // The search runs from 23 to 10 scaled points before the right end, converted to device
        // pixels. With a scale of 1, a ratio of 2 and a width of 100 it covers columns 154 to 180.
        const int right = static_cast<int>((target->width() - 10 * s) * px);
        const int left = static_cast<int>((target->width() - 23 * s) * px);
        const int middle = image.height() / 2;
        // The grey is sampled 4 points left of the search area, on the middle row, and serves as
        // the zero level for the ink.
        const int surface = qGray(image.pixel(left - 4 * px, middle));
        // The bounds start inverted, so the first ink pixel sets them. If none is found, inkRight
        // - inkLeft + 1 is -1 - width + 1, a negative number, and the size checks fail.
        int inkLeft = image.width();
        int inkRight = -1;
        int inkTop = image.height();
        int inkBottom = -1;
        int strongest = 0;
        for (int y = middle - static_cast<int>(7 * s * px); y <= middle + 7 * s * px; ++y) {
            for (int x = left; x <= right; ++x) {
                const int ink = qGray(image.pixel(x, y)) - surface;
                strongest = std::max(strongest, ink);
                // Pixels less than 20 levels above the surface do not count towards the size, so a
                // faint blurred fringe cannot make the chevron look larger.
                if (ink >= 20) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                }
            }
        }
        // White at 0.32 over the control grey stands 65 grey levels above it.
        EXPECT_GE(strongest, 45) << "the chevron is drawn at its colour, not blurred away";
        EXPECT_GE(inkRight - inkLeft + 1, 5 * px) << "both arms, side by side";
        EXPECT_GE(inkBottom - inkTop + 1, 3 * px) << "more than one short stroke";
    }
}

// Walks through nine screen widths and, at each one, through the sections; a panel must lie inside
// the region and need no more height than it got.
TEST_F(SessionRegionViewTest, EveryPanelFitsTheRegionsHeightAtEveryWidthTierAndScale) {
    auto& view = region();
    FolderCount formats;
    formats.extensionCounts = {{"CR3", 1200}, {"JPG", 300}, {"TIF", 40}, {"PSD", 12}, {"DNG", 3}};
    FolderCount rated;
    rated.ratingCounts = {{5, 3}, {4, 8}, {3, 20}};
    rated.colorTagCounts = {{1, 4}, {2, 6}, {4, 9}};
    SelectFilter filter;
    filter.ratings = {3, 4, 5};
    filter.colorTags = {1, 2, 4};
    // A strip on a small screen is drawn smaller; one on a wide screen has larger text.
    for (const double screenWidth :
         {900.0, 1280.0, 1440.0, 1512.0, 1680.0, 1780.0, 1920.0, 2560.0, 3440.0}) {
        const auto strip = stripGeometry(screenWidth, 82, 82, 1);
        const double s = strip.stripScale;
        const double logicalWidth = strip.logicalWidth;
        SCOPED_TRACE("a screen " + std::to_string(screenWidth) + " wide, scale " +
                     std::to_string(s));
        view.resize(static_cast<int>(std::lround(strip.widths.sessionWidth * s)),
                    static_cast<int>(std::lround(stripRegionHeight * s)));
        view.setScales(s, strip.typographyScale);
        view.setUsesCompactFormatTypography(usesCompactFormatTypography(logicalWidth));
        const QRect regionFrame(QPoint(), view.size());
        const auto fits = [&](const QWidget& panel, const std::string& name) {
            EXPECT_TRUE(regionFrame.contains(panel.geometry()))
                << name << " at " << panel.geometry().y() << " + " << panel.height()
                << " in a region " << view.height() << " high";
            // A plain QWidget without a layout reports -1 here, which would pass the height check
            // by itself; the check for more than 0 rules that out.
            const int required = panel.minimumSizeHint().height();
            EXPECT_GT(required, 0) << name << " states what it needs";
            EXPECT_LE(required, panel.height()) << name;
        };
        for (const auto section : macSessionSections) {
            view.titleSelector().titleButton(section).click();
            const std::string title(sessionSectionTitle(section));
            if (section == MacSessionSection::folders) {
                for (const auto tile : {Tile::selects, Tile::capture, Tile::output}) {
                    fits(view.tile(tile), title + " tile");
                }
                // The most a tile lists: five formats, or three ratings beside three tags.
                auto content = view.tile(Tile::capture).content();
                content.count = formats;
                content.formatSizingRowCount = 5;
                view.tile(Tile::capture).setContent(content);
                fits(view.tile(Tile::capture), "a tile of five formats");
                content = view.tile(Tile::selects).content();
                content.metadataCount = rated;
                content.metadataFilter = filter;
                view.tile(Tile::selects).setContent(content);
                fits(view.tile(Tile::selects), "a tile of six metadata rows");
            } else if (section == MacSessionSection::compare) {
                fits(view.compareSection(), title);
            } else {
                auto& hub = view.sectionPlace(section);
                fits(hub, title);
                for (auto* tile : hub.findChildren<ui::ReferenceHubTile*>()) {
                    fits(*tile, title + " " + tile->content().title.toStdString());
                }
            }
        }
    }
}

// The first and last columns in [from, to) that hold ink.
std::pair<int, int> inkColumns(const QImage& image, int from, int to) {
    // Both stay -1 when the range holds no ink, which is how the caller recognises a side without
    // a divider.
    int first = -1;
    int last = -1;
    for (int x = from; x < to; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // Alpha runs to 255; values up to 8 count as empty, so a nearly transparent edge does
            // not widen the ink.
            if (qAlpha(image.pixel(x, y)) > 8) {
                // Columns run from left to right, so first is set once while last moves on with
                // each inked column; one such pixel settles a column.
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

TEST(SessionPanelTitleSelectorTest, EachTitleSitsMidwayBetweenItsDividers) {
    for (const double scale : {0.85, 1.0, 2.0}) {
        for (const auto section : macSessionSections) {
            ui::SessionPanelTitleSelector titles([](MacSessionSection) {});
            titles.setScales(scale, 1);
            titles.resize(titles.sizeHint());
            titles.setSelectedSection(section);
            const QImage image = ui::renderedImage(titles);
            auto& title = titles.titleButton(section);
            const auto ink = inkColumns(image, title.x(), title.x() + title.width());
            // The dividers' ink, left and right of the title, where it has them.
            const auto before = inkColumns(image, 0, title.x());
            const auto after = inkColumns(image, title.x() + title.width(), image.width());
            // A side without ink gives -1; such a title has no pair of gaps to compare.
            if (before.second >= 0 && after.first >= 0) {
                // With a divider at column 40, a title inked from 52 to 90 and the next divider at
                // 103, the gaps are 12 and 13, which passes.
                const int leftGap = ink.first - before.second;
                const int rightGap = after.first - ink.second;
                // One column of difference is allowed because an odd remainder cannot be split
                // evenly in whole pixels.
                EXPECT_LE(std::abs(leftGap - rightGap), 1)
                    << sessionSectionTitle(section) << " at " << scale;
            }
        }
    }
}

}  // namespace
}  // namespace lumora::testing
