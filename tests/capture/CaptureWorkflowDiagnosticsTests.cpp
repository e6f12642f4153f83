/*
 * Checks the timing report that a capture run leaves behind: reset names the mode and empties the
 * event list, append adds events, and writeReport stores them as JSON in
 * logs/capture-mode-latest.json below the given folder. A failed write does not reach the caller,
 * so the second test looks for it in the log instead.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "capture/CaptureWorkflowDiagnostics.h"
#include "platform/Log.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"

namespace lumora {
namespace {

TEST(CaptureWorkflowDiagnostics, ReportIsTheStoredFileFormWithTheLast500Events) {
    testing::TemporaryDirectory root;
    platform::TestClock clock;
    CaptureWorkflowDiagnostics diagnostics(CaptureWorkflowDiagnostics::reportPath(root.path()),
                                           clock);
    diagnostics.reset("Exposure bracket");
    diagnostics.append("dropped", 9);
    // Brings the total to 501 events: one "dropped", 498 numbered writes, the focus move and the
    // result. That is one over the limit, so the oldest falls out. The write with index 0 moves to
    // the front, and the last two events land at 498 and 499.
    for (int index = 0; index < 498; ++index) {
        diagnostics.append("exposure write", index);
    }
    diagnostics.append("focus move", 0.25);
    diagnostics.append("result", 0, std::string("ERROR:-50:refused"));
    diagnostics.writeReport();

    const std::string bytes = testing::readFile(root / "logs/capture-mode-latest.json");
    const auto report = nlohmann::json::parse(bytes);
    EXPECT_EQ(report["mode"], "Exposure bracket");
    EXPECT_EQ(report["date"], iso8601String(clock.now()));
    ASSERT_EQ(report["events"].size(), 500u) << "only the last 500 events";
    EXPECT_EQ(report["events"][0]["phase"], "exposure write");
    EXPECT_EQ(report["events"][0]["seconds"], 0);
    EXPECT_EQ(report["events"][498], (nlohmann::json{{"phase", "focus move"}, {"seconds", 0.25}}))
        << "an event without detail has no key";
    EXPECT_EQ(
        report["events"][499],
        (nlohmann::json{{"detail", "ERROR:-50:refused"}, {"phase", "result"}, {"seconds", 0}}));
    // Pretty-printed with sorted keys.
    EXPECT_LT(bytes.find("\"date\""), bytes.find("\"events\""));
    EXPECT_LT(bytes.find("\"events\""), bytes.find("\"mode\""));
    EXPECT_NE(bytes.find("\n  "), std::string::npos);

    diagnostics.reset("Focus bracket");
    diagnostics.writeReport();
    const auto next =
        nlohmann::json::parse(testing::readFile(root / "logs/capture-mode-latest.json"));
    EXPECT_EQ(next["mode"], "Focus bracket");
    EXPECT_TRUE(next["events"].empty()) << "each run starts empty and overwrites the report";
}

TEST(CaptureWorkflowDiagnostics, AFailedWriteIsLoggedOnly) {
    testing::TemporaryDirectory root;
    // A plain file named logs keeps the report's folder from being created, which forces the write
    // to fail.
    testing::writeFile(root / "logs", "a file where the folder should be");
    platform::TestClock clock;
    log::setEchoToStandardOutput(false);
    log::clearForTests();
    CaptureWorkflowDiagnostics diagnostics(CaptureWorkflowDiagnostics::reportPath(root.path()),
                                           clock);
    diagnostics.reset("Focus bracket");
    diagnostics.writeReport();
    const auto entries = log::recentEntries();
    // The log outlives a single test, so this exact count depends on the clearForTests call above.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].text.starts_with("Capture-mode timing report could not be saved: "));

    CaptureWorkflowDiagnostics unplaced(std::nullopt, clock);
    unplaced.writeReport();
    EXPECT_EQ(log::recentEntries().size(), 1u) << "no place, no report, nothing to log";
}

}  // namespace
}  // namespace lumora
