/*
 * Shows the welcome guide in a 980 by 640 window and takes pictures of it, one per page and one
 * per focused button. Each picture goes through one helper that lets the window settle first.
 * Files are written only when LUMORA_GALLERY_DIR names a folder; without it the pictures are still
 * taken and must not be null. The second test also measures how well the focus mark stands out.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/qt/welcome/QtWelcomeWindow.h"
#include "app/qt/welcome/WelcomeExperienceView.h"
#include "app/welcome/WelcomePage.h"
#include "ui/gallery/FocusMarkContrast.h"
#include "ui/gallery/ViewGallery.h"

namespace lumora::testing {
namespace {

// The welcome guide's pages as a first start shows them, one picture each
// (welcome-page-<n>.png), so a reviewer reads every page's texts. The guide's buttons and
// tiles stand in the accent on purpose, so the gallery's dark-page check does not apply.
class WelcomeGalleryTest : public ViewGallery {
protected:
    void savePage(QWidget& window, const std::string& name) {
        runLoop.runUntilIdle();
        // The page's change animates on the toolkit's own clock.
        QElapsedTimer settled;
        settled.start();
        // Waits the full 800 ms for each picture, handling events in rounds of up to 20 ms,
        // because an idle queue does not mean that an animation has ended.
        while (settled.elapsed() < 800) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        const QImage picture = window.grab().toImage();
        ASSERT_FALSE(picture.isNull()) << name;
        const char* folder = std::getenv("LUMORA_GALLERY_DIR");
        // An empty variable counts as unset.
        if (folder != nullptr && *folder != '\0') {
            const auto target = std::filesystem::path(folder) / (name + ".png");
            EXPECT_TRUE(picture.save(QString::fromStdString(target.string()))) << target;
        }
    }
};

TEST_F(WelcomeGalleryTest, EveryPageOfTheGuide) {
    auto guide = std::make_unique<WelcomeExperience>(SrgbColor{0.9, 0.5, 0.1, 1}, [] {});
    WelcomeWindowWidget window(std::move(guide), [] { return true; });
    window.resize(980, 640);
    window.show();
    const auto pages = welcomePages();
    for (std::size_t page = 0; page < pages.size(); ++page) {
        savePage(window, "welcome-page-" + std::to_string(page + 1));
        // The last page's button would finish the guide, so it is not clicked.
        if (page + 1 < pages.size()) {
            window.view()->primaryButton()->click();
        }
    }
}

TEST_F(WelcomeGalleryTest, TheFocusMarkStandsOutThreeToOneOnTheOrangeNextAndSkipGuide) {
    auto guide = std::make_unique<WelcomeExperience>(SrgbColor{0.96, 0.55, 0.13, 1}, [] {});
    WelcomeWindowWidget window(std::move(guide), [] { return true; });
    window.resize(980, 640);
    window.show();
    // Also lets the first page settle before anything is measured.
    savePage(window, "welcome-page-1");
    const std::pair<const char*, QWidget*> controls[] = {
        {"Next", window.view()->primaryButton()},
        {"Skip Guide", window.view()->skipButton()},
    };
    for (const auto& [name, control] : controls) {
        SCOPED_TRACE(name);
        ASSERT_NE(control, nullptr);
        const auto measured = measureFocusMark(*control, name);
        // The mark needs a ratio of 3 on both sides, against what surrounds the button and against
        // the button itself.
        EXPECT_GE(measured.againstSurroundings, 3.0);
        EXPECT_GE(measured.againstControl, 3.0);
        // The first letter picks a file name without spaces: "Skip Guide" is saved as
        // focus-mark-welcome-skip.
        savePage(window, std::string("focus-mark-welcome-") + (name[0] == 'N' ? "next" : "skip"));
    }
}

}  // namespace
}  // namespace lumora::testing
