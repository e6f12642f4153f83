/*
 * Plays the running of processes: run records the call, then answers with the oldest queued
 * outcome, else the responder's, else a launch error naming the executable. One mutex guards the
 * queue, the responder and the recorded calls. Queued outcomes are used up one by one, while a
 * responder stays until it is replaced.
 */
#include "support/FakeProcessRunner.h"

#include <utility>

namespace lumora::platform {

ProcessRunner::Result FakeProcessRunner::exited(std::int32_t exitStatus, std::string output,
                                                std::string error) {
    Result result;
    result.output = std::move(output);
    result.error = std::move(error);
    result.exitStatus = exitStatus;
    result.processID = 4242;
    return result;
}

void FakeProcessRunner::enqueue(Outcome outcome) {
    std::lock_guard lock(mutex_);
    scripted_.push_back(std::move(outcome));
}

void FakeProcessRunner::setResponder(std::function<Outcome(const Call&)> responder) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
}

std::vector<FakeProcessRunner::Call> FakeProcessRunner::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void FakeProcessRunner::clearCalls() {
    std::lock_guard lock(mutex_);
    // Swapping with an empty temporary releases the storage, which clear() would keep as capacity.
    std::vector<Call>().swap(calls_);
}

FakeProcessRunner::Outcome FakeProcessRunner::run(const std::filesystem::path& executable,
                                                  const std::vector<std::string>& arguments,
                                                  std::string_view input, std::int64_t outputLimit,
                                                  double timeout) {
    // The input is copied into a string, because the view may not outlive this call while the
    // record does.
    Call call{executable, arguments, std::string(input), outputLimit, timeout};
    std::function<Outcome(const Call&)> responder;
    {
        std::lock_guard lock(mutex_);
        // Recorded before an answer is chosen, so unscripted calls show up too and a responder
        // finds its own call last in the list, unless other threads add more.
        calls_.push_back(call);
        if (!scripted_.empty()) {
            // Moved out first, since pop_front destroys the element.
            Outcome outcome = std::move(scripted_.front());
            scripted_.pop_front();
            return outcome;
        }
        responder = responder_;
    }
    // Outside the lock, so that a responder may look at the calls or script more outcomes.
    if (responder) {
        return responder(call);
    }
    return std::unexpected(
        LaunchError{"FakeProcessRunner: nothing scripted for " + executable.native()});
}

}  // namespace lumora::platform
