#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include "adjust/StyleWorkflowController.h"
#include "captureone/SimulatedAccessibilityBridge.h"
#include "sim/accessibility/SimulatedAccessibilityMenus.h"
#include "support/InlineExecutor.h"
#include "support/ManualRunLoop.h"
#include "support/QueuedExecutor.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using sim::SimulatedCaptureOneState;
using sim::SimulatedSaveStyleUser;
using testing::readFile;

const Uuid firstID = *Uuid::parse("11111111-2222-4333-8444-555555555555");
const Uuid secondID = *Uuid::parse("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");

platform::WallTime::duration seconds(double value) {
    return std::chrono::duration_cast<platform::WallTime::duration>(
        std::chrono::duration<double>(value));
}

// What the save's first steps (activating the document, reading the selection) may take before
// its start is taken.
constexpr double beforeStart = 0.3;

struct Report {
    std::optional<SavedStyleReference> saved;
    std::string message;
    bool failed = false;
    // Seconds after the save was asked for.
    double after = 0;
};

// A style save against the simulated Capture One with an image selected, on virtual time.
class StyleWorkflowControllerTest : public ::testing::Test {
protected:
    StyleWorkflowControllerTest() {
        documentID = bridge.captureOne.openSession(bridge.home / "Shoot");
        bridge.withState([&](SimulatedCaptureOneState& state) {
            sim::addSelectedSimulatedImage(state.document(documentID)->captureState, documentID,
                                           bridge.home / "Shoot" / "Capture", "A.IIQ");
        });
    }

    ManagedCaptureOneStyleContext context(const Uuid& id = firstID) const {
        return ManagedCaptureOneStyleContext::forSet(1, "Shoot", "SET", "Beauty", id);
    }

    void save(const Uuid& id = firstID) {
        askedAt = bridge.clock.uptime();
        reportsBeforeSave = reports.size();
        workflow->saveStyle(
            sessionID.empty() ? documentID : sessionID, context(id),
            [this](std::optional<SavedStyleReference> saved, std::string message, bool failed) {
                reports.push_back({std::move(saved), std::move(message), failed,
                                   bridge.clock.uptime() - askedAt});
            });
        runLoop.runUntilIdle();
    }

    // Runs the save to its end, at most `limit` seconds on.
    const Report& finish(double limit = 20) {
        runLoop.advanceUntil([&] { return reports.size() > reportsBeforeSave; }, limit, 0.05);
        if (reports.size() == reportsBeforeSave) {
            ADD_FAILURE() << "the save did not end";
            reports.push_back({});
        }
        return reports.back();
    }

    void userWill(SimulatedSaveStyleUser user) {
        bridge.withState([&](SimulatedCaptureOneState& state) {
            state.accessibility.saveStyleUser = std::move(user);
        });
    }

    bool dialogShown() {
        return bridge.withState([](const SimulatedCaptureOneState& state) {
            return sim::isSaveStyleDialogShown(state);
        });
    }

    fs::path managedStyles() const { return storage.path() / "Capture One Assets" / "Styles"; }
    fs::path copyOf(const Uuid& id) const {
        return managedStyles() / "Shoot" / (context(id).managedStyleName + ".costyle");
    }

    testing::SimulatedAccessibilityBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeAccessibleService();
    testing::TemporaryDirectory storage;
    platform::ManualRunLoop runLoop{bridge.clock};
    platform::InlineExecutor inlineExecutor;
    platform::QueuedExecutor queuedExecutor;
    platform::Executor* executor = &inlineExecutor;
    std::unique_ptr<StyleWorkflowController> workflow = makeWorkflow();
    std::string documentID;
    // The session saved in; none: the one open.
    std::string sessionID;
    double askedAt = 0;
    std::vector<Report> reports;
    std::size_t reportsBeforeSave = 0;

    std::unique_ptr<StyleWorkflowController> makeWorkflow() {
        return std::make_unique<StyleWorkflowController>(
            CaptureOneStyleBridge{*service}, ManagedCaptureOneStyleStore(managedStyles()), runLoop,
            *executor, bridge.clock);
    }
};

// Capture One wrote the style just as the save started: the file is there in the first round,
// but it is taken only from 0.9 s on, in the first round after that.
TEST_F(StyleWorkflowControllerTest, AQuickSaveIsFoundInTheFirstRoundAfterTheEarlyWait) {
    const auto written = bridge.paths.stylesFolder() / "Portrait.costyle";
    testing::writeFile(written, "<SL><E K=\"Name\" V=\"Portrait\" /></SL>\n");
    fs::last_write_time(written, std::chrono::file_clock::from_sys(bridge.clock.now()));
    save();
    EXPECT_TRUE(workflow->isSaving());
    const auto& report = finish();
    EXPECT_GE(report.after, StyleWorkflowController::earliestFileLook);
    EXPECT_LT(report.after, StyleWorkflowController::earliestFileLook +
                                StyleWorkflowController::pollInterval + beforeStart);
    EXPECT_FALSE(workflow->isSaving());

    ASSERT_TRUE(report.saved);
    EXPECT_FALSE(report.failed);
    EXPECT_EQ(report.message, "Saved style: Portrait");
    EXPECT_EQ(report.saved->styleFilePath, copyOf(firstID).string());
    EXPECT_EQ(report.saved->sourceStyleFilePath, written.string());
    EXPECT_EQ(report.saved->styleName, "Portrait");
    EXPECT_EQ(report.saved->imageName, "A.IIQ");
    EXPECT_EQ(readFile(copyOf(firstID)), readFile(written));
}

// The person in front of Capture One names the style and clicks Save while Lumora watches.
TEST_F(StyleWorkflowControllerTest, AStyleSavedInTheDialogIsKept) {
    userWill({.delay = 2, .styleName = "Client Look"});
    save();
    const auto& report = finish();
    ASSERT_TRUE(report.saved);
    EXPECT_EQ(report.message, "Saved style: Client Look");
    EXPECT_EQ(report.saved->sourceStyleFilePath,
              (bridge.paths.stylesFolder() / "Client Look.costyle").string());
    EXPECT_TRUE(fs::exists(copyOf(firstID)));
    EXPECT_FALSE(dialogShown());
}

// Capture One's file counts when written up to 1 s before the start (wall time), not earlier.
TEST_F(StyleWorkflowControllerTest, OnlyAStyleFileWrittenFromOneSecondBeforeTheStartCounts) {
    struct Case {
        double writtenBeforeStart;
        bool counts;
    };
    for (const auto& given : {Case{0.5, true}, Case{1.5, false}}) {
        const auto start = bridge.clock.now();
        userWill({.delay = 1,
                  .styleName = given.counts ? "Recent" : "Older",
                  .modified = start - seconds(given.writtenBeforeStart)});
        save(given.counts ? firstID : secondID);
        const auto& report = finish();
        EXPECT_EQ(report.saved.has_value(), given.counts) << given.writtenBeforeStart;
        EXPECT_FALSE(report.failed);
        if (!given.counts) {
            // The dialog closed and no new file turned up: the user cancelled.
            EXPECT_EQ(report.message, "Style save cancelled");
        }
        bridge.clock.advance(10);
    }
}

TEST_F(StyleWorkflowControllerTest, ADialogClosedWithoutAFileEndsAsCancelledTwoSecondsLater) {
    userWill({.delay = 3});
    save();
    const auto& report = finish();
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(report.message, "Style save cancelled");
    EXPECT_FALSE(report.failed);
    EXPECT_FALSE(report.saved);
    // Gone at about 3.5 s (the dialog showed after half a second of menu work), seen gone by
    // the next round, cancelled by the first round 2 s after that.
    EXPECT_GE(report.after, 3 + StyleWorkflowController::dialogGoneLimit);
    EXPECT_LT(report.after, 3.6 + StyleWorkflowController::dialogGoneLimit +
                                2 * StyleWorkflowController::pollInterval);
    EXPECT_FALSE(fs::exists(managedStyles()));
}

// No dialog of Capture One ever shows: the save fails at its 15 s limit. The rounds never hold
// an executor thread: every wait is the run loop's.
TEST_F(StyleWorkflowControllerTest, NoDialogFailsAtItsLimitWithoutSleepingOnTheExecutor) {
    double longestSleep = 0;
    bridge.clock.setSleepObserver(
        [&](double slept) { longestSleep = std::max(longestSleep, slept); });
    bridge.withState([](SimulatedCaptureOneState& state) {
        state.accessibility.saveStyleDialogNeverAppears = true;
    });
    save();
    const auto& report = finish();
    EXPECT_TRUE(report.failed);
    EXPECT_EQ(report.message,
              "Capture One\u2019s Save Style dialog could not be detected. Finish or cancel it in "
              "Capture One and try again.");
    EXPECT_GE(report.after, StyleWorkflowController::dialogMissingLimit);
    EXPECT_LT(report.after, StyleWorkflowController::dialogMissingLimit +
                                StyleWorkflowController::pollInterval + beforeStart);
    EXPECT_LT(longestSleep, StyleWorkflowController::pollInterval);
    EXPECT_EQ(runLoop.pendingTimerCount(), 0u);
}

// Once a dialog was seen only a file, its closing or the overall limit ends the save.
TEST_F(StyleWorkflowControllerTest, ADialogLeftOpenEndsAsCancelledAtTheOverallLimit) {
    save();
    const auto& report = finish(StyleWorkflowController::saveLimit + 5);
    EXPECT_EQ(report.message, "Style save cancelled");
    EXPECT_FALSE(report.failed);
    EXPECT_GE(report.after, StyleWorkflowController::saveLimit);
    EXPECT_LT(report.after, StyleWorkflowController::saveLimit +
                                StyleWorkflowController::pollInterval + beforeStart);
    // The dialog is left to the user.
    EXPECT_TRUE(dialogShown());
}

TEST_F(StyleWorkflowControllerTest, ASecondSaveNeverOverwritesTheFirstCopy) {
    userWill({.delay = 0.5, .styleName = "Portrait"});
    save(firstID);
    ASSERT_TRUE(finish().saved);
    const auto firstCopy = readFile(copyOf(firstID));

    bridge.clock.advance(5);
    // Capture One writes its file of the same name again, with a new identity.
    userWill({.delay = 0.5, .styleName = "Portrait"});
    save(secondID);
    const auto& second = finish();
    ASSERT_TRUE(second.saved);
    EXPECT_EQ(second.saved->styleFilePath, copyOf(secondID).string());
    EXPECT_EQ(readFile(copyOf(firstID)), firstCopy);
    EXPECT_NE(readFile(copyOf(secondID)), firstCopy);
}

TEST_F(StyleWorkflowControllerTest, FailsBeforeTheDialogWhenTheSaveCannotStart) {
    struct Case {
        std::function<void()> arrange;
        std::string message;
    };
    const Case cases[] = {
        {[&] { sessionID = "no such document"; }, "Assigned Capture One session is not open"},
        {[&] {
             sessionID = documentID;
             bridge.withState([&](SimulatedCaptureOneState& state) {
                 for (auto& image : state.document(documentID)->captureState.images) {
                     for (auto& variant : image.variants) {
                         variant.selected = false;
                     }
                 }
             });
         },
         "Select an image in Capture One before saving a style"},
    };
    for (const auto& given : cases) {
        given.arrange();
        save();
        const auto& report = finish();
        EXPECT_TRUE(report.failed);
        EXPECT_EQ(report.message, given.message);
        EXPECT_FALSE(dialogShown());
    }
}

// A new save cancels the one in progress, and the controller's end cancels its save: a
// cancelled save never reports and runs nothing more in Capture One.
TEST_F(StyleWorkflowControllerTest, ACancelledSaveNeverReports) {
    save(firstID);
    runLoop.advance(1);
    userWill({.delay = 0.5, .styleName = "Portrait"});
    save(secondID);
    const auto& report = finish();
    EXPECT_EQ(reports.size(), 1u);
    ASSERT_TRUE(report.saved);
    EXPECT_EQ(report.saved->styleFilePath, copyOf(secondID).string());

    save(firstID);
    runLoop.advance(1);
    workflow.reset();
    bridge.captureOne.clearScriptsRun();
    const auto reported = reports.size();
    runLoop.advance(StyleWorkflowController::saveLimit);
    EXPECT_EQ(reports.size(), reported);
    EXPECT_EQ(runLoop.pendingTimerCount(), 0u);
    EXPECT_TRUE(bridge.captureOne.templateNamesRun().empty());
}

// A round's Capture One calls may still be on the executor when the controller goes: their
// answer is dropped.
TEST_F(StyleWorkflowControllerTest, WorkStillQueuedWhenTheControllerGoesIsDropped) {
    executor = &queuedExecutor;
    workflow = makeWorkflow();
    save();
    EXPECT_EQ(queuedExecutor.pendingCount(), 1u);
    workflow.reset();
    queuedExecutor.runAll();
    runLoop.advance(30);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(dialogShown());
}

}  // namespace
}  // namespace lumora
