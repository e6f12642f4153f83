/*
 * Runs one folder approval at a time, from a device's request to its answer, cancel or expiry. A
 * request first clears an overdue predecessor, then is refused, joined to the open chooser or
 * started with a timer and a deadline. Answers, the timer and the overdue check all meet in one
 * ending step, which acts only on a matching request id. That makes the first ending win and later
 * ones harmless.
 */
#include "mobile/grants/HelperFolderApprovalCoordinator.h"

#include <chrono>
#include <utility>

#include "mobile/server/SecureCompare.h"
#include "platform/Clock.h"

namespace lumora::mobile {

namespace {

std::chrono::system_clock::duration approvalCoordinatorSeconds(double seconds) {
    return std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds));
}

// Both parts must agree: the same ID with a different token counts as another device, and gets
// busy while a request is open.
bool approvalCoordinatorSameDevice(const OrvoHelperClientDevice& left,
                                   const OrvoHelperClientDevice& right) {
    return left.id == right.id && secretsEqual(left.authorizationToken, right.authorizationToken);
}

}  // namespace

HelperFolderApprovalCoordinator::HelperFolderApprovalCoordinator(
    platform::RunLoop& runLoop, platform::Clock& clock, PresentationFactory makePresentation)
    : runLoop_(runLoop), clock_(clock), makePresentation_(std::move(makePresentation)) {}

HelperFolderApprovalCoordinator::~HelperFolderApprovalCoordinator() {
    // The timer's callback captures this, so it must not outlive the object.
    timeoutTask_.cancel();
    if (pending_ && pending_->presentation.dismiss) {
        pending_->presentation.dismiss();
    }
}

HelperFolderApprovalCoordinator::RequestResult HelperFolderApprovalCoordinator::request(
    const OrvoHelperClientDevice& device, Completion completion,
    std::optional<Presentation> presentation) {
    expireOverdue();
    // Tested before the pause between requests, so a device that asks again while its chooser is
    // open has it raised instead of being told tooSoon.
    if (pending_) {
        if (!approvalCoordinatorSameDevice(pending_->device, device)) {
            return RequestResult::busy;
        }
        if (pending_->presentation.bringForward) {
            pending_->presentation.bringForward();
        }
        return RequestResult::presented;
    }
    const Date now = clock_.now();
    // A request started at 100 s blocks another at 109 s, as 9 is less than 10; at 110 s it may
    // start.
    const auto last = lastRequestedAt_.find(device.id);
    // A start in the future (the clock was set back) counts as too soon as well.
    if (last != lastRequestedAt_.end() &&
        now - last->second < approvalCoordinatorSeconds(kRequestSpacing)) {
        return RequestResult::tooSoon;
    }
    // Recorded only once the request goes ahead, so refused attempts do not lengthen the wait.
    lastRequestedAt_[device.id] = now;
    const std::uint64_t id = nextRequestID_++;
    if (!presentation && makePresentation_) {
        presentation = makePresentation_(device.name);
    }
    // The pending request and its timer are in place before show runs, because a chooser may
    // answer at once and finish would otherwise find nothing to end.
    pending_ = Pending{.id = id,
                       .device = device,
                       .deadline = now + approvalCoordinatorSeconds(kApprovalDeadline),
                       .presentation = presentation.value_or(Presentation{}),
                       .completion = std::move(completion)};
    timeoutTask_ =
        runLoop_.schedule(kApprovalDeadline, 0, false, [this, id] { expirePending(id); });
    if (pending_->presentation.show) {
        // Copied: the answer may come at once and clear the request while `show` still runs.
        auto show = pending_->presentation.show;
        show([this, id](Outcome outcome) { finish(id, std::move(outcome)); });
    }
    return RequestResult::presented;
}

bool HelperFolderApprovalCoordinator::isPending(const OrvoHelperClientDevice& device) {
    expireOverdue();
    return pending_ && approvalCoordinatorSameDevice(pending_->device, device);
}

void HelperFolderApprovalCoordinator::expirePending(std::uint64_t requestID) {
    finish(requestID, Outcome::timedOut());
}

// Ends a request by the clock when its timer has not fired yet, so callers do not see an expired
// request as open.
void HelperFolderApprovalCoordinator::expireOverdue() {
    if (pending_ && clock_.now() >= pending_->deadline) {
        finish(pending_->id, Outcome::timedOut());
    }
}

void HelperFolderApprovalCoordinator::finish(std::uint64_t requestID, Outcome outcome) {
    if (!pending_ || pending_->id != requestID) {
        return;
    }
    // The deadline outranks the answer: folders chosen 120 s or more after the start are discarded
    // and reported as timed out.
    if (clock_.now() >= pending_->deadline) {
        outcome = Outcome::timedOut();
    }
    // The request is moved out and cleared before any callback runs, so a completion may start a
    // new request without meeting busy, and a second answer with this id finds nothing.
    Pending ended = std::move(*pending_);
    pending_.reset();
    timeoutTask_.cancel();
    timeoutTask_ = {};
    // A selection leaves the chooser alone; a cancel or an expiry closes it, including a selection
    // that was turned into an expiry above.
    if (outcome.kind != Outcome::Kind::selected && ended.presentation.dismiss) {
        ended.presentation.dismiss();
    }
    if (ended.completion) {
        ended.completion(std::move(outcome));
    }
}

}  // namespace lumora::mobile
