#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mobile/wire/OrvoHelperClientDevice.h"
#include "model/Date.h"
#include "platform/RunLoop.h"

namespace lumora::platform {
class Clock;
}

namespace lumora::mobile {

// The folder approval of the mobile devices: a device asks, and the person at the computer
// picks the folders it may browse in a chooser that names the device. One request is open at a
// time for the whole process (both strips share the one coordinator, so two choosers never
// compete for the user), with a deadline, and a device asks again only after a pause. Main
// thread only.
class HelperFolderApprovalCoordinator {
public:
    // An unanswered chooser closes as expired after this many seconds.
    static constexpr double kApprovalDeadline = 120;
    // A device's next request starts no sooner than this after its previous one started.
    static constexpr double kRequestSpacing = 10;

    // How a request ended: the folders chosen (in the order chosen), a cancel, or no answer in
    // time (also an answer that came too late).
    struct Outcome {
        enum class Kind { selected, cancelled, timedOut };

        Kind kind = Kind::cancelled;
        // Chosen folders; `selected` only.
        std::vector<std::filesystem::path> folders;

        static Outcome selected(std::vector<std::filesystem::path> folders) {
            return {Kind::selected, std::move(folders)};
        }
        static Outcome cancelled() { return {Kind::cancelled, {}}; }
        static Outcome timedOut() { return {Kind::timedOut, {}}; }

        bool operator==(const Outcome&) const = default;
    };
    using Completion = std::function<void(Outcome)>;

    // The chooser of one request. `show` presents it and hands its answer to the completion it
    // receives; `bringForward` raises it above other windows; `dismiss` closes it without an
    // answer (an answer that still comes is ignored).
    struct Presentation {
        std::function<void(Completion)> show;
        std::function<void()> bringForward;
        std::function<void()> dismiss;
    };
    // Builds the chooser for a device's name, for a request made without one.
    using PresentationFactory = std::function<Presentation(const std::string& deviceName)>;

    enum class RequestResult {
        // A chooser was shown for this request, or the one open for the same device was raised.
        presented,
        // Another device's request is open.
        busy,
        // The same device started a request less than kRequestSpacing seconds ago.
        tooSoon,
    };

    HelperFolderApprovalCoordinator(platform::RunLoop& runLoop, platform::Clock& clock,
                                    PresentationFactory makePresentation);
    ~HelperFolderApprovalCoordinator();
    HelperFolderApprovalCoordinator(const HelperFolderApprovalCoordinator&) = delete;
    HelperFolderApprovalCoordinator& operator=(const HelperFolderApprovalCoordinator&) = delete;

    // Starts an approval for the device, or says why not. `completion` runs exactly once, when
    // a presented request ends; never for busy or tooSoon.
    RequestResult request(const OrvoHelperClientDevice& device, Completion completion,
                          std::optional<Presentation> presentation = std::nullopt);
    // Whether the open request is this device's (same ID and token). A request past its
    // deadline is ended as expired first.
    bool isPending(const OrvoHelperClientDevice& device);
    // The timeout's body: ends the request with this id as expired, when it is still open.
    void expirePending(std::uint64_t requestID);

private:
    struct Pending {
        std::uint64_t id = 0;
        OrvoHelperClientDevice device;
        Date deadline{};
        Presentation presentation;
        Completion completion;
    };

    void expireOverdue();
    // Ends the request with this id; a late answer to an earlier request changes nothing.
    void finish(std::uint64_t requestID, Outcome outcome);

    platform::RunLoop& runLoop_;
    platform::Clock& clock_;
    PresentationFactory makePresentation_;
    std::optional<Pending> pending_;
    platform::TimerHandle timeoutTask_;
    // Device ID -> when its last request started; kept for the life of the process.
    std::map<std::string, Date> lastRequestedAt_;
    std::uint64_t nextRequestID_ = 1;
};

}  // namespace lumora::mobile
