#pragma once

#include "app/WelcomeAndAboutWindows.h"

namespace lumora {

class QtApplicationHost;

// The welcome guide's window and the About panel as Qt windows; the main menu's shortcuts work
// in both, as in the strips.
class QtWelcomeAndAboutWindows final : public WelcomeAndAboutWindows {
public:
    explicit QtWelcomeAndAboutWindows(QtApplicationHost& host) : host_(host) {}

    std::unique_ptr<WelcomeWindow> makeWelcomeWindow(
        std::unique_ptr<WelcomeExperience> guide, std::function<bool()> windowShouldClose) override;
    std::unique_ptr<AboutPanel> makeAboutPanel(const AboutPanelContent& content,
                                               std::function<void()> close) override;

private:
    QtApplicationHost& host_;
};

}  // namespace lumora
