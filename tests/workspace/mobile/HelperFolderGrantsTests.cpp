/*
 * Checks that a paired phone's folder compare gives a report inside the grant stored for it and
 * nothing elsewhere, and that forgetting the phone ends the grant. The fixture starts the helper
 * server and lays out the folders; a test then pairs the phone, saves a grant straight into the
 * store and asks for a compare, whose answer comes back through the run loop. Pairing and granting
 * are separate steps, so a paired phone still needs a grant.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "workspace/WorkspaceFixture.h"

namespace lumora {
namespace {

const OrvoHelperClientDevice kGrantedPhone{"PHONE-1", "Studio iPhone", "iPhone", "phone token"};

// A phone's compare through the strip: the grant the Mac approved decides which folders it
// may read, and forgetting the phone takes its grant with it.
class HelperFolderGrantsTest : public testing::WorkspaceFixture {
protected:
    HelperFolderGrantsTest() : model(open()) {
        model.helperService().startHelperServer();
        std::filesystem::create_directories(shoot / "Capture");
        std::filesystem::create_directories(shoot / "Output");
        std::filesystem::create_directories(folder / "Private");
    }

    void approvePhone() {
        model.helperService().handleRequestAccess(kGrantedPhone, [](HelperAccessReply) {});
        prompter.answerPresented(0);
    }

    // A refused compare answers with nullopt. The count check keeps a callback that never came
    // from passing for a refusal, since both return nullopt here.
    std::optional<FolderCompareReport> compareFromPhone(const std::filesystem::path& capture) {
        std::vector<std::optional<FolderCompareReport>> answers;
        model.folders().compareFolders(capture.string(), (shoot / "Output").string(), false,
                                       kGrantedPhone,
                                       [&](auto report) { answers.push_back(report); });
        // The callback writes to a local vector by reference, so the answer has to arrive before
        // this method returns.
        runLoop.runUntilIdle();
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? std::nullopt : answers.back();
    }

    DockViewModel& model;
    const std::filesystem::path shoot = folder / "Shoot";
};

TEST_F(HelperFolderGrantsTest, APhonesCompareReadsOnlyInsideItsGrant) {
    approvePhone();
    EXPECT_EQ(compareFromPhone(shoot / "Capture"), std::nullopt) << "no grant yet";

    ASSERT_TRUE(model.helperFolderGrants().store().saveGrant({shoot}, kGrantedPhone));
    const auto report = compareFromPhone(shoot / "Capture");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->captureRootPath, (shoot / "Capture").string());
    EXPECT_EQ(compareFromPhone(folder / "Private"), std::nullopt) << "outside the grant";
    EXPECT_EQ(bookmarks.openAccessCount(), 0) << "every lease let go";
}

TEST_F(HelperFolderGrantsTest, ForgettingThePhoneRemovesItsGrant) {
    approvePhone();
    ASSERT_TRUE(model.helperFolderGrants().store().saveGrant({shoot}, kGrantedPhone));
    // Proves the grant was in force, so the check after forgetting cannot pass merely because
    // nothing was saved.
    ASSERT_TRUE(model.helperFolderGrants().hasValidGrant(kGrantedPhone));

    model.helperService().forgetHelperDevice(kGrantedPhone.id);
    EXPECT_FALSE(model.helperFolderGrants().hasValidGrant(kGrantedPhone));
    EXPECT_EQ(compareFromPhone(shoot / "Capture"), std::nullopt);
}

}  // namespace
}  // namespace lumora
