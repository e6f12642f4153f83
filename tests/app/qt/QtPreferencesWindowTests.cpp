#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>

#include "app/LoginItemManager.h"
#include "app/qt/QtPreferencesWindowController.h"
#include "support/FakeLoginItem.h"
#include "support/MemoryDefaults.h"
#include "ui/gallery/ViewGallery.h"

namespace lumora::testing {
namespace {

// The preferences window on Qt's offscreen screen, over the strips' view models.
class QtPreferencesWindowTest : public ViewGallery {
protected:
    std::unique_ptr<QtPreferencesWindowController> makeWindow(DockViewModel& viewModel) {
        return std::make_unique<QtPreferencesWindowController>(
            viewModel, loginItems, defaults, PreferencesWindowController::frameAutosaveName);
    }

    template <typename Widget>
    Widget* find(QtPreferencesWindowController& controller, const QString& text) {
        for (auto* widget : controller.window()->findChildren<Widget*>()) {
            if (widget->text().contains(text)) {
                return widget;
            }
        }
        return nullptr;
    }

    platform::FakeLoginItem loginItem;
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
    window->setGeometry(40, 50, 800, 640);
    controller->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(controller->hasWindow()) << "closing only hides it";
    EXPECT_EQ(closes, 1);

    const auto again = makeWindow(viewModel);
    EXPECT_EQ(again->window()->geometry(), QRect(40, 50, 800, 640));
}

TEST_F(QtPreferencesWindowTest, SwitchingShowsTheOtherStripsSettingsAndTheDoneButtonCloses) {
    auto& first = open();
    auto& second = open(DockViewModelRole::secondaryWindow);
    auto controller = makeWindow(first);
    ASSERT_NE(find<QLabel>(*controller, "workspace 1"), nullptr);
    controller->switchViewModel(second);
    EXPECT_NE(find<QLabel>(*controller, "workspace 2"), nullptr);
    EXPECT_EQ(&controller->viewModel(), &second);

    controller->showWindow();
    find<QAbstractButton>(*controller, "Done")->click();
    EXPECT_FALSE(controller->window()->isVisible());
}

TEST_F(QtPreferencesWindowTest, LoginItemRowFollowsTheManager) {
    auto controller = makeWindow(open());
    auto* toggle = find<QCheckBox>(*controller, "Open Lumora at login");
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isChecked());
    toggle->click();
    EXPECT_EQ(loginItem.registrations, 1);
    EXPECT_TRUE(toggle->isChecked());

    loginItem.failure = "The autostart folder is read-only";
    toggle->click();
    EXPECT_TRUE(toggle->isChecked()) << "the row shows what the desktop has";
    auto* error = find<QLabel>(*controller, "read-only");
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->isHidden());
    save(*controller->window(), "preferences-window");
}

}  // namespace
}  // namespace lumora::testing
