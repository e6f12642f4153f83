/*
 * Checks the preferences window on its own: its sizes, what closing does, how its frame survives,
 * and how its content follows the strip it belongs to. Each controller made here shares the
 * fixture's defaults and one autosave name, which is how a second controller finds the frame that
 * the first one left.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "app/qt/QtPreferencesWindowController.h"
#include "loginitem/LoginItemManager.h"
#include "support/FakeLoginItem.h"
#include "support/MemoryDefaults.h"
#include "ui/gallery/ViewGallery.h"
#include "ui/preferences/AppPreferencesView.h"

namespace lumora::testing {
namespace {

// The preferences window on Qt's offscreen screen, over the strips' view models.
class QtPreferencesWindowTest : public ViewGallery {
protected:
    std::unique_ptr<QtPreferencesWindowController> makeWindow(DockViewModel& viewModel) {
        return std::make_unique<QtPreferencesWindowController>(
            viewModel, loginItems, defaults, PreferencesWindowController::frameAutosaveName);
    }

    platform::FakeLoginItem loginItem;
    // Built from the fake login item, so it has to be declared after it.
    LoginItemManager loginItems{loginItem};
    platform::MemoryDefaults defaults;
};

TEST_F(QtPreferencesWindowTest, WindowClosesToHiddenAndKeepsItsFrame) {
    auto& viewModel = open();
    auto controller = makeWindow(viewModel);
    auto* window = controller->window();
    EXPECT_EQ(window->windowTitle(), "Lumora Preferences");
    EXPECT_EQ(window->minimumSize(), QSize(640, 460));
    EXPECT_EQ(window->size(), QSize(720, 600));
    int closes = 0;
    controller->onClose = [&] { ++closes; };

    controller->showWindow();
    EXPECT_TRUE(window->isVisible());
    // Differs from the initial 720 x 600, so finding it again below can only come from the stored
    // frame. It also stays above the 640 x 460 minimum, which Qt would otherwise enforce.
    window->setGeometry(40, 50, 700, 500);
    controller->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(controller->hasWindow()) << "closing only hides it";
    EXPECT_EQ(closes, 1);

    const auto again = makeWindow(viewModel);
    again->showWindow();
    EXPECT_EQ(again->window()->geometry(), QRect(40, 50, 700, 500));
}

TEST_F(QtPreferencesWindowTest, HostsTheContentAndSwitchingBuildsItForTheOtherStrip) {
    auto& first = open();
    auto& second = open(DockViewModelRole::secondaryWindow);
    auto controller = makeWindow(first);
    // Looked up anew on each call, because switching the strip replaces the view and a kept
    // pointer would go stale.
    const auto content = [&] { return controller->window()->findChild<ui::AppPreferencesView*>(); };
    ASSERT_NE(content(), nullptr);
    EXPECT_EQ(&content()->viewModel(), &first);
    // Moves away from the general section, so that the section check after the switch can tell a
    // new view from a reused one.
    content()->sidebarRow(AppPreferencesSection::devices)->click();

    controller->switchViewModel(second);
    EXPECT_EQ(&controller->viewModel(), &second);
    // Carries out pending deleteLater() calls, so that an old view waiting for deletion is not
    // counted below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(controller->window()->findChildren<ui::AppPreferencesView*>().size(), 1);
    EXPECT_EQ(&content()->viewModel(), &second);
    EXPECT_EQ(content()->section(), AppPreferencesSection::general) << "a new content";
    controller->showWindow();
    save(*controller->window(), "preferences-window");
}

}  // namespace
}  // namespace lumora::testing
