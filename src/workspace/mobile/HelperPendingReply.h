#pragma once

#include <functional>
#include <string>
#include <utility>

#include "mobile/wire/OrvoHelperResponse.h"
#include "model/Uuid.h"

namespace lumora {

// One request's answer, sent exactly once. The dispatch hands it along the work a command
// waits for; when that work is dropped because its strip went away, the last holder lets go
// and the app is told so instead of waiting until it gives up.
class HelperPendingReply {
public:
    static constexpr const char* goneMessage = "Lumora on the computer is no longer available";

    HelperPendingReply(Uuid requestID, std::function<void(OrvoHelperResponse)> send)
        : requestID_(requestID), send_(std::move(send)) {}
    ~HelperPendingReply() {
        send(OrvoHelperResponse{.requestID = requestID_, .success = false, .message = goneMessage});
    }
    HelperPendingReply(const HelperPendingReply&) = delete;
    HelperPendingReply& operator=(const HelperPendingReply&) = delete;

    // The first answer goes out; any later one is dropped.
    void send(OrvoHelperResponse response) {
        if (auto send = std::exchange(send_, nullptr)) {
            send(std::move(response));
        }
    }

private:
    Uuid requestID_;
    std::function<void(OrvoHelperResponse)> send_;
};

}  // namespace lumora
