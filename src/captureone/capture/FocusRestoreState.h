#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// One camera attribute the single-shot focus setup changed, with its value before the change.
struct FocusControlAttribute {
    std::string name;
    std::string value;

    bool operator==(const FocusControlAttribute&) const = default;
};

// What the focus setup hands to the restore after a focus run.
struct FocusRestoreState {
    // Put back into "Camera Information/AF mode for live view".
    std::optional<std::string> liveViewAFMode;
    // Put back into "AF Drive".
    std::optional<std::string> afDrive;
    // The setup started live view, so the restore ends it.
    bool endLiveViewOnRestore = false;
    // In the order the setup changed them.
    std::vector<FocusControlAttribute> attributes;

    bool operator==(const FocusRestoreState&) const = default;
};

enum class FocusMoveOutcome {
    moved,
    failed,
    // No answer within the time-out: the lens may or may not have moved.
    unconfirmed,
};

enum class LiveViewStatus { closed, running, paused, unknown };

// The focus setup's reply: "true", the live view AF mode, the AF drive, the live view status
// before the setup and the changed attributes (rows separated by ASCII 29, name and old value
// by ASCII 30), joined by "||". None unless the first field is "true".
std::optional<FocusRestoreState> parseFocusSetupReply(std::string_view reply, bool startLiveView);

}  // namespace lumora
