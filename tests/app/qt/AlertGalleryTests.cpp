#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "platform/qt/QtPrompter.h"
#include "ui/gallery/ViewGallery.h"

namespace lumora::testing {
namespace {

// The quit question as a quit asks it, from no window of its own (quit-alert.png): a reviewer
// sees the alert in the strip's dark look, and the page check catches a light one.
class AlertGalleryTest : public ViewGallery {};

TEST_F(AlertGalleryTest, TheQuitQuestion) {
    platform::QtPrompter prompter;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        shown = true;
        save(*dialog, "quit-alert");
        dialog->close();
    });
    prompter.runModal(platform::Alert{
        .style = platform::Alert::Style::warning,
        .message = "Save a Lumora preset before quitting?",
        .informativeText = "Save & Quit asks you to name a preset containing the current Slot's "
                           "Sets, camera settings, capture-mode presets and references.",
        .buttons = {"Save & Quit", "Quit Without Saving", "Cancel"},
    });
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace lumora::testing
