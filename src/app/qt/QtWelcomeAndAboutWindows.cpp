/*
 * Builds each concrete window, registers its widget with the application host, then gives the
 * caller sole ownership through the base type. The factory keeps nothing of what it makes, only
 * the reference to the host, which must therefore outlive it.
 */
#include "app/qt/QtWelcomeAndAboutWindows.h"

#include "app/qt/QtApplicationHost.h"
#include "app/qt/about/QtAboutPanel.h"
#include "app/qt/welcome/QtWelcomeWindow.h"

namespace lumora {

std::unique_ptr<WelcomeWindow> QtWelcomeAndAboutWindows::makeWelcomeWindow(
    std::unique_ptr<WelcomeExperience> guide, std::function<bool()> windowShouldClose) {
    auto window = std::make_unique<QtWelcomeWindow>(std::move(guide), std::move(windowShouldClose));
    host_.addShortcutWindow(window->widget());
    return window;
}

std::unique_ptr<AboutPanel> QtWelcomeAndAboutWindows::makeAboutPanel(
    const AboutPanelContent& content, std::function<void()> close) {
    auto panel = std::make_unique<QtAboutPanel>(content, std::move(close));
    host_.addShortcutWindow(panel->window());
    return panel;
}

}  // namespace lumora
