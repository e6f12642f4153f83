#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace lumora {

// What the bridge says when it finds no Capture One to talk to.
inline constexpr std::string_view captureOneNotRunningMessage = "Capture One is not running";

// The failure of the bridge's reads that can fail; its description is the status line shown.
struct CaptureOneServiceError {
    enum class Kind { captureOneUnavailable, malformedResponse };

    Kind kind = Kind::malformedResponse;
    // The user-facing message of `captureOneUnavailable`.
    std::string message;

    static CaptureOneServiceError captureOneUnavailable(std::string message) {
        return {Kind::captureOneUnavailable, std::move(message)};
    }
    static CaptureOneServiceError captureOneNotRunning() {
        return captureOneUnavailable(std::string(captureOneNotRunningMessage));
    }
    static CaptureOneServiceError malformedResponse() { return {Kind::malformedResponse, {}}; }

    std::string description() const {
        return kind == Kind::captureOneUnavailable ? message
                                                   : "Capture One returned an unexpected response.";
    }

    bool operator==(const CaptureOneServiceError&) const = default;
};

template <typename T>
using CaptureOneExpected = std::expected<T, CaptureOneServiceError>;

}  // namespace lumora
