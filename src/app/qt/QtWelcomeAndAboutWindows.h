#pragma once

#include "app/WelcomeAndAboutWindows.h"

namespace lumora {

// The welcome guide's window and the About panel as Qt windows.
class QtWelcomeAndAboutWindows final : public WelcomeAndAboutWindows {
public:
    std::unique_ptr<WelcomeWindow> makeWelcomeWindow(
        std::unique_ptr<WelcomeExperience> guide, std::function<bool()> windowShouldClose) override;
    std::unique_ptr<AboutPanel> makeAboutPanel(const AboutPanelContent& content,
                                               std::function<void()> close) override;
};

}  // namespace lumora
