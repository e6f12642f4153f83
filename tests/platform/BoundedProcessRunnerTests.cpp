/*
 * Runs real programs through the process runner and checks what comes back: output, error text,
 * exit status, and whether the run failed by deadline or output limit. A program that cannot be
 * started gives a launch error instead of a result. Tests go through the fixture's run or shell,
 * which also check that the child is gone, while set-up and tear-down compare the number of open
 * descriptors. The later tests deal with descendants: a failed run ends them, a successful one
 * leaves them running. Scripts print a descendant's process ID so that the test can look for it
 * and kill it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/linux/BoundedProcessRunner.h"
#include "support/TemporaryDirectory.h"

namespace lumora::platform {
namespace {

using Failure = ProcessRunner::Failure;
using Outcome = std::expected<ProcessRunner::Result, ProcessRunner::LaunchError>;

// The count includes the descriptor that the directory iterator itself holds open. It is there at
// every call, so only the difference between two counts means anything.
long openDescriptorCount() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
}

// Each byte is 138 more than the last, modulo 251, so the text starts 0, 138, 25. It repeats only
// every 251 bytes, which is no divisor of usual buffer sizes, so a lost, doubled or swapped block
// changes the text.
std::string repeatedPattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t index = 0; index < size; ++index) {
        bytes[index] = static_cast<char>((index * 7919) % 251);
    }
    return bytes;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Whether the process ends within `seconds`, woken by its own process descriptor as soon as it
// does. A process already gone has ended.
bool endsWithin(pid_t pid, double seconds) {
    const int descriptor = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (descriptor < 0) {
        // Only a missing process counts as ended; any other error counts as still running, so the
        // caller's expectation fails instead of passing by accident.
        return errno == ESRCH;
    }
    pollfd exit{.fd = descriptor, .events = POLLIN, .revents = 0};
    // The descriptor becomes readable when the process ends. With zero seconds, poll returns at
    // once and merely tells whether it has ended already.
    const int ready = poll(&exit, 1, static_cast<int>(seconds * 1000));
    close(descriptor);
    return ready == 1;
}

// The process ID a script printed on its first line.
pid_t firstLineProcessID(const std::string& output) {
    // Without a newline the whole text is read. Text that does not start with a number gives 0, so
    // callers must check for a positive ID before they pass it to kill.
    return static_cast<pid_t>(std::atol(output.substr(0, output.find('\n')).c_str()));
}

// The deadline of runs that end by themselves; it only bounds a run gone wrong, and leaves a
// busy machine time enough.
constexpr double ampleTimeout = 5.0;

// Every run must leave no child behind and hand back every descriptor it opened.
class BoundedProcessRunnerTest : public ::testing::Test {
protected:
    // Counted once the runner exists, and compared again before it is destroyed, so descriptors it
    // holds for its whole life do not matter. A test that opens its own must close them before it
    // ends.
    void SetUp() override { descriptorsBefore_ = openDescriptorCount(); }
    void TearDown() override { EXPECT_EQ(openDescriptorCount(), descriptorsBefore_); }

    Outcome run(const std::string& executable, const std::vector<std::string>& arguments,
                std::string_view input = {}, double timeout = ampleTimeout,
                std::int64_t limit = ProcessRunner::standardOutputLimit) {
        Outcome outcome = runner_.run(executable, arguments, input, limit, timeout);
        if (outcome) {
            EXPECT_GT(outcome->processID, 0);
            // Cleared so that the value checked below can only come from this kill.
            errno = 0;
            // Signal 0 delivers nothing and only asks whether the process exists. A child that has
            // ended but was not waited for would still be found, so ESRCH shows that it was reaped
            // too.
            EXPECT_EQ(kill(outcome->processID, 0), -1)
                << "child " << outcome->processID << " survived";
            EXPECT_EQ(errno, ESRCH);
        }
        return outcome;
    }

    Outcome shell(const std::string& script, std::string_view input = {},
                  double timeout = ampleTimeout,
                  std::int64_t limit = ProcessRunner::standardOutputLimit) {
        return run("/bin/sh", {"-c", script}, input, timeout, limit);
    }

private:
    BoundedProcessRunner runner_;
    long descriptorsBefore_ = 0;
};

TEST_F(BoundedProcessRunnerTest, CatEchoesItsInputUnchanged) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty input reaches end of file at once", ""},
        {"quotes, backslashes, newlines and bytes that are not UTF-8",
         std::string("it's \"quoted\" \\ back\\\\slash\nnext line\r\n\xff\xfe\xc3(\0tail", 46)},
        {"more than a pipe buffer, so writing and draining interleave", repeatedPattern(300'000)},
    };
    for (const auto& [name, input] : cases) {
        SCOPED_TRACE(name);
        // 300,000 bytes are more than a pipe holds by default. If the runner wrote all its input
        // before reading, cat would block on its full output and both would wait for each other
        // until the deadline.
        const auto outcome = run("/bin/cat", {}, input);
        ASSERT_TRUE(outcome) << outcome.error().description;
        EXPECT_TRUE(outcome->succeeded());
        EXPECT_EQ(outcome->output.size(), input.size());
        // Compared as a condition so that a mismatch does not print both texts, which may be
        // 300,000 bytes long.
        EXPECT_TRUE(outcome->output == input);
        EXPECT_EQ(outcome->error, "");
    }
}

TEST_F(BoundedProcessRunnerTest, PassesArgumentsAsTheyAreWithoutAShell) {
    const std::vector<std::string> arguments = {"it's \"quoted\"",
                                                "back\\slash \\n",
                                                "new\nline",
                                                "\xff\xc3(not UTF-8",
                                                "$HOME `id` $(id) ; * | > out",
                                                "",
                                                "  spaced  "};
    // printf applies its format again for each further argument, so every argument comes out
    // followed by the separator 0x1f. One that was split, joined, dropped or expanded would change
    // the output; the empty one shows as a lone separator.
    std::vector<std::string> printfArguments = {"%s\x1f"};
    printfArguments.insert(printfArguments.end(), arguments.begin(), arguments.end());
    std::string expected;
    for (const auto& argument : arguments) {
        expected += argument + "\x1f";
    }
    const auto outcome = run("/usr/bin/printf", printfArguments);
    ASSERT_TRUE(outcome) << outcome.error().description;
    EXPECT_TRUE(outcome->succeeded());
    EXPECT_EQ(outcome->output, expected);
}

TEST_F(BoundedProcessRunnerTest, ReportsExitStatusAndStandardErrorWithoutFailure) {
    const auto outcome = shell("printf out; printf err >&2; exit 3");
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->exitStatus, 3);
    // A non-zero exit status is an ordinary result. failure is kept for runs that the runner had
    // to cut short, so succeeded() must look at both.
    EXPECT_EQ(outcome->failure, std::nullopt);
    EXPECT_FALSE(outcome->succeeded());
    EXPECT_EQ(outcome->output, "out");
    EXPECT_EQ(outcome->error, "err");
}

TEST_F(BoundedProcessRunnerTest, ChildSeesOnlyItsThreeStandardDescriptors) {
    // Opened without close-on-exec, as careless code elsewhere in the process might.
    const int inheritable = open("/dev/null", O_RDONLY);
    ASSERT_GE(inheritable, 0);
    // ls runs as the shell's child and lists the shell's descriptors, not its own.
    const auto outcome = shell("ls /proc/$$/fd");
    // Closed before the assertion, which may leave the test early and would then upset the
    // descriptor count in tear-down.
    close(inheritable);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->output, "0\n1\n2\n");
}

TEST_F(BoundedProcessRunnerTest, UnstartableExecutablesAreLaunchErrors) {
    testing::TemporaryDirectory folder;
    const auto notExecutable = folder / "notExecutable";
    testing::writeFile(notExecutable, "#!/bin/sh\necho ran\n");
    chmod(notExecutable.c_str(), 0644);
    const auto withoutInterpreterLine = folder / "withoutInterpreterLine";
    testing::writeFile(withoutInterpreterLine, "echo ran\n");
    // Executable, but without a "#!" line the kernel refuses to start it. Launch functions such as
    // execvp would then pass it to /bin/sh, and the script would run after all.
    chmod(withoutInterpreterLine.c_str(), 0755);

    struct Case {
        std::string name;
        std::string executable;
        std::vector<std::string> arguments;
    };
    const std::vector<Case> cases = {
        {"missing file", (folder / "missing").string(), {}},
        {"no execute permission", notExecutable.string(), {}},
        {"a folder", folder.path().string(), {}},
        {"a text without interpreter line is not handed to a shell",
         withoutInterpreterLine.string(),
         {}},
        {"an argument with a NUL byte would be cut short",
         "/usr/bin/printf",
         {std::string("%s", 2), std::string("a\0; rm -rf /", 12)}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto outcome = run(testCase.executable, testCase.arguments);
        // The error side of the result: nothing ran, so there is no exit status or output to look
        // at.
        ASSERT_FALSE(outcome);
        EXPECT_NE(outcome.error().description, "");
    }
}

TEST_F(BoundedProcessRunnerTest, OverrunningTheDeadlineTerminatesTheChild) {
    struct Case {
        std::string name;
        double timeout;
        bool callerBlocksTerminate;
    };
    const std::vector<Case> cases = {
        {"short deadline", 0.2, false},
        {"zero is the shortest deadline", 0, false},
        {"negative is the shortest deadline", -1, false},
        {"a caller's blocked SIGTERM does not pass to the child", 0.1, true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        sigset_t terminate;
        sigset_t previous;
        sigemptyset(&terminate);
        sigaddset(&terminate, SIGTERM);
        // A blocked signal stays blocked across fork and exec. Unless the runner resets the mask,
        // sleep would not react to SIGTERM and would end by SIGKILL, which the exit status below
        // would show.
        if (testCase.callerBlocksTerminate) {
            pthread_sigmask(SIG_BLOCK, &terminate, &previous);
        }
        const auto start = std::chrono::steady_clock::now();
        const auto outcome = run("/bin/sleep", {"5"}, {}, testCase.timeout);
        const double elapsed = secondsSince(start);
        // The mask is restored before any assertion can leave the test, so later tests do not run
        // with SIGTERM blocked.
        if (testCase.callerBlocksTerminate) {
            pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        }
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->failure, Failure::timedOut);
        // For a child ended by a signal, exitStatus holds the signal's number.
        EXPECT_EQ(outcome->exitStatus, SIGTERM);
        // Timeouts of zero and below are held to at least 0.01 seconds: max(-1, 0.01) is 0.01,
        // while max(0.2, 0.01) stays 0.2.
        EXPECT_GE(elapsed, std::max(testCase.timeout, 0.01));
    }
}

TEST_F(BoundedProcessRunnerTest, ChildIgnoringTerminateIsKilledAfterAQuarterSecond) {
    const double timeout = 0.5;
    Outcome outcome;
    double elapsed = 0;
    // A shell that had not installed its trap by the deadline dies of SIGTERM and proves
    // nothing; its "ready" before the deadline shows the trap was in place.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto start = std::chrono::steady_clock::now();
        // An ignored signal stays ignored across exec, so sleep does not react to SIGTERM either.
        // The text is printed only after the trap is set.
        outcome = shell("trap '' TERM; printf ready; exec /bin/sleep 5", {}, timeout);
        elapsed = secondsSince(start);
        // A launch error ends the loop as well, since trying again only helps against a slow
        // start.
        if (!outcome || outcome->output == "ready") {
            break;
        }
    }
    ASSERT_TRUE(outcome);
    ASSERT_EQ(outcome->output, "ready");
    EXPECT_EQ(outcome->failure, Failure::timedOut);
    EXPECT_EQ(outcome->exitStatus, SIGKILL);
    // SIGTERM goes out at 0.5 seconds and SIGKILL a quarter second later, so the run takes at
    // least 0.75 seconds.
    EXPECT_GE(elapsed, timeout + 0.25);
}

TEST_F(BoundedProcessRunnerTest, OutputBeyondTheLimitIsAFailure) {
    struct Case {
        std::string name;
        std::string script;
        std::int64_t limit;
        std::optional<Failure> failure;
    };
    // The limit is inclusive and applies to each stream separately: 100,000 bytes pass with a
    // limit of 100,000 and fail with 99,999. In the last case the small standard output does not
    // keep the flooded error stream from failing the run.
    const std::vector<Case> cases = {
        {"exactly the limit is kept whole", "exec /usr/bin/head -c 100000 /dev/zero", 100'000,
         std::nullopt},
        {"one byte more", "exec /usr/bin/head -c 100000 /dev/zero", 99'999,
         Failure::outputLimitExceeded},
        {"a flooding standard error counts by itself", "printf small; exec /usr/bin/yes >&2",
         100'000, Failure::outputLimitExceeded},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto outcome = shell(testCase.script, {}, ampleTimeout, testCase.limit);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->failure, testCase.failure);
        // Holds for failed runs too: what is kept of either stream stays within the limit.
        EXPECT_LE(static_cast<std::int64_t>(outcome->output.size()), testCase.limit);
        EXPECT_LE(static_cast<std::int64_t>(outcome->error.size()), testCase.limit);
        if (!testCase.failure) {
            EXPECT_EQ(outcome->output, std::string(100'000, '\0'));
            EXPECT_EQ(outcome->exitStatus, 0);
        }
    }
}

TEST_F(BoundedProcessRunnerTest, FloodedStreamKeepsWhatCameBeforeTheCrossingRead) {
    const auto outcome = run("/usr/bin/yes", {}, {}, ampleTimeout, 100'000);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->failure, Failure::outputLimitExceeded);
    EXPECT_EQ(outcome->exitStatus, SIGTERM);
    // Output read before the limit was crossed is handed back along with the failure and not
    // thrown away.
    ASSERT_GT(outcome->output.size(), 0u);
    // yes prints nothing but "y" and a newline in turn, so whole lines make an even number of
    // bytes.
    EXPECT_EQ(outcome->output.size() % 2, 0u);
    EXPECT_EQ(outcome->output.find_first_not_of("y\n"), std::string::npos);
}

TEST_F(BoundedProcessRunnerTest, ChildThatClosesItsInputEarlyIsNoFailure) {
    // Far more than a pipe holds, so the runner still has input left to write when the child
    // closes its end, and the write fails with a broken pipe.
    const std::string input = repeatedPattern(1'000'000);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"closes standard input, then answers", "exec 0<&-; /bin/sleep 0.05; printf done"},
        {"exits without reading", "printf done"},
    };
    for (const auto& [name, script] : cases) {
        SCOPED_TRACE(name);
        // The default disposition of SIGPIPE would end this test process if it were raised.
        const auto outcome = shell(script, input);
        ASSERT_TRUE(outcome);
        EXPECT_TRUE(outcome->succeeded());
        EXPECT_EQ(outcome->output, "done");
        sigset_t pending;
        sigpending(&pending);
        // A runner that blocks SIGPIPE while writing must also take back the signal it caused.
        // Left pending, it would strike the caller as soon as it was unblocked.
        EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
    }
}

TEST_F(BoundedProcessRunnerTest, ChildThatClosesItsOutputsButRunsOnIsStillTerminated) {
    // Closing both outputs gives the runner end of file on each pipe while the child lives on. End
    // of file must not be taken for the child's end, or the wait for it would have no deadline.
    const auto outcome = shell("printf early; exec >&- 2>&-; exec /bin/sleep 5", {}, 0.3);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->output, "early");
    EXPECT_EQ(outcome->failure, Failure::timedOut);
    EXPECT_EQ(outcome->exitStatus, SIGTERM);
}

TEST_F(BoundedProcessRunnerTest, DescendantHoldingTheOutputRunsToTheDeadlineKeepingExitStatus) {
    // The deadline leaves the shell ample time to start its descendant and exit, even on a busy
    // machine.
    const auto outcome = shell("/bin/sleep 5 & echo $!; exit 0", {}, 1.0);
    ASSERT_TRUE(outcome);
    const pid_t descendant = static_cast<pid_t>(std::atol(outcome->output.c_str()));
    // The check matters: kill with 0 would signal the test's own process group, and with a
    // negative number a whole other group.
    if (descendant > 0) {
        kill(descendant, SIGKILL);
    }
    EXPECT_EQ(outcome->failure, Failure::timedOut);
    EXPECT_EQ(outcome->exitStatus, 0);
    EXPECT_GT(descendant, 0);
}

TEST_F(BoundedProcessRunnerTest, FailedRunEndsEveryDescendantOfTheChild) {
    // With all three streams redirected the descendant holds none of the runner's pipes, so the
    // end of the output says nothing about it. The script then prints its process ID as the first
    // line.
    const std::string detached = "</dev/null >/dev/null 2>&1 & echo $!; ";
    struct Case {
        std::string name;
        std::string script;
        double timeout;
        std::int64_t limit;
        Failure failure;
    };
    // The cases differ in who is left when the run fails: a descendant whose parent has already
    // exited, one beside a living child, one that only SIGKILL can end, and one beside a child
    // stopped for its output and not for its time.
    const std::vector<Case> cases = {
        {"the child exits while its descendant holds the output", "/bin/sleep 30 & echo $!; exit 0",
         0.5, ProcessRunner::standardOutputLimit, Failure::timedOut},
        {"the child overruns after starting a detached descendant",
         "/bin/sleep 30 " + detached + "exec /bin/sleep 30", 0.5,
         ProcessRunner::standardOutputLimit, Failure::timedOut},
        {"the descendant ignores the terminate request",
         "/bin/sh -c \"trap '' TERM; exec /bin/sleep 30\" " + detached + "exec /bin/sleep 30", 1.0,
         ProcessRunner::standardOutputLimit, Failure::timedOut},
        {"the child floods its output after starting a descendant",
         "/bin/sleep 30 " + detached + "exec /usr/bin/yes", ampleTimeout, 100'000,
         Failure::outputLimitExceeded},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto outcome = shell(testCase.script, {}, testCase.timeout, testCase.limit);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->failure, testCase.failure);
        // In the flooding case the ID is followed by lines from yes, so only the first line is
        // read.
        const pid_t descendant = firstLineProcessID(outcome->output);
        ASSERT_GT(descendant, 0);
        // SIGKILL has been sent when the run returns; only its delivery is waited for here.
        EXPECT_TRUE(endsWithin(descendant, ampleTimeout)) << "descendant " << descendant;
        // Clears up if the expectation above failed; for a process already gone, the call merely
        // returns an error.
        kill(descendant, SIGKILL);
    }
}

TEST_F(BoundedProcessRunnerTest, SucceededRunLeavesWhatTheChildStartedRunning) {
    // As xdg-open leaves the application it opened a file with.
    const auto outcome = shell("/bin/sleep 30 </dev/null >/dev/null 2>&1 & echo $!");
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->succeeded());
    const pid_t started = firstLineProcessID(outcome->output);
    ASSERT_GT(started, 0);
    // Zero seconds means one look without waiting: the process must still be there right after the
    // run.
    EXPECT_FALSE(endsWithin(started, 0));
    // Nothing else ends it, and it would otherwise outlive the test by up to 30 seconds.
    kill(started, SIGKILL);
}

}  // namespace
}  // namespace lumora::platform
