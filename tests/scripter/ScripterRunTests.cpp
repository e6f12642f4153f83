/*
 * Runs slot scripts, both directly and on request from the mobile helper, and checks what is
 * reported when a run is refused or fails. Starting a run marks its slot as running at once, the
 * script is executed on a serial queue, and the end is delivered through runLoop, so the slot is
 * free only after runUntilIdle. Both ways of starting share the one running slot, and either is
 * turned away while it is taken. The scripts are fakes whose outcome is set before the run.
 */
#include <gmock/gmock.h>

#include "platform/SerialQueueFactory.h"
#include "scripter/ScripterStoreFixture.h"

namespace lumora::testing {
namespace {

using platform::ScriptErrorInfo;

using ScripterRunTest = ScripterStoreFixture;

// The message is trimmed and a whole number follows in brackets, so 2.5 is dropped and its message
// stays. A number without a message, or with one of white space alone, gives the fallback and is
// not shown by itself.
TEST(ScripterFailureText, TheMessageShowsWithAnIntegerNumberElseTheFallback) {
    struct Case {
        std::optional<ScriptErrorInfo> error;
        std::string text;
    };
    const std::vector<Case> cases = {
        {std::nullopt, "Fallback."},
        {ScriptErrorInfo{}, "Fallback."},
        {ScriptErrorInfo{"Can’t get document 1.", -1728}, "Can’t get document 1. (-1728)"},
        {ScriptErrorInfo{"  Padded\n", std::nullopt}, "Padded"},
        {ScriptErrorInfo{"Half a number.", 2.5}, "Half a number."},
        {ScriptErrorInfo{" \n\t", -1728}, "Fallback."},
        {ScriptErrorInfo{std::nullopt, -43}, "Fallback."},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(ScripterScriptRunner::errorMessage(error, "Fallback."), text)
            << (error && error->message ? *error->message : "none");
    }
}

TEST_F(ScripterRunTest, ARunEndsWithTheSlotFreeAndAFailureAsTheAlert) {
    auto store = makeStore();
    store->importScript(userScript("Works.scpt"), 0);
    store->runSlot(0);
    // The slot counts as running before the run loop has turned, which is what blocks a second
    // start.
    EXPECT_EQ(store->runningSlotID(), 0);
    runLoop.runUntilIdle();
    EXPECT_EQ(store->runningSlotID(), std::nullopt);
    EXPECT_FALSE(store->presentedError());
    // The path loaded is the copy in the slot's folder, not the file the user picked.
    EXPECT_EQ(scripts.loaded(), std::vector{slotFolder(1) / "Works.scpt"});

    struct Case {
        platform::FakeInProcessScriptRunner::Outcome outcome;
        std::string message;
    };
    // Loading and executing have different fallbacks, used when the failure brings no message of
    // its own.
    const std::vector<Case> cases = {
        {{.loads = false}, "Lumora couldn't load this script."},
        {{.loads = false, .loadError = ScriptErrorInfo{"Not a script.", -1750}},
         "Not a script. (-1750)"},
        {{.executionError = ScriptErrorInfo{}}, "The script couldn't be completed."},
        {{.executionError = ScriptErrorInfo{"User canceled.", -128}}, "User canceled. (-128)"},
    };
    for (const auto& [outcome, message] : cases) {
        scripts.setOutcome(outcome);
        store->runSlot(0);
        runLoop.runUntilIdle();
        EXPECT_EQ(store->runningSlotID(), std::nullopt);
        ASSERT_TRUE(store->presentedError());
        EXPECT_EQ(store->presentedError()->title, "Script Couldn't Run");
        // The four messages differ, so an alert left over from the case before cannot pass for
        // this one.
        EXPECT_EQ(store->presentedError()->message, message);
    }
}

TEST_F(ScripterRunTest, OnlyOneScriptRunsAndAnEmptySlotStillOpensThePanel) {
    // The held script blocks the thread it runs on, so it needs one other than the test's.
    platform::ThreadedSerialQueueFactory queues;
    auto queue = queues.makeSerialQueue("scripter runs");
    // Taken before the queue moves into the store, which owns it from then on. The pointer is good
    // as long as the store lives.
    auto* runQueue = queue.get();
    auto store = makeStore(std::move(queue));
    store->importScript(userScript("Long.scpt"), 0);
    store->importScript(userScript("Other.scpt"), 1);
    scripts.holdRuns();

    store->runSlot(0);
    // Without this wait the calls below could come before the script has really begun.
    scripts.waitUntilHeld();
    store->runSlot(0);
    store->runSlot(1);
    EXPECT_EQ(store->runningSlotID(), 0);
    EXPECT_EQ(store->runSlotFromHelper(1).message,
              "Another Scripter script is already running on the computer.");
    // Assigning while a script runs goes ahead.
    store->runSlot(4);
    // The empty slot opened the panel, and the two refused runs above opened none.
    ASSERT_EQ(fileChooser.openCount(), 1u);
    ASSERT_TRUE(fileChooser.answerOpen(userScript("Later.scpt")));
    EXPECT_EQ(store->slotList()[4].displayName(), "Later");

    scripts.releaseRuns();
    // The queue is serial, so this empty task returns after the held run is done. Only then is the
    // end of the run there for the run loop to deliver.
    runQueue->sync([] {});
    runLoop.runUntilIdle();
    EXPECT_EQ(store->runningSlotID(), std::nullopt);
    // The refused starts were dropped, not kept for later.
    EXPECT_EQ(scripts.executions(), 1);
    EXPECT_EQ(scripts.loaded().size(), 1u);
}

TEST_F(ScripterRunTest, AScriptRemovedFromItsFolderStillTriesToRun) {
    scripts.setOutcome({.loads = false, .loadError = ScriptErrorInfo{"No such file.", -43}});
    auto store = makeStore();
    store->importScript(userScript("Vanishing.scpt"), 2);
    // Index 2 is folder 3. The file goes without the store being told, so the slot still has its
    // script.
    std::filesystem::remove(slotFolder(3) / "Vanishing.scpt");
    store->runSlot(2);
    runLoop.runUntilIdle();
    EXPECT_EQ(store->presentedError()->message, "No such file. (-43)");
    // The panel is for slots without a script. A script that has vanished is reported as a failed
    // run instead.
    EXPECT_EQ(fileChooser.shown().size(), 0u);
}

TEST_F(ScripterRunTest, TheMobileHelperSeesTheSlotsAndIsRefusedInOrder) {
    auto store = makeStore();
    store->importScript(userScript("Rename Before Counter.applescript"), 1);
    const auto slots = store->helperScripterSlots();
    ASSERT_EQ(slots.size(), 6u);
    // The id is the index from 0, while the title counts from 1.
    EXPECT_EQ(slots[0], (OrvoHelperScripterSlot{0, "Slot 1", false, false}));
    EXPECT_EQ(slots[1], (OrvoHelperScripterSlot{1, "Rename Before Counter", true, false}));

    struct Case {
        std::int64_t index;
        ScripterHelperRunResult result;
    };
    const std::vector<Case> refusals = {
        {6, {false, "That Scripter slot is no longer available."}},
        {-1, {false, "That Scripter slot is no longer available."}},
        {2, {false, "Assign a script to Slot 3 on the computer first."}},
    };
    for (const auto& [index, result] : refusals) {
        EXPECT_EQ(store->runSlotFromHelper(index), result) << index;
    }
    // Refusals leave no slot marked as running, so the accepted request below starts from an idle
    // store.
    EXPECT_EQ(store->runningSlotID(), std::nullopt);

    // The answer means that the run was started, and comes before the script has finished.
    EXPECT_EQ(store->runSlotFromHelper(1),
              (ScripterHelperRunResult{true, "Running Rename Before Counter on the computer"}));
    EXPECT_EQ(store->runningSlotID(), 1);
    for (const auto& slot : store->helperScripterSlots()) {
        EXPECT_EQ(slot.isRunning, slot.id == 1);
    }
    // While it runs every request is refused as busy, an out-of-range one first as gone, an
    // empty slot as busy before empty.
    EXPECT_EQ(store->runSlotFromHelper(7).message, "That Scripter slot is no longer available.");
    EXPECT_EQ(store->runSlotFromHelper(1).message,
              "Another Scripter script is already running on the computer.");
    EXPECT_EQ(store->runSlotFromHelper(2).message,
              "Another Scripter script is already running on the computer.");
    runLoop.runUntilIdle();
    EXPECT_EQ(store->runningSlotID(), std::nullopt);
}

}  // namespace
}  // namespace lumora::testing
