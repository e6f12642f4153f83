/*
 * Runs scripts through real child processes to check the executor's arguments, standard input,
 * output cap and time-outs. A shell script written into a temporary folder takes the place of the
 * system runner and picks its behaviour from words in the script it receives. Most calls go
 * through ScriptRunnerState, which turns results into an optional reply and log lines, so the
 * tests check those two. The last test uses a fake process runner instead and compares the exact
 * call.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "captureone/runner/OsascriptExecutor.h"
#include "captureone/runner/ScriptRunnerState.h"
#include "platform/Log.h"
#include "platform/linux/BoundedProcessRunner.h"
#include "support/FakeProcessRunner.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"

namespace lumora {
namespace {

// Stands in for the system script runner: checks its arguments, then acts on what the script
// on standard input asks for, echoing any other script back unchanged.
constexpr const char* standInRunner = R"sh(#!/bin/sh
if [ "$#" -ne 3 ] || [ "$1" != "-l" ] || [ "$2" != "AppleScript" ] || [ "$3" != "-" ]; then
    echo "unexpected arguments: $*" >&2
    exit 64
fi
script=$(cat; printf x)
script=${script%x}
case "$script" in
    *HANG*) exec sleep 30 ;;
    *RAISE*) echo "execution error: Capture One got an error: boom (-2700)" >&2; exit 1 ;;
    *FLOOD*) exec head -c 67108865 /dev/zero ;;
esac
printf '%s' "$script"
)sh";

class OsascriptExecutorTest : public ::testing::Test {
protected:
    OsascriptExecutorTest() {
        log::setEchoToStandardOutput(false);
        log::clearForTests();
        testing::writeFile(standIn, standInRunner);
        ::chmod(standIn.c_str(), 0755);
    }

    std::optional<std::string> run(const std::string& text, double timeout = 5) {
        return runner.runAppleScript(Script{.templateName = "probe", .text = text}, timeout);
    }

    static std::vector<std::string> loggedLines() {
        std::vector<std::string> lines;
        for (const auto& entry : log::recentEntries()) {
            lines.push_back(entry.text);
        }
        return lines;
    }

    testing::TemporaryDirectory folder;
    std::filesystem::path standIn = folder / "osascript";
    // This runner is not given the test clock, so script time-outs pass in real time. The virtual
    // clock serves only ScriptRunnerState.
    platform::BoundedProcessRunner processRunner;
    OsascriptExecutor executor{processRunner, standIn};
    platform::TestClock clock;
    ScriptRunnerState runner{executor, clock};
};

TEST_F(OsascriptExecutorTest, SendsTheScriptAndALinefeedOnStandardInput) {
    const std::string script =
        "tell application id \"com.captureone.captureone16\"\n    return \"\\\"é\\\"\"\nend tell";
    EXPECT_EQ(run(script), script + "\n");
    EXPECT_TRUE(loggedLines().empty());
}

TEST_F(OsascriptExecutorTest, AScriptErrorIsAFailureWithItsMessageLogged) {
    EXPECT_FALSE(run("RAISE"));
    // The process ended by itself with status 1, so the failure kind reads "none" and the message
    // comes from standard error, without its final linefeed.
    EXPECT_EQ(loggedLines(), std::vector<std::string>{"AppleScript failed: none execution error: "
                                                      "Capture One got an error: boom (-2700)"});
}

TEST_F(OsascriptExecutorTest, AHangingScriptEndsAtTheMinimumTimeOut) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(run("HANG", 0.05));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    // The bound sits a little below 0.2 to allow for timer inaccuracy, yet far above the requested
    // 0.05. The upper bound of 5 proves that the 30-second sleep was cut short.
    EXPECT_GE(took.count(), 0.19) << "a time-out of 0.05 s runs with 0.2 s";
    EXPECT_LT(took.count(), 5.0);
    ASSERT_EQ(loggedLines().size(), 1u);
    EXPECT_EQ(loggedLines()[0], "AppleScript failed: timedOut");
}

TEST_F(OsascriptExecutorTest, OutputOverTheCapIsAFailure) {
    EXPECT_FALSE(run("FLOOD", 10));
    EXPECT_EQ(loggedLines(), std::vector<std::string>{"AppleScript failed: outputLimitExceeded"});
}

TEST_F(OsascriptExecutorTest, AMissingRunnerIsALaunchError) {
    OsascriptExecutor missing{processRunner, folder / "absent"};
    ScriptRunnerState missingRunner{missing, clock};
    EXPECT_FALSE(missingRunner.runAppleScript(Script{.text = "return 1"}, 1));
    ASSERT_EQ(loggedLines().size(), 1u);
    // Only the start is compared, since the rest of the line depends on the system's own error
    // text.
    EXPECT_TRUE(loggedLines()[0].starts_with("AppleScript launch error: ")) << loggedLines()[0];
}

TEST(OsascriptExecutorCallTest, RunsTheDefaultRunnerWithTheScriptOnStandardInput) {
    platform::FakeProcessRunner processRunner;
    processRunner.enqueue(platform::FakeProcessRunner::exited(0, "OK\n"));
    // No path is given, so this covers the default runner, which the other tests replace.
    OsascriptExecutor executor{processRunner};
    auto result = executor.run(Script{.templateName = "probe", .text = "return \"OK\""}, 0.75);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->output, "OK\n");
    // The script text appears only as input, with its linefeed added. The argument "-" tells the
    // runner to read it from there.
    const std::vector<platform::FakeProcessRunner::Call> expected = {{
        .executable = "/usr/bin/osascript",
        .arguments = {"-l", "AppleScript", "-"},
        .input = "return \"OK\"\n",
        .outputLimit = 67'108'864,
        .timeout = 0.75,
    }};
    EXPECT_EQ(processRunner.calls(), expected);
}

}  // namespace
}  // namespace lumora
