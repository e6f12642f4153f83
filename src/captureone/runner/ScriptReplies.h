#pragma once

#include <optional>
#include <string>

#include "text/Text.h"

namespace lumora {

// A script that answers "true" (space around it aside) did what it was asked; no reply, or any
// other, means it did not.
inline bool isTrueReply(const std::optional<std::string>& reply) {
    return reply && text::trimmedWhiteSpace(*reply) == "true";
}

// The reply without the space around it; none when the script gave no answer.
inline std::optional<std::string> trimmedReply(const std::optional<std::string>& reply) {
    if (!reply) {
        return std::nullopt;
    }
    return text::trimmedWhiteSpace(*reply);
}

}  // namespace lumora
