#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/welcome/WelcomePage.h"
#include "platform/Observable.h"
#include "ui/ThemePalette.h"

namespace lumora {

// The guide's state behind its root view: the pages, the shown page and the direction of the
// last step, which only picks the edges the next page slides in from. It keeps nothing else;
// every way of ending it runs `finish`, which its window controller makes count once.
class WelcomeExperience {
public:
    WelcomeExperience(SrgbColor accentColor, std::function<void()> finish);

    const SrgbColor& accentColor() const { return accentColor_; }
    const std::vector<WelcomePage>& pages() const { return pages_; }
    int pageIndex() const { return pageIndex_; }
    // +1 after a step forward (and at the start), -1 after a step back.
    int direction() const { return direction_; }
    const WelcomePage& currentPage() const { return pages_[pageIndex_]; }

    bool isLastPage() const { return pageIndex_ + 1 == static_cast<int>(pages_.size()); }
    bool showsBackButton() const { return pageIndex_ >= 1; }
    // "Next", or "Start Lumora" on the last page.
    std::string primaryButtonTitle() const;
    // "1 OF 8".
    std::string pageCounter() const;
    // "Step 1 of 8", the step dots' accessible name.
    std::string stepIndicatorLabel() const;

    // Next, or Start Lumora on the last page (also the Return key).
    void primaryAction();
    void back();
    void skipGuide();

    platform::Observable& changes() { return changes_; }

private:
    SrgbColor accentColor_;
    std::function<void()> finish_;
    std::vector<WelcomePage> pages_;
    int pageIndex_ = 0;
    int direction_ = 1;
    platform::Observable changes_;
};

}  // namespace lumora
