/*
 * Draws the welcome guide page by page, once in a narrow window, and the about panel with its
 * credits. A helper builds the welcome window and turns it to the wanted page through the guide's
 * own primary action, the same path a user takes. Each finished window then goes to save, which
 * checks the picture and can write it out.
 */
#include <QApplication>
#include <memory>

#include "app/qt/about/LumoraAboutView.h"
#include "app/qt/welcome/QtWelcomeWindow.h"
#include "app/qt/welcome/WelcomeExperienceView.h"
#include "ui/gallery/ViewGallery.h"
#include "ui/kit/Popover.h"

namespace lumora::testing {
namespace {

using WelcomeAndAboutGallery = ViewGallery;

// The guide on its page (1 to 8), turned before the window shows so no slide is under way.
std::unique_ptr<WelcomeWindowWidget> welcomeWindow(ThemeColor theme, QSize size, int page) {
    auto window = std::make_unique<WelcomeWindowWidget>(
        std::make_unique<WelcomeExperience>(accentColor(theme), [] {}), [] { return false; });
    // The guide opens on page 1, so page n takes n - 1 turns: none for page 1 and five for page 6.
    for (int turn = 1; turn < page; ++turn) {
        window->view()->guide().primaryAction();
    }
    window->resize(size);
    window->show();
    // Delivers events still queued from the resize and the show, so the window is laid out when
    // the caller gets it.
    QApplication::sendPostedEvents();
    return window;
}

TEST_F(WelcomeAndAboutGallery, EveryWelcomePage) {
    for (int page = 1; page <= 8; ++page) {
        auto window = welcomeWindow(ThemeColor::orange, QSize(980, 700), page);
        save(*window, "welcome-page-" + std::to_string(page));
    }
}

TEST_F(WelcomeAndAboutGallery, NarrowWelcomeWindowStacksThePage) {
    auto window = welcomeWindow(ThemeColor::teal, QSize(780, 600), 6);
    save(*window, "welcome-narrow-session-page");
}

TEST_F(WelcomeAndAboutGallery, AboutPanelAndItsCredits) {
    AboutPanelContent content;
    content.version = "0.1.0";
    content.accentColor = accentColor(ThemeColor::orange);
    LumoraAboutView view(content, [] {});
    view.show();
    save(view, "about-panel");
    // The credits have to be switched on before their popover is fetched, since it is saved as a
    // widget of its own.
    view.setShowingCredits(true);
    save(*view.creditsPopover(), "about-credits-popover");
}

}  // namespace
}  // namespace lumora::testing
