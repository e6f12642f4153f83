#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "platform/ProcessRunner.h"

namespace lumora::platform {

// Test double: starts nothing. Records every call and answers from a queue of scripted
// outcomes, or from a responder when the queue is empty. A call with nothing scripted fails
// as a launch error that says so, so a missing script shows up in the test's failure.
class FakeProcessRunner final : public ProcessRunner {
public:
    using Outcome = std::expected<Result, LaunchError>;

    struct Call {
        std::filesystem::path executable;
        std::vector<std::string> arguments;
        std::string input;
        std::int64_t outputLimit = 0;
        double timeout = 0;
        bool operator==(const Call&) const = default;
    };

    // A run that ended by itself with this status and these bytes.
    static Result exited(std::int32_t exitStatus, std::string output = {}, std::string error = {});

    void enqueue(Outcome outcome);
    void setResponder(std::function<Outcome(const Call&)> responder);
    std::vector<Call> calls() const;
    // Forgets the calls so far and the room they took, for a test that runs for hours.
    void clearCalls();

    Outcome run(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                std::string_view input, std::int64_t outputLimit, double timeout) override;

private:
    mutable std::mutex mutex_;
    std::deque<Outcome> scripted_;
    std::function<Outcome(const Call&)> responder_;
    std::vector<Call> calls_;
};

}  // namespace lumora::platform
