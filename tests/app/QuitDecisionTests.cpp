/*
 * Runs decideTermination over a table of contexts, each row naming only the fields that matter and
 * leaving the others at their defaults. The rows also fix which condition wins. A user request
 * with the helper present hides; adding explicitlyQuittingHelper turns that into a question, and
 * adding restartingForUpdate instead makes it quit at once. Session end and the termination signal
 * quit at once even with the helper there.
 */
#include <gtest/gtest.h>

#include "app/QuitDecision.h"

namespace lumora {
namespace {

using Decision = TerminationDecision;

struct Case {
    const char* name;
    // The rows fill this with designated initializers, which C++ requires in the order the fields
    // are declared.
    TerminationContext context;
    Decision expected;
};

TEST(QuitDecisionTest, EveryReasonAndState) {
    const auto user = QuitReason::userRequest;
    const auto session = QuitReason::sessionEnd;
    const auto signal = QuitReason::terminationSignal;
    const Case cases[] = {
        {"quit command with the helper hides",
         {.reason = user, .helperPresent = true, .hasPrimaryStrip = true},
         Decision::hide},
        {"helper present, no strip yet, still hides",
         {.reason = user, .helperPresent = true},
         Decision::hide},
        {"quit lumora and helper asks",
         {.reason = user,
          .helperPresent = true,
          .explicitlyQuittingHelper = true,
          .hasPrimaryStrip = true},
         Decision::confirmQuit},
        {"no helper (no tray) asks",
         {.reason = user, .helperPresent = false, .hasPrimaryStrip = true},
         Decision::confirmQuit},
        {"session end quits at once with the helper",
         {.reason = session, .helperPresent = true, .hasPrimaryStrip = true},
         Decision::tearDownAndTerminate},
        {"termination signal quits at once",
         {.reason = signal, .helperPresent = true, .hasPrimaryStrip = true},
         Decision::tearDownAndTerminate},
        {"termination signal without a strip", {.reason = signal}, Decision::tearDownAndTerminate},
        {"update relaunch quits at once",
         {.reason = user,
          .helperPresent = true,
          .restartingForUpdate = true,
          .hasPrimaryStrip = true},
         Decision::tearDownAndTerminate},
        {"nothing open quits", {.reason = user}, Decision::terminate},
        {"unfinished welcome guide is closed",
         {.reason = user, .hasWelcomeWindow = true},
         Decision::closeWelcomeAndTerminate},
        {"finished welcome guide just quits",
         {.reason = user, .hasWelcomeWindow = true, .welcomeFinished = true},
         Decision::terminate},
        {"a strip beside the welcome guide asks",
         {.reason = user, .hasPrimaryStrip = true, .hasWelcomeWindow = true},
         Decision::confirmQuit},
    };
    for (const auto& c : cases) {
        // A failing row prints its name and the loop carries on, so one run reports every wrong
        // decision.
        EXPECT_EQ(decideTermination(c.context), c.expected) << c.name;
    }
}

// An update relaunch is not among these: in the table it comes as a user request with its own
// flag.
TEST(QuitDecisionTest, OnlyTheSessionEndAndSignalsAreSystemQuits) {
    EXPECT_FALSE(isSystemQuit(QuitReason::userRequest));
    EXPECT_TRUE(isSystemQuit(QuitReason::sessionEnd));
    EXPECT_TRUE(isSystemQuit(QuitReason::terminationSignal));
}

}  // namespace
}  // namespace lumora
