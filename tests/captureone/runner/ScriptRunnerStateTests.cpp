/*
 * Checks the layer that runs scripts one at a time, keeps a pause between them, enforces a minimum
 * time-out and turns results into replies, log lines and launch statistics. The executor is a
 * recording double that moves the shared virtual clock forward by each script's duration, so
 * pauses can be computed exactly. A sleep observer collects the pauses the runner asks for, while
 * the executor's own list shows when scripts really started and ended. The log is process-wide and
 * is cleared wherever a test compares its lines.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <deque>
#include <thread>

#include "captureone/runner/ScriptRunnerState.h"
#include "platform/Log.h"
#include "support/TestClock.h"

namespace lumora {
namespace {

using Outcome =
    std::expected<platform::ScriptExecutor::Result, platform::ScriptExecutor::LaunchError>;
using Failure = platform::ProcessRunner::Failure;

platform::ScriptExecutor::Result exited(int status, std::string output = {},
                                        std::string error = {}) {
    platform::ScriptExecutor::Result result;
    result.exitStatus = status;
    result.output = std::move(output);
    result.error = std::move(error);
    return result;
}

// Leaves the exit status at its default, since these failures are told by their kind and not by
// how the process exited.
platform::ScriptExecutor::Result failed(Failure failure, std::string error = {}) {
    platform::ScriptExecutor::Result result;
    result.failure = failure;
    result.error = std::move(error);
    return result;
}

// Answers from a queue (an exit 0 with "OK" when empty), takes `runDuration` of virtual time
// per script and records when each run started and ended and with which time-out.
class RecordingExecutor final : public platform::ScriptExecutor {
public:
    // Times are virtual seconds. The gap between one run's end and the next one's start is the
    // pause under test.
    struct Run {
        double startedAt = 0;
        double endedAt = 0;
        double timeout = 0;
    };

    explicit RecordingExecutor(platform::TestClock& clock) : clock_(clock) {}

    std::expected<Result, LaunchError> run(const platform::Script&, double timeout) override {
        // exchange returns the previous value, so true means another call has not left yet. The
        // finding is kept in a flag that is never reset, because an assertion belongs in the test
        // thread after the join.
        if (inside_.exchange(true)) {
            overlapped_ = true;
        }
        Run run{.startedAt = clock_.uptime(), .timeout = timeout};
        // Give a competing thread every chance to slip in if the lock let it.
        for (int pass = 0; pass < 50; ++pass) {
            std::this_thread::yield();
        }
        // Stands for the script's running time. The end is read afterwards, so a pause counted
        // from the start instead would show up as too short.
        clock_.advance(runDuration);
        run.endedAt = clock_.uptime();
        Outcome outcome = exited(0, "OK\n");
        {
            std::lock_guard lock(mutex_);
            runs_.push_back(run);
            // Recording the run and taking its answer happen under one lock, so run n gets the nth
            // queued answer as long as runs do not overlap.
            if (!scripted_.empty()) {
                outcome = std::move(scripted_.front());
                scripted_.pop_front();
            }
        }
        // Cleared last, so the whole run, clock advance and recording included, counts as inside.
        inside_ = false;
        return outcome;
    }

    void enqueue(Outcome outcome) {
        std::lock_guard lock(mutex_);
        scripted_.push_back(std::move(outcome));
    }
    std::vector<Run> runs() const {
        std::lock_guard lock(mutex_);
        return runs_;
    }
    bool overlapped() const { return overlapped_; }

    // Not guarded by the mutex, so tests set it before they start any threads.
    double runDuration = 0;

private:
    platform::TestClock& clock_;
    // Mutable so that the const reader runs() can lock it too.
    mutable std::mutex mutex_;
    std::deque<Outcome> scripted_;
    std::vector<Run> runs_;
    std::atomic<bool> inside_ = false;
    std::atomic<bool> overlapped_ = false;
};

class ScriptRunnerStateTest : public ::testing::Test {
protected:
    ScriptRunnerStateTest() {
        log::setEchoToStandardOutput(false);
        log::clearForTests();
        // Sleeps may come from several caller threads, hence the lock around the list.
        clock.setSleepObserver([this](double seconds) {
            std::lock_guard lock(sleepsMutex);
            sleeps.push_back(seconds);
        });
    }

    std::optional<std::string> run(double timeout = 1, double pacing = 0.1) {
        return runner.runAppleScript(Script{.templateName = "probe", .text = "return 1"}, timeout,
                                     pacing);
    }

    std::vector<double> takeSleeps() {
        // Returns the collected sleeps and empties the list, so each check sees just the pauses
        // since the last one.
        std::lock_guard lock(sleepsMutex);
        return std::exchange(sleeps, {});
    }

    static std::vector<std::string> loggedLines() {
        std::vector<std::string> lines;
        for (const auto& entry : log::recentEntries()) {
            lines.push_back(entry.text);
        }
        return lines;
    }

    platform::TestClock clock;
    RecordingExecutor executor{clock};
    ScriptRunnerState runner{executor, clock};
    std::mutex sleepsMutex;
    std::vector<double> sleeps;
};

TEST_F(ScriptRunnerStateTest, PausesBetweenTheEndOfOneScriptAndTheStartOfTheNext) {
    executor.runDuration = 0.3;
    run();
    EXPECT_TRUE(takeSleeps().empty()) << "the first script after start runs at once";

    // The first script ended 0.03 s ago, so 0.07 s of the 0.1 s pause remain to be slept.
    clock.advance(0.03);
    run();
    auto waited = takeSleeps();
    ASSERT_EQ(waited.size(), 1u);
    EXPECT_NEAR(waited[0], 0.07, 1e-9);
    const auto runs = executor.runs();
    EXPECT_NEAR(runs[1].startedAt - runs[0].endedAt, 0.1, 1e-9);

    // Half a second is longer than the pause, so nothing is left to wait for and no sleep is
    // requested, not even one of zero.
    clock.advance(0.5);
    run();
    EXPECT_TRUE(takeSleeps().empty());

    // The Lock's read-and-correct passes a shorter pause.
    clock.advance(0.005);
    run(1, ScriptRunnerState::lockPacingInterval);
    waited = takeSleeps();
    ASSERT_EQ(waited.size(), 1u);
    // The 0.005 s already passed and the 0.01 s slept make up the shorter interval of 0.015 s.
    EXPECT_NEAR(waited[0], 0.01, 1e-9);
}

TEST_F(ScriptRunnerStateTest, ConcurrentCallersRunOneAtATimeWithThePauseBetween) {
    executor.runDuration = 0.02;
    std::vector<std::thread> callers;
    // Four threads with ten calls each give the 40 runs expected below.
    for (int caller = 0; caller < 4; ++caller) {
        callers.emplace_back([this] {
            for (int call = 0; call < 10; ++call) {
                run();
            }
        });
    }
    for (auto& caller : callers) {
        caller.join();
    }
    EXPECT_FALSE(executor.overlapped());
    const auto runs = executor.runs();
    ASSERT_EQ(runs.size(), 40u);
    for (std::size_t index = 1; index < runs.size(); ++index) {
        // Each run is recorded before it leaves the executor, so without overlap the list is in
        // running order and neighbours can be compared. The small allowance covers rounding in the
        // summed clock.
        EXPECT_GE(runs[index].startedAt - runs[index - 1].endedAt, 0.1 - 1e-9) << index;
    }
}

TEST_F(ScriptRunnerStateTest, TimeOutsBelowTheMinimumRunWithTheMinimum) {
    // NaN compares false with everything, so a bare "less than 0.2" check would let it through.
    // The value 0.2 itself and the larger 8 pass unchanged.
    const std::vector<std::pair<double, double>> cases = {
        {0.05, 0.2}, {std::nan(""), 0.2}, {-1, 0.2}, {0.2, 0.2}, {8, 8}};
    for (const auto& [requested, effective] : cases) {
        clock.advance(1);
        run(requested);
        EXPECT_DOUBLE_EQ(executor.runs().back().timeout, effective) << requested;
    }
}

TEST_F(ScriptRunnerStateTest, RepliesAndFailures) {
    struct Case {
        std::string name;
        Outcome outcome;
        std::optional<std::string> reply;
        std::vector<std::string> logged;
    };
    // A reply exists only for exit status 0 with valid UTF-8; output that is not UTF-8 gives no
    // reply and no log line. In logged error output the final linefeed is trimmed, and a byte that
    // is not UTF-8 becomes the replacement character U+FFFD, so the log itself stays valid text.
    // Empty output is a reply of its own and must not be confused with a failure.
    const std::vector<Case> cases = {
        {"output kept untrimmed", exited(0, "  OK\n"), "  OK\n", {}},
        {"empty output is the empty text", exited(0, ""), "", {}},
        {"output that is not UTF-8", exited(0, "\xff\xfe"), std::nullopt, {}},
        {"script error",
         exited(1, "", "execution error: Capture One got an error: nope (-1728)\n"),
         std::nullopt,
         {"AppleScript failed: none execution error: Capture One got an error: nope (-1728)"}},
        {"time-out", failed(Failure::timedOut), std::nullopt, {"AppleScript failed: timedOut"}},
        {"output cap",
         failed(Failure::outputLimitExceeded, "x"),
         std::nullopt,
         {"AppleScript failed: outputLimitExceeded x"}},
        {"pipe failure with bad bytes in the error output",
         failed(Failure::inputOutput, "bad \xff"),
         std::nullopt,
         {"AppleScript failed: inputOutput bad \xEF\xBF\xBD"}},
        {"launch error",
         std::unexpected(platform::ScriptExecutor::LaunchError{"no such file"}),
         std::nullopt,
         {"AppleScript launch error: no such file"}},
    };
    for (const auto& testCase : cases) {
        // Each case compares the complete log, so lines of the case before must be gone.
        log::clearForTests();
        clock.advance(1);
        executor.enqueue(testCase.outcome);
        EXPECT_EQ(run(), testCase.reply) << testCase.name;
        EXPECT_EQ(loggedLines(), testCase.logged) << testCase.name;
    }
}

TEST_F(ScriptRunnerStateTest, AScriptHoldingANulByteIsRefusedBeforeItRuns) {
    // The length of 6 is needed: without it the constructor would stop at the NUL and leave just
    // "doc".
    const std::string withNul("doc\0id", 6);
    // The NUL sits in the text, in a single argument and in one element of a list. In the last two
    // the text itself is harmless, so only a look at the arguments can refuse them.
    const std::vector<Script> scripts = {
        Script{.templateName = "probe", .text = "return \"" + withNul + "\""},
        Script{.templateName = "probe", .arguments = {{"documentID", withNul}}, .text = "return 1"},
        Script{.templateName = "probe",
               .arguments = {{"paths", std::vector<std::string>{"a", withNul}}},
               .text = "return 1"},
    };
    for (const auto& script : scripts) {
        log::clearForTests();
        EXPECT_EQ(runner.runAppleScript(script, 1, 0.1), std::nullopt);
        EXPECT_EQ(loggedLines(), std::vector<std::string>{
                                     "AppleScript launch error: the script \"probe\" was not run: "
                                     "a value in it holds a NUL byte, which AppleScript cannot "
                                     "carry"});
    }
    // The refusal comes before the executor is reached, so no process sees a shortened script.
    EXPECT_TRUE(executor.runs().empty());
}

TEST_F(ScriptRunnerStateTest, AFailedLaunchStillStartsThePause) {
    executor.enqueue(std::unexpected(platform::ScriptExecutor::LaunchError{"no such file"}));
    run();
    takeSleeps();
    clock.advance(0.04);
    run();
    const auto waited = takeSleeps();
    ASSERT_EQ(waited.size(), 1u);
    // The failed launch counts as the end of a script: 0.04 s have passed since, so 0.06 s remain.
    EXPECT_NEAR(waited[0], 0.06, 1e-9);
}

TEST_F(ScriptRunnerStateTest, StatisticsLineCountsTheLaunchThatTriggersIt) {
    executor.enqueue(failed(Failure::timedOut));
    run();  // opens the window
    clock.advance(30);
    run();
    clock.advance(30);
    // Drops the time-out line that the first run logged, leaving the statistics line alone.
    log::clearForTests();
    run();
    // The launches come at 0, 30 and 60 seconds. The third completes the minute and is counted in
    // its own report, and the one time-out is that of the first launch.
    EXPECT_EQ(loggedLines(),
              std::vector<std::string>{"Lumora AppleScript launches/min: 3, timeouts: 1"});

    // The next window starts at that launch; a quiet stretch reports nothing until a launch.
    log::clearForTests();
    // Counted from the first launch, the new window opens at 60. Launches at 100 and 119.5 fall
    // inside it, the second at 59.5 seconds, just short of a report.
    clock.advance(40);
    run();
    clock.advance(19.5);
    run();
    EXPECT_TRUE(loggedLines().empty());
    clock.advance(100);
    run();
    // The launch at 219.5 reports itself and the two before it. The one at 60 belonged to the
    // earlier report and is not counted twice, and the number is a plain count, not scaled down to
    // the 159.5 seconds that passed.
    EXPECT_EQ(loggedLines(),
              std::vector<std::string>{"Lumora AppleScript launches/min: 3, timeouts: 0"});
}

}  // namespace
}  // namespace lumora
