#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumora::platform {

// What sits under an alert's texts: nothing, a one-line text field, a read-only label or a
// pop-up list of choices. Sizes are points.
struct AlertAccessory {
    enum class Kind { none, textField, label, popUp };

    Kind kind = Kind::none;
    // The field's starting text or the label's text.
    std::string text;
    std::string placeholder;
    std::vector<std::string> items;
    int selectedIndex = 0;
    double width = 0;
    double height = 0;

    bool operator==(const AlertAccessory&) const = default;
};

// An application-modal question. The first button is the affirmative one.
struct Alert {
    enum class Style { informational, warning };

    Style style = Style::informational;
    std::string message;
    std::string informativeText;
    std::vector<std::string> buttons;
    AlertAccessory accessory;

    bool operator==(const Alert&) const = default;
};

// The user's answer: the pressed button (its index in the alert's list), the text field's text
// and the pop-up's selected item when the alert had them.
struct AlertResponse {
    int buttonIndex = -1;
    std::string text;
    std::optional<int> selectedIndex;

    bool operator==(const AlertResponse&) const = default;
};

// Shows alerts and text prompts and returns once the user has answered; main thread only.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual AlertResponse runModal(const Alert& alert) = 0;
};

}  // namespace lumora::platform
