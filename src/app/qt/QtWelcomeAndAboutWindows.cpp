#include "app/qt/QtWelcomeAndAboutWindows.h"

#include "app/qt/about/QtAboutPanel.h"
#include "app/qt/welcome/QtWelcomeWindow.h"

namespace lumora {

std::unique_ptr<WelcomeWindow> QtWelcomeAndAboutWindows::makeWelcomeWindow(
    std::unique_ptr<WelcomeExperience> guide, std::function<bool()> windowShouldClose) {
    return std::make_unique<QtWelcomeWindow>(std::move(guide), std::move(windowShouldClose));
}

std::unique_ptr<AboutPanel> QtWelcomeAndAboutWindows::makeAboutPanel(
    const AboutPanelContent& content, std::function<void()> close) {
    return std::make_unique<QtAboutPanel>(content, std::move(close));
}

}  // namespace lumora
