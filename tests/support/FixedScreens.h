#pragma once

#include <optional>
#include <vector>

#include "platform/Screens.h"

namespace lumora::platform {

// A fixed arrangement for tests; the first screen is the main one unless said otherwise.
class FixedScreens final : public Screens {
public:
    FixedScreens() = default;
    explicit FixedScreens(std::vector<Screen> screens,
                          std::optional<int> mainNumber = std::nullopt);

    std::vector<Screen> screens() const override { return screens_; }
    std::optional<Screen> mainScreen() const override;

    void setScreens(std::vector<Screen> screens, std::optional<int> mainNumber = std::nullopt);

private:
    std::vector<Screen> screens_;
    std::optional<int> mainNumber_;
};

}  // namespace lumora::platform
