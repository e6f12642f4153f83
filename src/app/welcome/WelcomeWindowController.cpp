/*
 * Ties the guide, its window and the finish callback together through one flag that lets a single
 * ending through. The guide's own ending and a close request both arrive at finish(), while
 * closeUnfinished() sets the same flag without running the callback.
 */
#include "app/welcome/WelcomeWindowController.h"

namespace lumora {

WelcomeWindowController::WelcomeWindowController(std::function<void()> onFinish)
    : onFinish_(std::move(onFinish)), lifeline_(std::make_shared<WelcomeWindowController*>(this)) {}

WelcomeWindowController::~WelcomeWindowController() {
    // Members die in reverse order, window_ before lifeline_, so without this reset a callback
    // fired while the window is destroyed would still reach the controller.
    lifeline_.reset();
}

std::unique_ptr<WelcomeWindowController> WelcomeWindowController::make(
    const SrgbColor& accentColor, std::function<void()> onFinish,
    const MakeWelcomeWindow& makeWindow) {
    std::unique_ptr<WelcomeWindowController> controller(
        new WelcomeWindowController(std::move(onFinish)));
    // The view and the window reach the controller weakly: a late click or close request after
    // the creator dropped it does nothing.
    std::weak_ptr<WelcomeWindowController*> weak = controller->lifeline_;
    auto guide = std::make_unique<WelcomeExperience>(accentColor, [weak] {
        if (auto self = weak.lock()) {
            (*self)->finish();
        }
    });
    controller->window_ = makeWindow(std::move(guide), [weak] {
        auto self = weak.lock();
        return self ? (*self)->windowShouldClose() : true;
    });
    if (!controller->window_) {
        return nullptr;
    }
    return controller;
}

void WelcomeWindowController::finish() {
    if (hasFinished_) {
        return;
    }
    // Set before the callback, so a close request made during it returns at once.
    hasFinished_ = true;
    onFinish_();
    window_->close();
}

bool WelcomeWindowController::windowShouldClose() {
    finish();
    return false;
}

void WelcomeWindowController::closeUnfinished() {
    if (hasFinished_) {
        return;
    }
    hasFinished_ = true;
    window_->close();
}

}  // namespace lumora
