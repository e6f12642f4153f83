#pragma once

#include <optional>
#include <string>

#include "platform/LoginItem.h"

// What the preferences' login item row says under its switch.
namespace lumora {

struct LoginItemStatusLine {
    // The last failure's description, else the status in words.
    std::string text;
    // Drawn in red: the text is a failure.
    bool isError = false;
    // "Open Login Items" is offered while the desktop waits for the user's approval.
    bool offersOpenLoginItems = false;

    bool operator==(const LoginItemStatusLine&) const = default;
};

LoginItemStatusLine loginItemStatusLine(platform::LoginItemStatus status,
                                        const std::optional<std::string>& errorMessage);

}  // namespace lumora
