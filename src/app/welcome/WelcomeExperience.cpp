/*
 * Moves through the pages by index and tells observers after a step, while ending the guide just
 * calls the finish callback and leaves the index alone.
 */
#include "app/welcome/WelcomeExperience.h"

namespace lumora {

WelcomeExperience::WelcomeExperience(SrgbColor accentColor, std::function<void()> finish)
    : accentColor_(accentColor), finish_(std::move(finish)), pages_(welcomePages()) {}

std::string WelcomeExperience::primaryButtonTitle() const {
    return isLastPage() ? "Start Lumora" : "Next";
}

std::string WelcomeExperience::pageCounter() const {
    return std::to_string(pageIndex_ + 1) + " OF " + std::to_string(pages_.size());
}

std::string WelcomeExperience::stepIndicatorLabel() const {
    return "Step " + std::to_string(pageIndex_ + 1) + " of " + std::to_string(pages_.size());
}

void WelcomeExperience::primaryAction() {
    if (isLastPage()) {
        finish_();
        return;
    }
    // Direction and index are both set before the notification, so an observer reads the new page
    // with its matching direction.
    direction_ = 1;
    ++pageIndex_;
    changes_.notifyChanged();
}

void WelcomeExperience::back() {
    // On the first page nothing changes and no notification goes out, which keeps the index from
    // dropping below 0.
    if (!showsBackButton()) {
        return;
    }
    direction_ = -1;
    --pageIndex_;
    changes_.notifyChanged();
}

void WelcomeExperience::skipGuide() {
    finish_();
}

}  // namespace lumora
