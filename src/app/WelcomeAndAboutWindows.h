#pragma once

#include <functional>
#include <memory>

#include "app/about/AboutPanel.h"
#include "app/welcome/WelcomeExperience.h"
#include "app/welcome/WelcomeWindow.h"

namespace lumora {

// Builds the welcome guide's window and the About panel; the application delegate owns what it
// gets and decides when each shows, hides and goes. Neither is shown when built.
class WelcomeAndAboutWindows {
public:
    virtual ~WelcomeAndAboutWindows() = default;

    // The window hosting a guide; a close request on it asks `windowShouldClose` first. Null
    // when this build has no guide to show.
    virtual std::unique_ptr<WelcomeWindow> makeWelcomeWindow(
        std::unique_ptr<WelcomeExperience> guide, std::function<bool()> windowShouldClose) = 0;
    // The panel showing `content`; its Close button runs `close`. Null when there is none.
    virtual std::unique_ptr<AboutPanel> makeAboutPanel(const AboutPanelContent& content,
                                                       std::function<void()> close) = 0;
};

}  // namespace lumora
