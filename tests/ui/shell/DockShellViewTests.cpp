/*
 * Checks the dock shell as a whole: strip geometry, keyboard order and accessible names, the
 * switch between strip and sidebar, the launch overlay, the camera notice and the context menu.
 * Tests drive it through the settings, as the program does, and resize the window themselves to
 * match the new edge. Strip and sidebar are separate sets of widgets over one view model, so the
 * tests on switching follow a selection, a popover or the focus from one set to the other. Much of
 * that work is queued, so posted events are sent before results are read. Simulated time passes
 * only where a test advances the run loop, and until then the launch overlay stays up.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>
#include <set>

#include "model/NotificationNames.h"
#include "ui/folders/StableComparePopoverPresenter.h"
#include "ui/kit/ReadingOrder.h"
#include "ui/scripter/ScripterSlotButton.h"
#include "ui/session/SessionPanelTitleSelector.h"
#include "ui/session/SessionRegionView.h"
#include "ui/shell/CameraNoticeBanner.h"
#include "ui/shell/DockShellView.h"
#include "ui/shell/LaunchEstablishmentOverlay.h"
#include "ui/shell/StripRegionPlace.h"
#include "ui/side/FolderCompareSection.h"
#include "ui/side/SideAccordionSectionHeader.h"
#include "ui/side/SideSessionRegionView.h"
#include "ui/utility/UtilityPanelRegionView.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

class DockShellViewTest : public WorkspaceFixture {
protected:
    // Leaves the dock edge as the workspace has it, so tests of the sidebar store a side edge
    // afterwards. A request to quit only raises quitRequests, which lets a test trigger the menu
    // entry without ending the process.
    ui::DockShellView& makeShell(int width, int height) {
        auto& viewModel = open();
        shell = std::make_unique<ui::DockShellView>(viewModel, runLoop, notifications,
                                                    [this] { ++quitRequests; });
        shell->resize(width, height);
        shell->show();
        return *shell;
    }

    // Separators have no useful text and are written as "-", so one list can check the entries,
    // their order and their grouping.
    static std::vector<QString> titles(const QMenu& menu) {
        std::vector<QString> result;
        for (auto* action : menu.actions()) {
            result.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return result;
    }

    std::unique_ptr<ui::DockShellView> shell;
    int quitRequests = 0;
};

TEST_F(DockShellViewTest, StripRegionsTakeTheirTierWidthsScaledToTheWindow) {
    auto& view = makeShell(1400, 82);
    // The strip is designed 1460 wide and 82 high here, and the smaller ratio sets the scale. The
    // height fits exactly, so the width decides: 1400 / 1460 is about 0.959.
    EXPECT_NEAR(view.stripGeometry().stripScale, 1400.0 / 1460, 1e-9);
    const double s = view.stripGeometry().stripScale;
    // Set, camera, camera settings, utility and session of tier A.
    const double widths[] = {197, 126, 405, 278, 442};
    for (int index = 0; index < 5; ++index) {
        // The first region, for example, should be 197 * 0.959, about 189 wide. One pixel of
        // tolerance covers rounding to whole pixels.
        EXPECT_NEAR(view.region(index)->width(), widths[index] * s, 1.0) << index;
    }
    EXPECT_FALSE(view.findChild<QScrollArea*>("DockSidebar")->isVisibleTo(&view));

    // Now the height is the tighter limit: 60 / 82 is about 0.732, which makes the strip about
    // 1068 wide. The 332 left over are split evenly, so the strip starts near x 166.
    view.resize(1400, 60);
    EXPECT_NEAR(view.stripGeometry().stripScale, 60.0 / 82, 1e-9);
    EXPECT_NEAR(view.findChild<QWidget*>("DockStrip")->x(), (1400 - 1460 * 60.0 / 82) / 2, 1.0)
        << "centred with banner on both sides";
}

TEST_F(DockShellViewTest, TabRunsThroughTheStripInScreenOrderAndEveryStopIsNamed) {
    auto& view = makeShell(1560, 82);
    view.activateWindow();
    // Gives the index of the strip region that holds a widget, or -1 for one outside them all. The
    // -1 fails the order check below, so a stray tab stop is caught too.
    const auto regionOf = [&view](const QWidget* widget) {
        // The utility panel takes the fourth region's place.
        if (view.utilityRegion()->isAncestorOf(widget)) {
            return 3;
        }
        for (int index = 0; index < 5; ++index) {
            if (view.region(index)->isAncestorOf(widget)) {
                return index;
            }
        }
        return -1;
    };
    std::vector<QWidget*> stops;
    // The walk ends when the focus returns to the first stop. The limit of 200 keeps a focus chain
    // that never returns there from looping for ever.
    for (int tab = 0; tab < 200; ++tab) {
        // The key goes to the widget that has the focus, as a real key press would, and to the
        // view itself while nothing has it yet.
        QWidget* from = view.focusWidget() != nullptr ? view.focusWidget() : &view;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(from, &press);
        QWidget* focused = view.focusWidget();
        ASSERT_NE(focused, nullptr);
        if (!stops.empty() && focused == stops.front()) {
            break;
        }
        stops.push_back(focused);
    }
    // Guards against a chain so short that the checks in the loop below would pass without showing
    // much.
    ASSERT_GE(stops.size(), 8u);
    int region = 0;
    QStringList names;
    for (QWidget* stop : stops) {
        auto* element = QAccessible::queryAccessibleInterface(stop);
        ASSERT_NE(element, nullptr);
        const QString name = element->text(QAccessible::Name);
        names << name;
        EXPECT_FALSE(name.isEmpty())
            << stop->metaObject()->className() << " " << stop->objectName().toStdString();
        const int at = regionOf(stop);
        EXPECT_GE(at, region) << name.toStdString() << " comes back to an earlier region "
                              << stop->metaObject()->className() << " "
                              << stop->objectName().toStdString();
        // Keeps the furthest region reached so far. Stops may stay in a region or move on, 0, 0,
        // 1, 3 for example, but a later 2 would fail.
        region = std::max(region, at);
    }
    EXPECT_EQ(region, 4) << "the last region is reached";
    // Within a region, the camera values read from the leading edge.
    const auto indexOf = [&names](const char* name) {
        return names.indexOf(QString::fromLatin1(name));
    };
    // indexOf() gives -1 for a missing name, and -1 would count as coming before everything. With
    // ISO known to be present, the two comparisons that follow also prove that Shutter and
    // Aperture are there.
    ASSERT_GE(indexOf("ISO"), 0) << names.join(QStringLiteral(", ")).toStdString();
    EXPECT_LT(indexOf("ISO"), indexOf("Shutter"));
    EXPECT_LT(indexOf("Shutter"), indexOf("Aperture"));
    EXPECT_LT(indexOf("CAPTURE MODE"), indexOf("ADJUST"));
    EXPECT_LT(indexOf("FOLDER"), indexOf("COMPARE"));

    // Shift-Tab goes back the same way.
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(view.focusWidget(), &back);
    EXPECT_EQ(view.focusWidget(), stops.back());
}

TEST_F(DockShellViewTest, RegionsAreBuiltWithTheTiersValues) {
    auto& view = makeShell(1560, 82);
    // A 1560 wide window falls in a tier with compact forms and an 1800 wide one does not, so the
    // resize below crosses from one to the other and the regions must take on the new values.
    EXPECT_TRUE(view.region(3)->property("compact").toBool());
    EXPECT_TRUE(view.region(4)->property("usesCompactFormatTypography").toBool());
    view.resize(1800, 82);
    EXPECT_FALSE(view.region(3)->property("compact").toBool());
    EXPECT_DOUBLE_EQ(view.region(2)->property("fieldWidth").toDouble(),
                     view.stripGeometry().widths.fieldWidth);
}

TEST_F(DockShellViewTest, TheScripterGridFitsTheUtilityRegionAtEveryWidthAndScale) {
    auto& view = makeShell(1366, 82);
    view.viewModel().settings().modifySettings(
        [](OrvoSettings& settings) { settings.selectedUtilityPanel = UtilityPanel::scripter; });
    // The first three sizes vary the width at full height. The last is scaled by its height, 60 /
    // 82 or about 0.73, and tests the grid where it has the least room.
    for (const QSize size : {QSize(1366, 82), QSize(1920, 82), QSize(2560, 82), QSize(1400, 60)}) {
        SCOPED_TRACE(size.width());
        view.resize(size);
        QApplication::processEvents();
        auto* region = view.utilityRegion();
        const auto buttons = region->findChildren<ui::ScripterSlotButton*>();
        ASSERT_EQ(buttons.size(), 6);
        for (auto* button : buttons) {
            // Both rows whole, their bottom borders and corners inside the region.
            const QRect cell(button->mapTo(region, QPoint(0, 0)), button->size());
            EXPECT_TRUE(region->rect().contains(cell))
                << cell.y() << "+" << cell.height() << " in " << region->height();
            // A cell must stay tall enough to use: at least 19 pixels in a full-height strip, and
            // 10 in the lower one, where everything shrinks.
            EXPECT_GE(button->height(), size.height() == 82 ? 19 : 10);
        }
    }
}

TEST_F(DockShellViewTest, UtilityRegionTakesItsPlaceAndForm) {
    auto& view = makeShell(1560, 82);
    auto* region = view.utilityRegion();
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(region->isVisibleTo(&view));
    // The fourth place is hidden yet still laid out, and the utility panel copies its geometry.
    // The place therefore has to stay in the layout even though it is never seen here.
    EXPECT_FALSE(view.region(3)->isVisibleTo(&view));
    EXPECT_EQ(region->geometry(), view.region(3)->geometry());
    EXPECT_TRUE(region->isCompact());
    view.resize(1800, 82);
    EXPECT_FALSE(region->isCompact());
    EXPECT_EQ(region->geometry(), view.region(3)->geometry());
}

// The window is narrower and lower than in the other sidebar tests, and the places must still come
// out at one common width.
TEST_F(DockShellViewTest, SidebarStacksTheRegionsInAScrollingColumn) {
    auto& view = makeShell(50, 979);
    view.viewModel().settings().modifySettings(
        [](OrvoSettings& settings) { settings.dockEdge = DockEdge::left; });
    auto* sidebar = view.findChild<QScrollArea*>("DockSidebar");
    ASSERT_NE(sidebar, nullptr);
    EXPECT_TRUE(sidebar->isVisibleTo(&view));
    EXPECT_FALSE(view.findChild<QWidget*>("DockStrip")->isVisibleTo(&view));
    // The column scrolls beside its own indicator at every height: no native scroll bar takes
    // its width.
    EXPECT_EQ(sidebar->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const auto places = sidebar->widget()->findChildren<ui::StripRegionPlace*>();
    ASSERT_EQ(places.size(), 5);
    for (auto* place : places) {
        // Even in a window asked to be 50 wide, the places are laid out 54 wide.
        EXPECT_EQ(place->width(), 54);
    }
    view.resize(82, 980);
    EXPECT_EQ(sidebar->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(DockShellViewTest, ASessionPanelOpenedInTheSidebarIsTheStripsAfterASwitchBack) {
    auto& view = makeShell(82, 979);
    auto& settings = view.viewModel().settings();
    settings.modifySettings([](OrvoSettings& stored) { stored.dockEdge = DockEdge::left; });
    QApplication::sendPostedEvents();
    auto* session = view.findChild<ui::SideSessionRegionView*>();
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(session->isVisibleTo(&view));
    EXPECT_DOUBLE_EQ(session->regionWidth(), 76);
    // Clicks Folders and reads the height straight away. This is the base that the height with
    // References open must exceed.
    const int collapsed = [&] {
        session->header(MacSessionSection::folders).click();
        return session->height();
    }();
    session->header(MacSessionSection::references).click();
    // The taller height reaches the surrounding place through posted events, so both heights are
    // read after they have been sent.
    QApplication::sendPostedEvents();
    EXPECT_GT(session->height(), collapsed);
    EXPECT_EQ(session->parentWidget()->height(), session->height()) << "its place follows";

    // Only the compare section on screen presents the report.
    session->header(MacSessionSection::compare).click();
    auto* strip = view.findChild<ui::SessionRegionView*>();
    ASSERT_NE(strip, nullptr);
    // The open flag lives in the shared model and both compare sections see it. Two popovers would
    // appear if the hidden strip's presenter acted on it as well.
    view.viewModel().folders().setFolderComparePopoverOpen(true);
    EXPECT_TRUE(session->compareSection()->presenter().isShowingPopover());
    EXPECT_FALSE(strip->compareSection().presenter().isShowingPopover());
    // Closed again before the switch, so that no popover is carried over into the strip.
    view.viewModel().folders().setFolderComparePopoverOpen(false);

    settings.modifySettings([](OrvoSettings& stored) { stored.dockEdge = DockEdge::top; });
    view.resize(1800, 82);
    // Hiding and showing the strip makes it go through its show handling once more before the
    // selection is read.
    strip->hide();
    strip->show();
    // Compare was the last section clicked in the sidebar, yet the strip is expected on
    // References, the one opened before it.
    EXPECT_EQ(strip->selectedSection(), MacSessionSection::references);
}

TEST_F(DockShellViewTest, EveryControlLiesInANamedRegionAReaderHearsOnEnteringIt) {
    // The region's name a reader finds above a control, in the strip and in the sidebar.
    const auto regionAround = [](QWidget* control) {
        for (QAccessibleInterface* above = QAccessible::queryAccessibleInterface(control)->parent();
             above != nullptr; above = above->parent()) {
            if (above->role() == QAccessible::Grouping &&
                !above->text(QAccessible::Name).isEmpty()) {
                return above->text(QAccessible::Name);
            }
        }
        return QString();
    };
    auto& view = makeShell(1920, 82);
    for (const DockEdge edge : {DockEdge::top, DockEdge::left}) {
        SCOPED_TRACE(toRawValue(edge));
        view.viewModel().settings().modifySettings(
            [edge](OrvoSettings& settings) { settings.dockEdge = edge; });
        // The shell does not resize itself on a change of edge, so the window is given the shape
        // that belongs to the layout.
        view.resize(isVertical(edge) ? QSize(82, 1200) : QSize(1920, 82));
        QApplication::sendPostedEvents();
        // Collects the names met on the way. Without it the loop would also pass if it found no
        // controls at all.
        std::set<QString> regions;
        for (QWidget* control : ui::inReadingOrder(view, ui::takesTabFocus)) {
            const QString region = regionAround(control);
            EXPECT_FALSE(region.isEmpty()) << control->metaObject()->className() << " "
                                           << control->accessibleName().toStdString();
            regions.insert(region);
        }
        // With no camera the camera region has no control to stop at.
        EXPECT_TRUE(regions.contains(QStringLiteral("Utility")));
        EXPECT_TRUE(regions.contains(QStringLiteral("Session")));
    }
}

TEST_F(DockShellViewTest, ARedockKeepsTheFocusOnTheControlOfTheSameName) {
    auto& view = makeShell(82, 979);
    auto& settings = view.viewModel().settings();
    settings.modifySettings([](OrvoSettings& stored) { stored.dockEdge = DockEdge::left; });
    QApplication::sendPostedEvents();
    view.activateWindow();
    // The two layouts use different widgets for the same setting, so the accessible name is what
    // identifies a control across a switch. A null widget gives an empty name.
    const auto nameOf = [](QWidget* widget) {
        auto* element = widget != nullptr ? QAccessible::queryAccessibleInterface(widget) : nullptr;
        return element != nullptr ? element->text(QAccessible::Name) : QString();
    };
    QWidget* aperture = nullptr;
    // Searches for the sidebar's own Aperture control, as the walk takes in the controls of the
    // layout on show.
    for (QWidget* stop : ui::inReadingOrder(view, ui::takesTabFocus)) {
        if (nameOf(stop) == QStringLiteral("Aperture")) {
            aperture = stop;
        }
    }
    ASSERT_NE(aperture, nullptr);
    aperture->setFocus(Qt::TabFocusReason);

    // Starting from the sidebar, this goes to the strip and back, so the focus has to be handed
    // over in both directions.
    for (const DockEdge edge : {DockEdge::top, DockEdge::left}) {
        settings.modifySettings([edge](OrvoSettings& stored) { stored.dockEdge = edge; });
        view.resize(edge == DockEdge::top ? QSize(1800, 82) : QSize(82, 979));
        QApplication::sendPostedEvents();
        QWidget* focused = view.focusWidget();
        ASSERT_NE(focused, nullptr);
        // Focus left on a control of the layout just hidden could still have the right name, so
        // being visible is checked as well.
        EXPECT_TRUE(focused->isVisible());
        EXPECT_EQ(nameOf(focused), QStringLiteral("Aperture"))
            << (edge == DockEdge::top ? "docked to the top" : "back in the sidebar");
    }
}

TEST_F(DockShellViewTest, ARedockFromAControlTheOtherLayoutHasNotStaysInItsRegion) {
    auto& view = makeShell(82, 979);
    auto& settings = view.viewModel().settings();
    // Changes the edge, resizes to match and lets the follow-up work finish. Sending events can
    // put work on the run loop and the other way round, hence several rounds of both.
    const auto dock = [&](DockEdge edge) {
        settings.modifySettings([edge](OrvoSettings& stored) { stored.dockEdge = edge; });
        view.resize(isVertical(edge) ? QSize(82, 979) : QSize(1800, 82));
        // The regions made anew show on a later pass, where the focus follows them.
        for (int pass = 0; pass < 4; ++pass) {
            QApplication::sendPostedEvents();
            runLoop.runUntilIdle();
        }
    };
    const auto nameOf = [](QWidget* widget) {
        // Names are compared in lower case, so a control written "COMPARE" in one layout and
        // "Compare" in the other counts as the same.
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).toLower();
    };
    dock(DockEdge::left);
    // Gathered while the sidebar is on show, because its controls cannot be walked once the strip
    // has taken over.
    std::set<QString> sidebarNames;
    for (QWidget* stop : ui::inReadingOrder(view, ui::takesTabFocus)) {
        sidebarNames.insert(nameOf(stop));
    }
    dock(DockEdge::top);
    view.activateWindow();
    // A strip control of a drawn region whose name the sidebar has not.
    QWidget* only = nullptr;
    int region = -1;
    for (QWidget* stop : ui::inReadingOrder(view, ui::takesTabFocus)) {
        // Index 3 is left out because the utility panel is drawn over that place and its controls
        // are not the place's children.
        for (const int index : {0, 1, 2, 4}) {
            // The test for null keeps the first match in reading order; later ones leave both the
            // control and its region index alone.
            if (only == nullptr && view.region(index)->isAncestorOf(stop) &&
                !sidebarNames.contains(nameOf(stop))) {
                only = stop;
                region = index;
            }
        }
    }
    // If each strip control had a namesake in the sidebar there would be nothing to test, and
    // region would still be -1, so the test stops before using it.
    ASSERT_NE(only, nullptr);
    only->setFocus(Qt::TabFocusReason);
    // The strip's place and the sidebar's place for a region share an object name, which links the
    // two after the switch.
    const QString placeName = view.region(region)->objectName();

    dock(DockEdge::left);
    QWidget* focused = view.focusWidget();
    ASSERT_NE(focused, nullptr) << "the keyboard is not left nowhere";
    EXPECT_TRUE(focused->isVisible());
    auto* sidebar = view.findChild<QScrollArea*>("DockSidebar");
    // Searched inside the sidebar's column only; a search from the view could return the strip's
    // place of the same name.
    auto* place = sidebar->widget()->findChild<ui::StripRegionPlace*>(placeName);
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(place->isAncestorOf(focused))
        << nameOf(only).toStdString() << " went to " << nameOf(focused).toStdString();
}

TEST_F(DockShellViewTest, TheStripsCompareSectionSurvivesADockToTheSideAndBack) {
    auto& view = makeShell(1800, 82);
    auto* strip = view.findChild<ui::SessionRegionView*>();
    ASSERT_NE(strip, nullptr);
    // Going by way of References makes Compare a choice made in this test, whatever section the
    // strip opened with.
    strip->titleSelector().titleButton(MacSessionSection::references).click();
    strip->titleSelector().titleButton(MacSessionSection::compare).click();

    auto& settings = view.viewModel().settings();
    settings.modifySettings([](OrvoSettings& stored) { stored.dockEdge = DockEdge::left; });
    view.resize(82, 979);
    QApplication::sendPostedEvents();
    EXPECT_FALSE(strip->isVisibleTo(&view));
    settings.modifySettings([](OrvoSettings& stored) { stored.dockEdge = DockEdge::top; });
    view.resize(1800, 82);
    QApplication::sendPostedEvents();

    ASSERT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->selectedSection(), MacSessionSection::compare);
    // isVisible() is true only when all parents are visible too, so this proves the section is on
    // screen and not merely selected.
    EXPECT_TRUE(strip->compareSection().isVisible());
}

TEST_F(DockShellViewTest, OverlayCoversTheStripUntilTheLaunchEnds) {
    auto& view = makeShell(1920, 82);
    view.show();
    // No simulated time has passed since the view was shown, so the overlay still has its first
    // message and percentage.
    EXPECT_TRUE(view.isOverlayShown());
    EXPECT_EQ(view.overlay()->messageText(), QStringLiteral("Preparing workspace"));
    EXPECT_EQ(view.overlay()->percentText(), QStringLiteral("6%"));

    // The launch starts once the view is first shown.
    EXPECT_TRUE(runLoop.advanceUntil(
        [&] { return !view.viewModel().launch().state().isEstablishingAfterLaunch; }, 10));
    EXPECT_FALSE(view.isOverlayShown());
    // The overlay is hidden by now but keeps its last text, which shows that the progress ran to
    // the end.
    EXPECT_EQ(view.overlay()->percentText(), QStringLiteral("100%"));
}

TEST_F(DockShellViewTest, OverlayShowsPercentAndStep) {
    // Built without a shell, so message and progress are set by hand and no launch interferes.
    ui::LaunchEstablishmentOverlay overlay;
    overlay.resize(1200, 82);
    overlay.setMessage(QStringLiteral("Connecting to Capture One"));
    overlay.setProgress(0.34);
    EXPECT_EQ(overlay.percentText(), QStringLiteral("34%"));
    EXPECT_EQ(overlay.accessibleName(), QStringLiteral("Lumora is establishing its connection"));
    EXPECT_EQ(overlay.accessibleDescription(),
              QStringLiteral("34 percent. Connecting to Capture One"));
    // Progress is a fraction, 0.34 giving 34%. Values outside 0 to 1 are held at the ends, so 1.3
    // reads 100% and -1 reads 0%.
    overlay.setProgress(1.3);
    EXPECT_EQ(overlay.percentText(), QStringLiteral("100%"));
    overlay.setProgress(-1);
    EXPECT_EQ(overlay.percentText(), QStringLiteral("0%"));
}

TEST_F(DockShellViewTest, RecallWarningShowsAfterTheLaunchUntilDismissed) {
    auto& view = makeShell(1920, 82);
    auto& model = view.viewModel();
    // The selected Set has saved camera values but no session to recall them into.
    ASSERT_TRUE(model.lock().storeSavedPreset(
        CameraSettings{.iso = "200", .shutter = "1/125", .aperture = "5.6"},
        std::string(offlineCameraKey), model.sets().selectedSetSlot(), false));
    // Asked for while the launch is still running, so that the warning and the overlay exist at
    // the same time and the order in which they show can be checked.
    model.recall().requestSetRecall(model.sets().selectedSetSlot());
    runLoop.runUntilIdle();
    ASSERT_TRUE(model.recall().state().setRecallWarning);

    auto* banner = view.findChild<ui::CameraNoticeBanner*>();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->isVisibleTo(&view)) << "the launch overlay holds the notice back";
    // Returns false if the launch has not ended within 10 simulated seconds, which fails the test
    // here and not at the banner.
    ASSERT_TRUE(runLoop.advanceUntil(
        [&] { return !model.launch().state().isEstablishingAfterLaunch; }, 10));
    EXPECT_TRUE(banner->isVisibleTo(&view));
    EXPECT_EQ(banner->text(),
              QStringLiteral("Open the assigned Capture One session to recall this set."));

    // The button clears the warning in the model and the banner follows from that, so both are
    // checked.
    banner->dismissButton()->click();
    EXPECT_FALSE(model.recall().state().setRecallWarning);
    EXPECT_FALSE(banner->isVisibleTo(&view));
}

TEST_F(DockShellViewTest, ContextMenuOffersPositionBehaviourCloseAndQuit) {
    auto& view = makeShell(1920, 82);
    view.viewModel().settings().modifySettings([](OrvoSettings& settings) {
        settings.dockEdge = DockEdge::left;
        settings.windowStackingMode = WindowStackingMode::reserveArea;
    });
    // Made without a parent, so no Qt object owns the menu and the test has to delete it.
    std::unique_ptr<QMenu> menu(view.makeContextMenu(nullptr));
    EXPECT_EQ(titles(*menu),
              (std::vector<QString>{"Dock Position", "-", "System Tray", "Normal Window",
                                    "Reserve Area", "-", "Close Window", "Quit Lumora"}));
    auto* positions = menu->actions().front()->menu();
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(titles(*positions),
              (std::vector<QString>{"Top", "Bottom", "Left side", "Right side"}));

    // The observer's callback writes to this by reference, so it is declared first and outlives
    // the observer.
    int closeRequests = 0;
    auto observer =
        notifications.addObserver(std::string(::lumora::notifications::closeMainWindowRequested),
                                  [&](const platform::Notification&) { ++closeRequests; });
    // Separators count as actions: with them at 1 and 5, Close Window is at 6 and Quit Lumora at
    // 7.
    menu->actions().at(6)->trigger();
    // Closing and quitting run once the menu is done with the choice.
    EXPECT_EQ(closeRequests, 0);
    // Delivers only the queued calls, for all receivers, so the count can rise through nothing but
    // the postponed menu action.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(closeRequests, 1);
    menu->actions().at(7)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(quitRequests, 1);
}

TEST_F(DockShellViewTest, CameraNoticeDismissButton) {
    int dismissals = 0;
    // The banner does not decide what dismissing means; it calls the function it was given, once
    // for each click.
    ui::CameraNoticeBanner banner([&] { ++dismissals; });
    banner.setText(QStringLiteral("Camera settings not applied. Connect the assigned camera."));
    EXPECT_EQ(banner.dismissButton()->accessibleName(), QStringLiteral("Dismiss camera notice"));
    banner.dismissButton()->click();
    EXPECT_EQ(dismissals, 1);
}

}  // namespace
}  // namespace lumora::testing
