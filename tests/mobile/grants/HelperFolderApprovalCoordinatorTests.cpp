/*
 * Drives a coordinator that shows a folder chooser for a device and reports how the request ended:
 * selected, cancelled or timed out. Scripted choosers stand in for the panel and record whether
 * they were raised or dismissed, and time moves only by hand. Advancing the run loop moves the
 * clock and fires due timers, while advancing the clock alone leaves the timers waiting. The tests
 * use that difference to check the deadline with and without its timer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "mobile/grants/HelperFolderApprovalCoordinator.h"
#include "support/ManualRunLoop.h"
#include "support/ScriptedFolderApproval.h"
#include "support/TestClock.h"

namespace lumora::mobile {
namespace {

using Coordinator = HelperFolderApprovalCoordinator;
using Outcome = Coordinator::Outcome;
using Result = Coordinator::RequestResult;

const OrvoHelperClientDevice kAskingPhone{"PHONE-1", "Studio iPhone", "iPhone", "phone token"};
const OrvoHelperClientDevice kAskingTablet{"TABLET-1", "Studio iPad", "iPad", "tablet token"};
// The phone's ID after a new pairing replaced its token.
const OrvoHelperClientDevice kRepairedAskingPhone{"PHONE-1", "Studio iPhone", "iPhone",
                                                  "new token"};

class HelperFolderApprovalCoordinatorTest : public ::testing::Test {
protected:
    // Starts a request whose outcomes are collected in `outcomes`.
    Result request(const OrvoHelperClientDevice& device) {
        // Outcomes of all requests in a test land in one list, so its size counts completions and
        // shows a callback that ran twice or not at all.
        return coordinator.request(device,
                                   [this](Outcome outcome) { outcomes.push_back(outcome); });
    }

    // The order matters: members are built from top to bottom, and the run loop needs the clock,
    // while the coordinator needs the run loop, the clock and the choosers.
    platform::TestClock clock;
    platform::ManualRunLoop runLoop{clock};
    testing::ScriptedFolderApproval choosers;
    Coordinator coordinator{runLoop, clock, choosers.factory()};
    std::vector<Outcome> outcomes;
};

TEST_F(HelperFolderApprovalCoordinatorTest, AChosenSelectionEndsTheRequestOnce) {
    ASSERT_EQ(request(kAskingPhone), Result::presented);
    ASSERT_EQ(choosers.shown().size(), 1u);
    EXPECT_EQ(choosers.last().deviceName, "Studio iPhone");
    EXPECT_TRUE(coordinator.isPending(kAskingPhone));
    EXPECT_FALSE(coordinator.isPending(kAskingTablet));
    EXPECT_FALSE(coordinator.isPending(kRepairedAskingPhone)) << "same ID, other token";

    // Not in alphabetical order on purpose: the outcome must hand back the folders in the order
    // they were chosen.
    const std::vector<std::filesystem::path> folders{"/Shoots/Day 2", "/Shoots/Day 1"};
    choosers.answer(Outcome::selected(folders));
    EXPECT_EQ(outcomes, std::vector{Outcome::selected(folders)});
    EXPECT_FALSE(coordinator.isPending(kAskingPhone));
    EXPECT_FALSE(choosers.last().dismissed) << "a chosen panel closes itself";
    EXPECT_EQ(runLoop.pendingTimerCount(), 0u) << "the timeout went with the request";

    choosers.answer(Outcome::cancelled());
    EXPECT_EQ(outcomes.size(), 1u) << "a second answer changes nothing";
}

TEST_F(HelperFolderApprovalCoordinatorTest, OneRequestAtATimeAndNoneTooSoon) {
    ASSERT_EQ(request(kAskingPhone), Result::presented);
    EXPECT_EQ(request(kAskingTablet), Result::busy);
    EXPECT_EQ(request(kRepairedAskingPhone), Result::busy) << "a new token is another device";
    // The same device with the same token is told its chooser is presented, although no second one
    // opens. This check comes before the pause between requests, or it would return tooSoon.
    EXPECT_EQ(request(kAskingPhone), Result::presented);
    EXPECT_EQ(choosers.shown().size(), 1u) << "the open chooser is raised, not shown again";
    EXPECT_EQ(choosers.last().broughtForward, 1);
    EXPECT_FALSE(choosers.last().dismissed);

    clock.advance(4);
    choosers.answer(Outcome::cancelled());
    // Two requests of the phone were answered with presented, yet the shared chooser yields a
    // single outcome.
    EXPECT_EQ(outcomes, std::vector{Outcome::cancelled()});
    EXPECT_TRUE(choosers.last().dismissed);

    // The pause counts from the start of the previous request, not from its answer.
    clock.advance(5);
    // The phone first asked at second 0 and was answered at 4. It is now 9, so the request is
    // refused; at 10 it goes through, even though only 6 seconds have passed since the answer.
    EXPECT_EQ(request(kAskingPhone), Result::tooSoon);
    EXPECT_EQ(request(kAskingTablet), Result::presented) << "the pause is per device";
    choosers.answer(Outcome::cancelled());
    clock.advance(1);
    EXPECT_EQ(request(kAskingPhone), Result::presented);
    choosers.answer(Outcome::cancelled());

    // A clock set back makes the last start lie in the future: still too soon.
    clock.setNow(clock.now() - std::chrono::hours(1));
    // The tablet last started at second 9 and the clock now reads one hour before second 10, so
    // that start lies 3599 seconds ahead. A negative interval must not pass as a long enough
    // pause.
    EXPECT_EQ(request(kAskingTablet), Result::tooSoon);
    EXPECT_EQ(outcomes.size(), 3u) << "refused requests never complete";
}

TEST_F(HelperFolderApprovalCoordinatorTest, AnUnansweredChooserExpiresAndALateAnswerIsIgnored) {
    ASSERT_EQ(request(kAskingPhone), Result::presented);
    // Stops just short of the 120 second limit; the next step reaches it and lets the timer run.
    runLoop.advance(119.9);
    EXPECT_TRUE(outcomes.empty());
    runLoop.advance(0.1);
    EXPECT_EQ(outcomes, std::vector{Outcome::timedOut()});
    EXPECT_TRUE(choosers.last().dismissed);
    EXPECT_FALSE(coordinator.isPending(kAskingPhone));

    // The dismissed chooser can still call back. Its request has already ended, so the selection
    // is dropped and no second outcome appears.
    choosers.answer(Outcome::selected({"/Shoots"}));
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(HelperFolderApprovalCoordinatorTest, TheDeadlineHoldsEvenBeforeTheTimerRuns) {
    // The loop may not have run the timeout yet (a busy main thread, a sleeping machine): the
    // deadline is checked by the clock at every step.
    struct Case {
        const char* name;
        std::function<void()> step;
    };
    // Each step has to end the overdue request by itself. A selection arriving exactly at the
    // deadline counts as timed out, the query closes the request instead of reporting it as open,
    // and the tablet gets its own chooser instead of busy.
    const std::vector<Case> cases{
        {"an answer at the deadline", [this] { choosers.answer(Outcome::selected({"/Shoots"})); }},
        {"a pending check", [this] { EXPECT_FALSE(coordinator.isPending(kAskingPhone)); }},
        {"another device's request",
         [this] { EXPECT_EQ(request(kAskingTablet), Result::presented); }},
    };
    for (const auto& current : cases) {
        SCOPED_TRACE(current.name);
        outcomes.clear();
        clock.advance(Coordinator::kRequestSpacing);
        ASSERT_EQ(request(kAskingPhone), Result::presented);
        // Remembered by index because the tablet's request adds a chooser, after which last()
        // would no longer be the phone's.
        const auto phoneChooser = choosers.shown().size() - 1;
        // Moves the clock only, so the timeout timer is due but has not fired when the step runs.
        clock.advance(Coordinator::kApprovalDeadline);
        current.step();
        ASSERT_FALSE(outcomes.empty());
        // Looks at the first outcome only, since the list may go on to collect the tablet's.
        EXPECT_EQ(outcomes.front(), Outcome::timedOut());
        EXPECT_TRUE(choosers.shown()[phoneChooser]->dismissed);
        if (coordinator.isPending(kAskingTablet)) {
            choosers.answer(Outcome::cancelled());
        }
    }
}

TEST_F(HelperFolderApprovalCoordinatorTest, AnAnswerToAnEarlierRequestDoesNotEndTheNextOne) {
    ASSERT_EQ(request(kAskingPhone), Result::presented);
    runLoop.advance(Coordinator::kApprovalDeadline);
    ASSERT_EQ(request(kAskingPhone), Result::presented);
    ASSERT_EQ(choosers.shown().size(), 2u);

    // The first chooser answers while the second is open. A completion is tied to the request it
    // was made for, so the phone's new request stays pending and /Old is not reported.
    choosers.answer(0, Outcome::selected({"/Old"}));
    EXPECT_TRUE(coordinator.isPending(kAskingPhone));
    choosers.answer(1, Outcome::selected({"/New"}));
    EXPECT_EQ(outcomes, (std::vector{Outcome::timedOut(), Outcome::selected({"/New"})}));
}

TEST_F(HelperFolderApprovalCoordinatorTest, ARequestMayBringItsOwnChooser) {
    int shown = 0;
    const auto result = coordinator.request(
        kAskingPhone, [this](Outcome outcome) { outcomes.push_back(outcome); },
        Coordinator::Presentation{.show = [&shown](Coordinator::Completion completion) {
            ++shown;
            completion(Outcome::cancelled());
        }});
    EXPECT_EQ(result, Result::presented);
    EXPECT_EQ(shown, 1);
    // The chooser given with the request replaces the one from the factory, which is not asked to
    // show anything.
    EXPECT_TRUE(choosers.shown().empty());
    EXPECT_EQ(outcomes, std::vector{Outcome::cancelled()}) << "an answer given at once";
    EXPECT_FALSE(coordinator.isPending(kAskingPhone));
}

}  // namespace
}  // namespace lumora::mobile
