#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/Clock.h"
#include "platform/Executor.h"
#include "platform/Observable.h"
#include "platform/RunLoop.h"
#include "workspace/AutomaticSaves.h"
#include "workspace/StatusKind.h"
#include "workspace/WorkspaceBusyOwners.h"
#include "workspace/WorkspaceProcessState.h"

namespace lumora {

// What a feature controller gets from its strip: the change signal, the main run loop, the
// background executor, the clock, the process-wide state and the busy owners. Work handed to
// it runs only while the strip lives, so a controller never outlives the work it started.
class WorkspaceContext {
public:
    WorkspaceContext(platform::RunLoop& runLoop, platform::Executor& executor,
                     platform::Clock& clock, WorkspaceProcessState& processState,
                     WorkspaceBusyOwners& busyOwners, platform::Observable& changes,
                     const WorkspaceProcessState::Lifeline& strip, std::string& statusMessage,
                     StatusStamp& statusStamp)
        : runLoop_(runLoop),
          executor_(executor),
          clock_(clock),
          processState_(processState),
          busyOwners_(busyOwners),
          changes_(changes),
          strip_(strip),
          statusMessage_(statusMessage),
          statusStamp_(statusStamp) {}

    platform::Clock& clock() const { return clock_; }
    // The loop and executor themselves, for an engine that schedules its own work and guards
    // it itself (it is the strip's and goes with it).
    platform::RunLoop& runLoop() const { return runLoop_; }
    platform::Executor& executor() const { return executor_; }
    WorkspaceProcessState& processState() const { return processState_; }
    WorkspaceBusyOwners& busyOwners() const { return busyOwners_; }

    void announceChange() const { changes_.notifyChanged(); }
    // Assigns and announces only when the value really changed.
    template <typename State, typename T, typename V>
    void publish(State& state, T State::*field, V&& value) const {
        T next(std::forward<V>(value));
        if (state.*field == next) {
            return;
        }
        state.*field = std::move(next);
        announceChange();
    }
    // The strip's status line, shared by every feature. The same text of the same kind again
    // is no new message; a writer that knows whether its text reports a failure says so.
    const std::string& statusMessage() const { return statusMessage_; }
    void showStatus(std::string text, StatusKind kind = StatusKind::outcome) const {
        if (statusMessage_ == text && statusStamp_.kind == kind) {
            return;
        }
        if (kind != StatusKind::reading && kind != StatusKind::note) {
            outcome_ = text;
            outcomeKind_ = kind;
            outcomeShownAt_ = clock_.uptime();
        }
        if (kind == StatusKind::failure) {
            ++failuresShown_;
        }
        statusMessage_ = std::move(text);
        statusStamp_ = {.kind = kind, .serial = statusStamp_.serial + 1};
        announceChange();
    }
    // The latest text that is neither a reading nor a note: what the line keeps showing while
    // the live reads follow it.
    const std::string& shownOutcome() const { return outcome_; }
    StatusKind shownOutcomeKind() const { return outcomeKind_; }
    // Failures the line was given so far.
    std::uint64_t failuresShown() const { return failuresShown_; }
    void showFailure(std::string text) const { showStatus(std::move(text), StatusKind::failure); }
    // A failure that stands until its condition ends (the Lock blind to captures, changes that
    // can't be saved), said once as it begins. It never takes the line from a newer outcome: an
    // outcome shown less than statusOutcomeHold seconds ago keeps its time, and the standing
    // failure follows when that time is up, unless it has ended by then or another one took its
    // place.
    void showStanding(std::string text) const {
        standingTimer_.cancel();
        // The live reads that follow an outcome leave it on the line.
        const bool outcomeHolds = clock_.uptime() - outcomeShownAt_ < statusOutcomeHold;
        if (!outcomeHolds || statusMessage_ == text) {
            pendingStanding_.reset();
            showFailure(std::move(text));
            return;
        }
        pendingStanding_ = std::move(text);
        standingTimer_ = after(statusOutcomeHold - (clock_.uptime() - outcomeShownAt_), [this] {
            if (auto pending = std::exchange(pendingStanding_, std::nullopt)) {
                showStanding(std::move(*pending));
            }
        });
    }
    // The standing failure's condition ended: true when the line said it and still shows it as
    // the latest outcome, so the caller tells that it no longer holds; one still waiting is
    // dropped unsaid.
    bool endStanding(const std::string& text) const {
        if (pendingStanding_ == text) {
            standingTimer_.cancel();
            pendingStanding_.reset();
            return false;
        }
        return outcome_ == text;
    }
    // The writes no user action asked for, and the one standing failure they raise.
    AutomaticSaves& automaticSaves() const { return automaticSaves_; }

    // Runs on the main run loop while the strip lives.
    void post(std::function<void()> work) const {
        runLoop_.post([strip = strip_, work = std::move(work)] {
            if (strip.lock()) {
                work();
            }
        });
    }
    // A one-shot wait on the run loop.
    platform::TimerHandle after(double seconds, std::function<void()> work) const {
        return runLoop_.schedule(seconds, 0, false, [strip = strip_, work = std::move(work)] {
            if (strip.lock()) {
                work();
            }
        });
    }
    // A repeating timer; each firing only posts the work, so the timer never waits for a
    // previous firing's work.
    platform::TimerHandle every(double seconds, double tolerance,
                                std::function<void()> work) const {
        auto& runLoop = runLoop_;
        return runLoop_.schedule(seconds, tolerance, true,
                                 [strip = strip_, &runLoop, work = std::move(work)] {
                                     runLoop.post([strip, work] {
                                         if (strip.lock()) {
                                             work();
                                         }
                                     });
                                 });
    }
    // Runs `work` on the executor and hands its result to `done` on the main run loop, unless
    // the strip is gone by then.
    template <typename Work, typename Done>
    void runInBackground(Work work, Done done) const {
        runOn(executor_, std::move(work), std::move(done));
    }
    // The same on an executor of the caller's choosing (work that must not hold up the shared
    // one).
    template <typename Work, typename Done>
    void runOn(platform::Executor& executor, Work work, Done done) const {
        auto& runLoop = runLoop_;
        executor.submit(
            [work = std::move(work), done = std::move(done), strip = strip_, &runLoop]() mutable {
                auto result = work();
                runLoop.post([strip, done = std::move(done), result = std::move(result)]() mutable {
                    if (strip.lock()) {
                        done(std::move(result));
                    }
                });
            });
    }

private:
    platform::RunLoop& runLoop_;
    platform::Executor& executor_;
    platform::Clock& clock_;
    WorkspaceProcessState& processState_;
    WorkspaceBusyOwners& busyOwners_;
    platform::Observable& changes_;
    std::weak_ptr<DockViewModel*> strip_;
    std::string& statusMessage_;
    StatusStamp& statusStamp_;
    mutable std::string outcome_;
    mutable StatusKind outcomeKind_ = StatusKind::outcome;
    mutable double outcomeShownAt_ = -statusOutcomeHold;
    mutable std::uint64_t failuresShown_ = 0;
    mutable std::optional<std::string> pendingStanding_;
    mutable platform::TimerHandle standingTimer_;
    mutable AutomaticSaves automaticSaves_{*this};
};

}  // namespace lumora
