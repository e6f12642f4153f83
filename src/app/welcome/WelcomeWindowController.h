#pragma once

#include <functional>
#include <memory>

#include "app/welcome/WelcomeExperience.h"
#include "app/welcome/WelcomeWindow.h"
#include "ui/ThemePalette.h"

namespace lumora {

// Builds the guide's window around a new guide: the guide itself and a close request on the
// window (answered by the controller: true lets it close). Null when there is no window.
using MakeWelcomeWindow = std::function<std::unique_ptr<WelcomeWindow>(
    std::unique_ptr<WelcomeExperience> guide, std::function<bool()> windowShouldClose)>;

// Owns the welcome guide's window and makes every way of ending the guide (Skip Guide, Start
// Lumora, a close request) run the finish callback exactly once, before the window closes.
class WelcomeWindowController {
public:
    // Builds the window (not shown); null when no window could be made.
    static std::unique_ptr<WelcomeWindowController> make(const SrgbColor& accentColor,
                                                         std::function<void()> onFinish,
                                                         const MakeWelcomeWindow& makeWindow);
    ~WelcomeWindowController();
    WelcomeWindowController(const WelcomeWindowController&) = delete;
    WelcomeWindowController& operator=(const WelcomeWindowController&) = delete;

    void showWindow() { window_->show(); }
    void orderOut() { window_->orderOut(); }
    bool hasFinished() const { return hasFinished_; }

    // The finish step: once only, runs the callback, then closes the window.
    void finish();
    // A close request on the window: finishes the guide; the window is closed by the finish
    // step, so the request itself is always refused.
    bool windowShouldClose();
    // Closes the window at quit without counting the guide as finished.
    void closeUnfinished();

private:
    explicit WelcomeWindowController(std::function<void()> onFinish);

    bool hasFinished_ = false;
    std::function<void()> onFinish_;
    std::shared_ptr<WelcomeWindowController*> lifeline_;
    std::unique_ptr<WelcomeWindow> window_;
};

}  // namespace lumora
