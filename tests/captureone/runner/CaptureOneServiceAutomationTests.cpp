/*
 * Checks when the service puts the consent question to the user, when it reuses an earlier answer
 * and what it logs. A recording permission object stands in for the system: it returns whatever
 * status the test sets and keeps each question with its askUser flag. The tests compare those
 * questions with the scripts the simulated Capture One ran, so they show both what was asked and
 * whether Capture One was touched.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneService.h"
#include "captureone/CaptureOneTestBundle.h"
#include "captureone/SimulatedBridge.h"
#include "captureone/runner/CaptureOneAutomation.h"

namespace lumora {
namespace {

// The system's consent, answering one status and recording every question.
class RecordingAutomationPermission final : public AutomationPermission {
public:
    struct Question {
        std::string bundleIdentifier;
        bool askUser = false;
        // Lets the tests compare whole question lists, including their order.
        bool operator==(const Question&) const = default;
    };

    int determinePermission(const std::string& bundleIdentifier, bool askUserIfNeeded) override {
        questions.push_back({bundleIdentifier, askUserIfNeeded});
        return status;
    }

    // Starts out undecided, so a test that needs access must set allowed before its first call.
    int status = consentRequired;
    std::vector<Question> questions;
};

using testing::captureOneBundle;

class CaptureOneServiceAutomationTest : public ::testing::Test {
protected:
    testing::SimulatedBridge bridge;
    RecordingAutomationPermission permission;
    // The service works with the fixture's own permission object, so a status changed later in a
    // test reaches the next question. The object is declared first and therefore outlives the
    // service.
    std::unique_ptr<CaptureOneService> service = bridge.makeService(&permission);
};

TEST_F(CaptureOneServiceAutomationTest, AsksTheUserOnlyOncePerBundleIdentifier) {
    EXPECT_FALSE(service->automation().ensureAutomationAccess(std::string(captureOneBundle), true));
    EXPECT_FALSE(service->automation().ensureAutomationAccess(std::string(captureOneBundle), true));
    EXPECT_FALSE(
        service->automation().ensureAutomationAccess("com.captureone.captureone15", false));
    using Question = RecordingAutomationPermission::Question;
    // The second call also passes true, but its question arrives with false because the user has
    // already been asked about this bundle. Without that, a repeated call could bring up the
    // prompt again and again.
    EXPECT_EQ(permission.questions,
              (std::vector<Question>{{std::string(captureOneBundle), true},
                                     {std::string(captureOneBundle), false},
                                     {"com.captureone.captureone15", false}}));
    EXPECT_TRUE(bridge.loggedLines().empty()) << "an undecided consent is not logged";
}

TEST_F(CaptureOneServiceAutomationTest, AccessFoundAllowedIsNotProbedAgain) {
    permission.status = AutomationPermission::allowed;
    EXPECT_TRUE(service->automation().ensureAutomationAccess(std::string(captureOneBundle), true));
    permission.status = AutomationPermission::consentRequired;
    // The status has been set back to undecided, so this can succeed only from the remembered
    // answer. The single recorded question confirms it.
    EXPECT_TRUE(service->automation().ensureAutomationAccess(std::string(captureOneBundle), true));
    EXPECT_EQ(permission.questions.size(), 1u);

    // A new service object starts over.
    auto another = bridge.makeService(&permission);
    // The remembered answer belongs to the service object, so the new one asks for itself and
    // meets the undecided status.
    EXPECT_FALSE(another->automation().ensureAutomationAccess(std::string(captureOneBundle), true));
}

TEST_F(CaptureOneServiceAutomationTest, ARefusalIsLoggedWithTheSystemStatus) {
    permission.status = -1743;
    EXPECT_EQ(
        service->automation().automationPermissionStatus(std::string(captureOneBundle), false),
        CaptureOneAutomationAccessStatus::needsPermission);
    // An undecided consent also ends in needsPermission but leaves no log line. The number in the
    // line is what tells a refusal apart.
    EXPECT_EQ(bridge.loggedLines(),
              std::vector<std::string>{"Capture One automation permission status: -1743"});
}

TEST_F(CaptureOneServiceAutomationTest, PreparingAsksThenTouchesCaptureOneOnce) {
    permission.status = AutomationPermission::allowed;
    EXPECT_EQ(service->automation().prepareAutomationAccess(false),
              CaptureOneAutomationAccessStatus::allowed);
    EXPECT_EQ(bridge.captureOne.templateNamesRun(), std::vector<std::string>{"applicationName"});
    using Question = RecordingAutomationPermission::Question;
    // The first question may prompt although the call passes false. The second one does not prompt
    // and follows from the same call.
    EXPECT_EQ(permission.questions,
              (std::vector<Question>{{std::string(captureOneBundle), true},
                                     {std::string(captureOneBundle), false}}));
}

TEST_F(CaptureOneServiceAutomationTest, PreparingWithoutConsentRunsNoScript) {
    EXPECT_EQ(service->automation().prepareAutomationAccess(true),
              CaptureOneAutomationAccessStatus::needsPermission);
    // The default status is undecided, and without consent not even the harmless name script is
    // sent.
    EXPECT_TRUE(bridge.captureOne.scriptsRun().empty());
}

TEST_F(CaptureOneServiceAutomationTest, PreparingWithoutCaptureOneAsksNothing) {
    bridge.captureOne.quit();
    EXPECT_EQ(service->automation().prepareAutomationAccess(true),
              CaptureOneAutomationAccessStatus::needsCaptureOneRunning);
    // Whether Capture One runs is settled first, so the user sees no prompt about an application
    // that is not there.
    EXPECT_TRUE(permission.questions.empty());
    EXPECT_TRUE(bridge.captureOne.scriptsRun().empty());
}

}  // namespace
}  // namespace lumora
