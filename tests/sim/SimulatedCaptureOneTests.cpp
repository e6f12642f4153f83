/*
 * Exercises a simulated application that answers scripts by template name, appears in a fake
 * workspace, and keeps sessions as real folders. A script run first meets any injected fault that
 * applies, and otherwise gets the template's normal answer. Waiting is measured on the test clock,
 * so time-outs can be checked exactly. The later tests cover documents and capture numbering,
 * where the files already on disk decide which number a newly started instance uses next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "sim/SimulatedCaptureOne.h"
#include "support/FakeWorkspace.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"

namespace lumora::sim {
namespace {

using Failure = platform::ProcessRunner::Failure;

class SimulatedCaptureOneTest : public ::testing::Test {
protected:
    // Recording is switched on before any test body runs a script, because templateNamesRun is
    // checked afterwards.
    SimulatedCaptureOneTest() { captureOne.recordScriptsRun(); }

    // The text is the same for each script, so differing answers can come only from the template
    // name.
    platform::Script script(std::string templateName) {
        return platform::Script{.templateName = std::move(templateName), .text = "-- unused"};
    }

    // The clock and workspace must stay above captureOne, which is constructed with both and is
    // destroyed before them.
    platform::TestClock clock;
    platform::FakeWorkspace workspace;
    SimulatedCaptureOne captureOne{clock, &workspace};
};

// The simulation is running as soon as it is constructed, so the first check needs no launch().
// Activating by process ID works while it runs and is refused once it has quit.
TEST_F(SimulatedCaptureOneTest, ListsItselfAmongTheRunningApplicationsWhileRunning) {
    auto applications = workspace.runningApplications();
    ASSERT_EQ(applications.size(), 1u);
    EXPECT_EQ(applications[0].localizedName, "Capture One");
    EXPECT_TRUE(applications[0].bundleIdentifier->starts_with("com.captureone."));
    EXPECT_FALSE(applications[0].isActive);

    EXPECT_TRUE(workspace.activate(applications[0].processID));
    EXPECT_TRUE(workspace.runningApplications()[0].isActive);

    captureOne.quit();
    EXPECT_TRUE(workspace.runningApplications().empty());
    EXPECT_FALSE(workspace.activate(applications[0].processID));
    captureOne.launch();
    EXPECT_EQ(workspace.runningApplications().size(), 1u);
}

TEST_F(SimulatedCaptureOneTest, AnnouncesItsLaunchOnTheWorkspace) {
    std::vector<platform::RunningApplication> launched;
    const auto observer = workspace.notificationCenter().addObserver(
        std::string(platform::applicationDidLaunchNotification),
        [&](const platform::Notification& notification) {
            // The cast throws if the notification carries another type, so the test also pins down
            // what observers receive.
            launched.push_back(std::any_cast<platform::RunningApplication>(notification.object));
        });
    // Launching while already running must announce nothing; only the launch after quit() counts,
    // which gives exactly one entry.
    captureOne.launch();
    EXPECT_TRUE(launched.empty()) << "already running";

    captureOne.quit();
    captureOne.launch();
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], workspace.runningApplications().at(0));
}

TEST_F(SimulatedCaptureOneTest, AnswersByTemplateAsTheScriptRunnerPrints) {
    auto result = captureOne.run(script("applicationName"), 1);
    ASSERT_TRUE(result);
    // The answer ends with a line break, as printed output does, so code reading it has to strip
    // one.
    EXPECT_EQ(result->output, "Capture One\n");
    EXPECT_EQ(result->exitStatus, 0);
    EXPECT_EQ(captureOne.templateNamesRun(), std::vector<std::string>{"applicationName"});
}

TEST_F(SimulatedCaptureOneTest, UnknownTemplatesFailNamingTheTemplate) {
    auto result = captureOne.run(script("noSuchTemplate"), 1);
    // A failed script still yields a result. The failure shows in the exit status and the error
    // text, not in a missing result.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->exitStatus, 1);
    EXPECT_NE(result->error.find("\"noSuchTemplate\""), std::string::npos) << result->error;
}

TEST_F(SimulatedCaptureOneTest, ScriptsFailWhileNotRunning) {
    captureOne.quit();
    auto result = captureOne.run(script("applicationName"), 1);
    ASSERT_TRUE(result);
    EXPECT_NE(result->exitStatus, 0);
    EXPECT_NE(result->error.find("-600"), std::string::npos);
}

// Runs one template under each kind of fault. A run takes the shorter of reply delay and time-out:
// a delay of 3 with a time-out of 0.48 ends at 0.48 as timed out, while a delay of 0.3 with a
// time-out of 1 ends at 0.3 with the normal answer. An error reply differs from a script error in
// that it exits with 0 and puts its text in the output.
TEST_F(SimulatedCaptureOneTest, InjectedFaults) {
    struct Case {
        std::string name;
        SimulatedFault fault;
        double timeout;
        double expectedElapsed;
        // In each case exactly one of these two is set: a run that timed out has no exit status,
        // and one that finished has no failure.
        std::optional<Failure> failure;
        std::optional<std::int32_t> exitStatus;
        std::string output;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"no reply reaches the time-out",
         {.kind = SimulatedFault::Kind::noReply},
         0.65,
         0.65,
         Failure::timedOut,
         std::nullopt,
         "",
         ""},
        {"a reply slower than the time-out",
         {.kind = SimulatedFault::Kind::delayedReply, .delay = 3},
         0.48,
         0.48,
         Failure::timedOut,
         std::nullopt,
         "",
         ""},
        {"a slow reply",
         {.kind = SimulatedFault::Kind::delayedReply, .delay = 0.3},
         1,
         0.3,
         std::nullopt,
         0,
         "Capture One\n",
         ""},
        {"a script error",
         {.kind = SimulatedFault::Kind::nonZeroExit, .text = "boom (-1728)"},
         1,
         0,
         std::nullopt,
         1,
         "",
         "boom (-1728)\n"},
        {"an error reply",
         {.kind = SimulatedFault::Kind::errorReply, .text = "NO_ALBUM"},
         1,
         0,
         std::nullopt,
         0,
         "ERROR:NO_ALBUM\n",
         ""},
    };
    for (const auto& testCase : cases) {
        captureOne.injectFault(testCase.fault, "applicationName");
        // The clock runs on from case to case, so the time taken is a difference. The small
        // tolerance below absorbs rounding in the subtraction.
        const double before = clock.uptime();
        auto result = captureOne.run(script("applicationName"), testCase.timeout);
        ASSERT_TRUE(result) << testCase.name;
        EXPECT_NEAR(clock.uptime() - before, testCase.expectedElapsed, 1e-9) << testCase.name;
        EXPECT_EQ(result->failure, testCase.failure) << testCase.name;
        EXPECT_EQ(result->exitStatus, testCase.exitStatus) << testCase.name;
        EXPECT_EQ(result->output, testCase.output) << testCase.name;
        EXPECT_EQ(result->error, testCase.error) << testCase.name;
    }
}

// The fault is limited to two runs of one template. Running another template first gets a normal
// answer and doesn't use up the count, so the next two runs fail and the third succeeds.
TEST_F(SimulatedCaptureOneTest, FaultsLastForTheirCountAndOnlyForTheirTemplate) {
    captureOne.injectFault({.kind = SimulatedFault::Kind::errorReply, .remaining = 2},
                           "applicationName");
    // No document is open, so the name is empty and just the line break remains.
    EXPECT_EQ(captureOne.run(script("currentDocumentName"), 1)->output, "\n");
    EXPECT_EQ(captureOne.run(script("applicationName"), 1)->output, "ERROR:\n");
    EXPECT_EQ(captureOne.run(script("applicationName"), 1)->output, "ERROR:\n");
    EXPECT_EQ(captureOne.run(script("applicationName"), 1)->output, "Capture One\n");

    // Without a template name a fault hits every template, until cleared.
    captureOne.injectFault({.kind = SimulatedFault::Kind::noReply, .remaining = std::nullopt});
    EXPECT_EQ(captureOne.run(script("currentDocumentName"), 1)->failure, Failure::timedOut);
    EXPECT_EQ(captureOne.run(script("applicationName"), 1)->failure, Failure::timedOut);
    captureOne.clearFaults();
    EXPECT_FALSE(captureOne.run(script("applicationName"), 1)->failure);
}

TEST_F(SimulatedCaptureOneTest, SessionsHaveTheirFoldersOnDisk) {
    testing::TemporaryDirectory folder;
    const auto first = captureOne.openSession(folder / "Shoot");
    const auto second = captureOne.openDocument("Archive", "catalog");
    for (const char* child : {"Capture", "Selects", "Output"}) {
        EXPECT_TRUE(std::filesystem::is_directory(folder / "Shoot" / child)) << child;
    }
    // An ASSERT inside the lambda leaves only the lambda, not the test.
    captureOne.withState([&](SimulatedCaptureOneState& state) {
        ASSERT_EQ(state.documents.size(), 2u);
        EXPECT_EQ(state.documents[0].name, "Shoot");
        EXPECT_EQ(state.documents[1].kind, "catalog");
        // Opening a second document doesn't make it current; the first stays current until it is
        // closed, and then the other takes over.
        EXPECT_EQ(state.currentDocument()->identifier, first);
    });
    captureOne.closeDocument(first);
    captureOne.withState([&](SimulatedCaptureOneState& state) {
        EXPECT_EQ(state.currentDocument()->identifier, second);
    });
}

// Covers numbering in three instances that share one folder but no memory. The first makes 1 and
// 2. The second must learn from the folder to go on at 3. The third finds 9 as the highest number
// and goes on at 10.
TEST_F(SimulatedCaptureOneTest, ASessionKeepsCountingAcrossARestartAndNeverWritesOverACapture) {
    namespace fs = std::filesystem;
    testing::TemporaryDirectory folder;
    const auto captures = folder / "Shoot" / "Capture";
    const auto firstSession = captureOne.openSession(folder / "Shoot");
    ASSERT_EQ(captureOne.captureOnCamera(firstSession), captures / "Capture_0001.CR3");
    ASSERT_EQ(captureOne.captureOnCamera(firstSession), captures / "Capture_0002.CR3");
    // The temporary stream closes at the end of the statement, so the time read next is that of
    // the finished file. The known content and the time together reveal any later rewrite.
    std::ofstream(captures / "Capture_0001.CR3", std::ios::binary | std::ios::trunc) << "first";
    const auto firstWritten = fs::last_write_time(captures / "Capture_0001.CR3");

    // Capture One started again on the same session.
    SimulatedCaptureOne restarted{clock, &workspace};
    const auto again = restarted.openSession(folder / "Shoot");
    EXPECT_EQ(restarted.captureOnCamera(again), captures / "Capture_0003.CR3");
    std::ifstream first(captures / "Capture_0001.CR3", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "first");
    EXPECT_EQ(fs::last_write_time(captures / "Capture_0001.CR3"), firstWritten);

    // A file already at the next number (another program's, or a gap the counter was set
    // back to) is stepped over, and the numbering goes on from the highest.
    std::ofstream(captures / "Capture_0004.CR3") << "kept";
    std::ofstream(captures / "Capture_0009.NEF") << "kept";
    std::ofstream(captures / "Other_0050.CR3") << "kept";
    // This instance made 3 last, finds 4 taken and uses 5. It doesn't jump past the 9, since 5 is
    // free.
    EXPECT_EQ(restarted.captureOnCamera(again), captures / "Capture_0005.CR3");
    SimulatedCaptureOne third{clock, &workspace};
    // A file counts whatever its extension, so Capture_0009.NEF raises the number to 10, but
    // Other_0050.CR3 has another prefix and is ignored.
    EXPECT_EQ(third.captureOnCamera(third.openSession(folder / "Shoot")),
              captures / "Capture_0010.CR3");
    std::ifstream kept(captures / "Capture_0004.CR3");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
}

}  // namespace
}  // namespace lumora::sim
