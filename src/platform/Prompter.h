#pragma once

#include <functional>
#include <memory>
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
    // Buttons shown greyed out (indexes into `buttons`).
    std::vector<int> disabledButtons;
    // The button that Escape presses; none: Escape presses the last button.
    std::optional<int> escapeButton;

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

// A window an alert can be attached to. Its owner keeps it; whoever shows alerts on it holds it
// weakly, so a closed window simply stops being a choice.
class AlertWindow {
public:
    virtual ~AlertWindow() = default;
    virtual bool isVisible() const = 0;
};

// Closes a shown alert without an answer; its callback is then never called. Calling it after
// the alert was answered changes nothing.
using DismissAlert = std::function<void()>;

// Shows alerts and text prompts; main thread only.
class Prompter {
public:
    virtual ~Prompter() = default;
    // Returns once the user has answered.
    virtual AlertResponse runModal(const Alert& alert) = 0;
    // Shows the alert and returns at once: attached to the window while it exists and is
    // visible, else application-modal, with the application brought to the front. The answer
    // comes to `answered` later on the main thread.
    virtual DismissAlert present(const Alert& alert, std::weak_ptr<const AlertWindow> window,
                                 std::function<void(AlertResponse)> answered) = 0;
};

}  // namespace lumora::platform
