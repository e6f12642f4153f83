/*
 * Plays the person who completes or abandons the simulated Save Style dialog through its Qt
 * window. The dialog lives in the state of SimulatedCaptureOne, and the tests call follow() to
 * bring the window in line with it. In the other direction, pressing a button or closing the
 * window changes that state, and saving also writes a file.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "app/qt/SimulatedSaveStyleWindow.h"
#include "captureone/accessibility/MenuScripting.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/accessibility/SimulatedAccessibilityMenus.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"

namespace lumora::testing {
namespace {

namespace fs = std::filesystem;

// A person finishes the simulated Save Style dialog in its window.
class SimulatedSaveStyleWindowTest : public ::testing::Test {
protected:
    SimulatedSaveStyleWindowTest() {
        // Points the style paths into the temporary folder, so that saved styles land where
        // styles() looks for them.
        captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
            state.styles.paths = platform::CaptureOnePaths{home.path()};
        });
    }

    // Chooses the menu command first, which puts the dialog into the simulated state; follow()
    // then shows the window for it.
    void openDialog() {
        captureOne.withState([](sim::SimulatedCaptureOneState& state) {
            ASSERT_TRUE(sim::chooseMenuCommand(state, saveStyleMenuPath()));
        });
        window.follow();
    }
    bool dialogShown() {
        return captureOne.withState([](const sim::SimulatedCaptureOneState& state) {
            return sim::isSaveStyleDialogShown(state);
        });
    }
    fs::path styles() const { return platform::CaptureOnePaths{home.path()}.stylesFolder(); }
    // Finds a widget by its Qt object name and gives null if the window has none of that name and
    // type.
    template <typename Widget>
    Widget* child(const char* name) {
        return window.findChild<Widget*>(QString::fromLatin1(name));
    }

    TemporaryDirectory home;
    platform::TestClock clock;
    // Declared before the window, which is built on it and is therefore destroyed first.
    sim::SimulatedCaptureOne captureOne{clock};
    SimulatedSaveStyleWindow window{captureOne};
};

TEST_F(SimulatedSaveStyleWindowTest, SavingWritesTheStyleAndClosesTheDialog) {
    window.follow();
    EXPECT_FALSE(window.isVisible());
    openDialog();
    ASSERT_TRUE(window.isVisible());
    // No name has been entered yet, so there is nothing to save under.
    EXPECT_FALSE(child<QPushButton>("save")->isEnabled());

    child<QLineEdit>("styleName")->setText(QStringLiteral("Portrait"));
    child<QPushButton>("save")->click();
    EXPECT_TRUE(fs::exists(styles() / "Portrait.costyle"));
    EXPECT_FALSE(dialogShown());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(SimulatedSaveStyleWindowTest, CancellingOrClosingClosesTheDialogWithoutAFile) {
    openDialog();
    child<QPushButton>("cancel")->click();
    EXPECT_FALSE(dialogShown());
    EXPECT_FALSE(window.isVisible());

    openDialog();
    ASSERT_TRUE(window.isVisible());
    // Closing the window counts as cancelling: the simulated dialog goes away too.
    window.close();
    EXPECT_FALSE(dialogShown());
    // Not even the folder exists, so neither way out wrote anything.
    EXPECT_FALSE(fs::exists(styles()));
}

}  // namespace
}  // namespace lumora::testing
