/*
 * The tests drive folder approval from both ends: a device asks through the controller, a scripted
 * chooser gives the user's answer, and the result is read back as the device's message, its access
 * state, the stored grant and the sync revision. Time is simulated, so a test moves the clock past
 * the request spacing before a device asks again, and past the deadline to let a request expire.
 * Folder listings run as held background work and answer only after releaseBridgeCalls, which lets
 * a test change the grants while one is under way. Several tests also count open folder accesses,
 * which must return to zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "workspace/WorkspaceFixture.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using Outcome = mobile::HelperFolderApprovalCoordinator::Outcome;

const OrvoHelperClientDevice kFolderPhone{"PHONE-1", "Studio iPhone", "iPhone", "phone token"};
const OrvoHelperClientDevice kFolderTablet{"TABLET-1", "Studio iPad", "iPad", "tablet token"};

// The texts are written out in full, so a change of wording in the controller fails here.
// Neighbouring literals are joined without a separator, so each piece needs its own space at the
// break.
constexpr const char* kApprovalCancelledMessage =
    "Folder selection was cancelled. On your computer, open Preferences > Devices and click Choose "
    "Folders for this device.";
constexpr const char* kApprovalExpiredMessage =
    "Folder selection expired. On your computer, open Preferences > Devices, click Choose Folders "
    "for "
    "this device, then click Allow Selected Folders.";
constexpr const char* kApprovalChangedMessage =
    "Device or folder permissions changed. On your computer, open Preferences > Devices and click "
    "Choose Folders for this device again.";
constexpr const char* kApprovalNotSavedMessage =
    "Couldn't save access. Choose specific folders or a drive, not the entire computer, and try "
    "again.";
constexpr const char* kApprovalSavedMessage =
    "Only folders approved on your computer are available.";
constexpr const char* kApprovalBusyMessage =
    "Another device is waiting for folder approval on your computer. Try again after that request "
    "is "
    "answered.";
constexpr const char* kApprovalTooSoonMessage =
    "Please wait a few seconds before requesting folder access again.";
constexpr const char* kApprovalUnavailableMessage =
    "Your approved folders are unavailable. Connect their drive or choose folders again in "
    "Preferences > Devices on your computer.";

// The folder approval of a strip on the simulated Capture One: the phone and the tablet are
// approved devices, the chooser is scripted, "Shoot" holds the folders they may be given, and
// background work waits until the test releases it.
class HelperFolderApprovalControllerTest : public testing::WorkspaceFixture {
protected:
    // `model` is a reference and has to be bound in the initializer list. The base fixture is
    // already built at that point, so its folder and its open function can be used.
    HelperFolderApprovalControllerTest() : model(openHoldingBackgroundWork()) {
        for (const auto* name :
             {"Shoot/Capture/Day 1", "Shoot/Capture/Day 2", "Shoot/Output", "Private"}) {
            fs::create_directories(folder / name);
        }
        approve(kFolderPhone);
        approve(kFolderTablet);
    }

    // The hold must come before open, so that work started by opening the strip is held as well.
    DockViewModel& openHoldingBackgroundWork() {
        holdBridgeCalls();
        return open();
    }

    // Answer 0 is the one that lets the device in. The clock then moves on by the access request
    // spacing, so that the next device can ask straight away.
    void approve(const OrvoHelperClientDevice& device) {
        model.helperService().handleRequestAccess(device, [](HelperAccessReply) {});
        prompter.answerPresented(0);
        clock.advance(HelperServiceController::kAccessRequestSpacing);
    }

    HelperFolderApprovalController& approval() { return model.helperFolderApproval(); }
    OrvoHelperFolderCompareState stateOf(const std::optional<OrvoHelperClientDevice>& device) {
        return approval().makeHelperFolderCompareState(device);
    }
    // No entry gives nullopt, which keeps "no message" apart from a message that is empty.
    std::optional<std::string> messageOf(const OrvoHelperClientDevice& device) {
        const auto& messages = approval().folderAccessMessages();
        const auto found = messages.find(device.id);
        return found == messages.end() ? std::nullopt : std::optional(found->second);
    }
    // Tests compare this with an earlier reading and never with a fixed number, since the setup
    // may already have raised it.
    std::uint64_t syncRevision() const { return model.folders().state().folderCompareSyncRevision; }

    // The phone asks and the user picks these folders.
    void grant(const OrvoHelperClientDevice& device, std::vector<fs::path> folders) {
        // Without this step a second grant for the same device would be refused as too soon, and
        // there would be no chooser to answer.
        clock.advance(mobile::HelperFolderApprovalCoordinator::kRequestSpacing);
        approval().requestHelperFolderApproval(device);
        folderApprovalChoosers.answer(Outcome::selected(std::move(folders)));
    }

    // The callback writes to a local vector, so it must have run before this returns; releasing
    // the held calls sees to that. A vector is used rather than a single value so that tests can
    // check that exactly one answer came.
    std::vector<OrvoHelperFolderCompareState> load(
        const std::optional<OrvoHelperClientDevice>& device,
        std::optional<std::string> resourcePath = std::nullopt) {
        std::vector<OrvoHelperFolderCompareState> answers;
        approval().loadHelperFolderCompareState(
            device, resourcePath,
            [&](OrvoHelperFolderCompareState state) { answers.push_back(std::move(state)); });
        releaseBridgeCalls();
        return answers;
    }

    // The canonical form resolves symbolic links, so that paths compare equal to those the
    // controller reports. It throws if the folder does not exist.
    std::string path(const char* name) const { return fs::canonical(folder / name).string(); }

    // This reference is left dangling once a test clears the windows.
    DockViewModel& model;
};

TEST_F(HelperFolderApprovalControllerTest, EachOutcomeLeavesItsMessageForThePhone) {
    struct Case {
        const char* name;
        // What happens while the chooser is open, then the answer (none: the deadline passes).
        std::function<void()> meanwhile;
        // Empty means that nobody answers, which the loop below turns into a passing deadline.
        std::optional<Outcome> answer;
        const char* message;
        bool granted;
    };
    // In the last two cases the user picks a valid folder, yet nothing is granted, because
    // permissions changed while the chooser was open. The change need not concern the phone: the
    // tablet has no grant here, and removing its access is still enough to discard the phone's
    // answer.
    const std::vector<Case> cases{
        {"cancelled", {}, Outcome::cancelled(), kApprovalCancelledMessage, false},
        {"no answer in time", {}, std::nullopt, kApprovalExpiredMessage, false},
        {"folders chosen", {}, Outcome::selected({folder / "Shoot"}), kApprovalSavedMessage, true},
        {"the whole disk", {}, Outcome::selected({"/"}), kApprovalNotSavedMessage, false},
        {"a file", [this] { testing::writeFile(folder / "notes.txt", "x"); },
         Outcome::selected({folder / "notes.txt"}), kApprovalNotSavedMessage, false},
        {"another device's grant removed meanwhile",
         [this] { approval().removeHelperFolderAccess(kFolderTablet.id); },
         Outcome::selected({folder / "Shoot"}), kApprovalChangedMessage, false},
        {"the phone forgotten meanwhile",
         [this] { model.helperService().forgetHelperDevice(kFolderPhone.id); },
         Outcome::selected({folder / "Shoot"}), kApprovalChangedMessage, false},
    };
    for (const auto& current : cases) {
        SCOPED_TRACE(current.name);
        // Each case starts without a grant, otherwise the one saved by "folders chosen" would make
        // the later checks of `granted` fail. The removal also leaves a message of its own, which
        // the new request then has to clear.
        approval().removeHelperFolderAccess(kFolderPhone.id);
        clock.advance(mobile::HelperFolderApprovalCoordinator::kRequestSpacing);
        // The log is emptied and the revision read only after the removal, so that both measure
        // this case alone.
        log::clearForTests();
        const auto revision = syncRevision();

        approval().requestHelperFolderApproval(kFolderPhone);
        EXPECT_EQ(messageOf(kFolderPhone), std::nullopt) << "asking clears the last message";
        EXPECT_EQ(stateOf(kFolderPhone).folderAccessStatus, "pending");
        EXPECT_EQ(syncRevision(), revision + 1);
        if (current.meanwhile) {
            current.meanwhile();
        }
        if (current.answer) {
            folderApprovalChoosers.answer(*current.answer);
        } else {
            // Advancing the run loop lets the timeout itself fire. Moving only the clock would
            // pass the deadline without running it.
            runLoop.advance(mobile::HelperFolderApprovalCoordinator::kApprovalDeadline);
        }

        EXPECT_EQ(messageOf(kFolderPhone), current.message);
        // Asking raises the revision by one and the outcome must raise it again. The exact number
        // is left open, because the change made meanwhile can raise it too.
        EXPECT_GT(syncRevision(), revision + 1) << "the phone is told to read its state again";
        EXPECT_EQ(model.helperFolderGrants().hasValidGrant(kFolderPhone), current.granted);
        const bool logged = std::ranges::any_of(log::recentEntries(), [](const auto& entry) {
            return entry.text.starts_with("Lumora folder approval failed: ");
        });
        // The comparison works both ways: a grant that could not be saved must be logged, and any
        // other outcome must not be. The conversion to std::string makes it compare the text and
        // not the pointers.
        EXPECT_EQ(logged, std::string(current.message) == kApprovalNotSavedMessage);
        // The case that forgets the phone leaves it unapproved. Approving it again keeps the cases
        // independent of their order in the table.
        if (!model.helperService().isApprovedHelperDevice(kFolderPhone)) {
            approve(kFolderPhone);
        }
    }
}

TEST_F(HelperFolderApprovalControllerTest, ARefusedRequestShowsOnlyAsTheDevicesMessage) {
    approval().requestHelperFolderApproval(kFolderPhone);
    approval().requestHelperFolderApproval(kFolderTablet);
    EXPECT_EQ(messageOf(kFolderTablet), kApprovalBusyMessage);
    EXPECT_EQ(stateOf(kFolderTablet).folderAccessMessage, kApprovalBusyMessage);
    // The tablet is not "pending", as that state belongs to the device whose chooser is open.
    EXPECT_EQ(stateOf(kFolderTablet).folderAccessStatus, "required");
    EXPECT_EQ(folderApprovalChoosers.openCount(), 1u) << "the phone's chooser stays";

    // Asking again while its own chooser is open is not refused, although no time has passed: the
    // chooser comes to the front and no message is left.
    approval().requestHelperFolderApproval(kFolderPhone);
    EXPECT_EQ(folderApprovalChoosers.last().broughtForward, 1);
    EXPECT_EQ(messageOf(kFolderPhone), std::nullopt);

    folderApprovalChoosers.answer(Outcome::cancelled());
    // This stops one unit short of the spacing, so the request is still too soon. Advancing by the
    // full spacing, as grant does, is enough.
    clock.advance(mobile::HelperFolderApprovalCoordinator::kRequestSpacing - 1);
    approval().requestHelperFolderApproval(kFolderPhone);
    EXPECT_EQ(messageOf(kFolderPhone), kApprovalTooSoonMessage);
    EXPECT_EQ(folderApprovalChoosers.openCount(), 0u);
}

TEST_F(HelperFolderApprovalControllerTest, ReadingTheStateEndsAnOverdueRequestFirst) {
    // The earlier grant is there to show that the expiry ends only the open request and takes no
    // access away.
    grant(kFolderPhone, {folder / "Shoot"});
    clock.advance(mobile::HelperFolderApprovalCoordinator::kRequestSpacing);
    approval().requestHelperFolderApproval(kFolderPhone);
    // The timeout has not run yet (the loop is busy), but the deadline has passed.
    clock.advance(mobile::HelperFolderApprovalCoordinator::kApprovalDeadline);
    // This single read must end the request before it works out the status. In the other order it
    // would still report "pending" for a chooser whose time is over.
    const auto state = stateOf(kFolderPhone);
    EXPECT_EQ(state.folderAccessStatus, "approved") << "the earlier grant still holds";
    EXPECT_EQ(state.folderAccessMessage, kApprovalExpiredMessage);
    EXPECT_TRUE(folderApprovalChoosers.last().dismissed);
}

TEST_F(HelperFolderApprovalControllerTest, TheSecondStripSharesTheOneChooser) {
    auto& second = open(DockViewModelRole::secondaryWindow);
    approval().requestHelperFolderApproval(kFolderPhone);
    // The tablet asks through another strip and is still refused, so the rule of one request at a
    // time spans the strips.
    second.helperFolderApproval().requestHelperFolderApproval(kFolderTablet);
    EXPECT_EQ(second.helperFolderApproval().folderAccessMessages().at(kFolderTablet.id),
              kApprovalBusyMessage);

    // The answer reaches the strip that asked, and its grant the other strip through the file.
    folderApprovalChoosers.answer(Outcome::selected({folder / "Shoot"}));
    EXPECT_EQ(messageOf(kFolderPhone), kApprovalSavedMessage);
    EXPECT_EQ(
        second.helperFolderApproval().makeHelperFolderCompareState(kFolderPhone).folderAccessStatus,
        "approved");
}

TEST_F(HelperFolderApprovalControllerTest, AnAnswerAfterTheStripClosedChangesNothing) {
    approval().requestHelperFolderApproval(kFolderPhone);
    // The chooser outlives the strip that opened it, so its answer arrives with no strip left to
    // take it. `model` must not be used after this.
    windows.clear();
    folderApprovalChoosers.answer(Outcome::selected({folder / "Shoot"}));
    // No grant was saved earlier in this test, so the file could only exist if the late answer had
    // been stored.
    EXPECT_FALSE(fs::exists(root() / "helperFolderAccess.json"));
}

TEST_F(HelperFolderApprovalControllerTest, TheFourAccessStates) {
    const OrvoHelperClientDevice stranger{"STRANGER", "Unknown", "iPhone", "stranger token"};
    auto repaired = kFolderPhone;
    repaired.authorizationToken = "new token";
    // No device, an unknown device and an approved device without a grant all get the same state,
    // with no message and no path.
    for (const auto& device : {std::optional<OrvoHelperClientDevice>{}, std::optional(stranger),
                               std::optional(kFolderPhone)}) {
        const auto state = stateOf(device);
        EXPECT_EQ(state.folderAccessStatus, "required");
        EXPECT_EQ(state.folderAccessMessage, std::nullopt);
        EXPECT_EQ(state.captureRootPath, std::nullopt);
    }

    grant(kFolderPhone, {folder / "Shoot"});
    auto approved = stateOf(kFolderPhone);
    EXPECT_EQ(approved.folderAccessStatus, "approved");
    EXPECT_EQ(approved.folderAccessMessage, kApprovalSavedMessage);
    EXPECT_TRUE(approved.availableNodes.empty()) << "listed only when loaded";

    // A new pairing replaced the token: the grant stays in the file but no longer counts.
    approve(repaired);
    EXPECT_EQ(stateOf(repaired).folderAccessStatus, "required");
    // Choosing again under the new token makes access count again, which the next steps need.
    grant(repaired, {folder / "Shoot"});

    // The device's own open chooser wins over its grant.
    clock.advance(mobile::HelperFolderApprovalCoordinator::kRequestSpacing);
    approval().requestHelperFolderApproval(repaired);
    EXPECT_EQ(stateOf(repaired).folderAccessStatus, "pending");
    folderApprovalChoosers.answer(Outcome::cancelled());
    // Cancelling ends the request but leaves the earlier grant in force, so the state is
    // "approved" while the message still tells of the cancelled choice.
    EXPECT_EQ(stateOf(repaired).folderAccessStatus, "approved");
    EXPECT_EQ(stateOf(repaired).folderAccessMessage, kApprovalCancelledMessage);

    // The approved folder gone (a drive unplugged), then back.
    fs::rename(folder / "Shoot", folder / "Shoot unplugged");
    // The state is worked out again at each read. With the folder gone, the text about unavailable
    // folders takes the place of the cancelled message, and once the folder is back the same grant
    // counts again without a new approval.
    const auto unavailable = stateOf(repaired);
    EXPECT_EQ(unavailable.folderAccessStatus, "unavailable");
    EXPECT_EQ(unavailable.folderAccessMessage, kApprovalUnavailableMessage);
    EXPECT_EQ(unavailable.captureRootPath, std::nullopt);
    fs::rename(folder / "Shoot unplugged", folder / "Shoot");
    EXPECT_EQ(stateOf(repaired).folderAccessStatus, "approved");
    EXPECT_EQ(bookmarks.openAccessCount(), 0) << "every lease let go";
}

TEST_F(HelperFolderApprovalControllerTest, TheCompareRootsReachThePhoneOnlyInsideItsFolders) {
    const auto session = openSession("Shoot Session");
    model.sessions().assignSession(session);
    releaseBridgeCalls();
    // Both folders are granted, so the session's own folder, which serves as the default capture
    // root, lies inside the phone's access.
    grant(kFolderPhone, {folder / "Shoot", folder / "Sessions"});
    const auto sessionFolder = model.folders().sessionDocumentFolderPath();
    ASSERT_TRUE(sessionFolder);

    model.folders().setCompareCaptureRootPath(path("Private"));
    model.folders().setCompareOutputRootPath(path("Shoot/Output"));
    auto state = stateOf(kFolderPhone);
    EXPECT_EQ(state.defaultCaptureRootPath, sessionFolder);
    EXPECT_EQ(state.captureRootPath, sessionFolder) << "outside: the default instead";
    EXPECT_EQ(state.outputRootPath, path("Shoot/Output"));
    EXPECT_EQ(state.selectionResetID, model.folders().state().folderCompareSelectionResetID);
    EXPECT_FALSE(state.isComparing);

    // The output root has no default to fall back on, so one outside the grant is left out,
    // whereas the capture root was replaced.
    model.folders().setCompareOutputRootPath(path("Private"));
    state = stateOf(kFolderPhone);
    EXPECT_EQ(state.outputRootPath, std::nullopt);

    // A new choice replaces the earlier one and does not add to it. "Sessions" is no longer
    // granted, so even the default capture root is withheld.
    grant(kFolderPhone, {folder / "Shoot"});
    EXPECT_EQ(stateOf(kFolderPhone).defaultCaptureRootPath, std::nullopt);
}

TEST_F(HelperFolderApprovalControllerTest, TheListingExpandsTowardsTheFolderAskedFor) {
    grant(kFolderPhone, {folder / "Shoot"});
    // With no folder asked for, the listing opens down to this root: Shoot, then Capture, then Day
    // 1 and Day 2.
    model.folders().setCompareCaptureRootPath(path("Shoot/Capture"));
    const auto names = [](const std::vector<OrvoHelperFolderNode>& nodes) {
        std::vector<std::string> found;
        for (const auto& node : nodes) {
            found.push_back(node.name);
        }
        return found;
    };

    auto answers = load(kFolderPhone);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(answers[0].availableNodes.size(), 1u);
    // This refers into `answers` and is no longer valid once the next load assigns to it.
    const auto& shoot = answers[0].availableNodes[0];
    EXPECT_EQ(names(shoot.children), (std::vector<std::string>{"Capture", "Output"}));
    EXPECT_EQ(names(shoot.children[0].children), (std::vector<std::string>{"Day 1", "Day 2"}))
        << "down to the capture root";

    // The folder asked for takes the place of the capture root as the target. As it lies outside
    // the grant, Capture is still listed under Shoot but its own children, Day 1 and Day 2, are
    // not.
    answers = load(kFolderPhone, path("Private"));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].availableNodes[0].children[0].children.empty())
        << "a folder outside: the roots and their sub-folders only";

    // The tablet is an approved device but has no folders, so it gets one answer with an empty
    // listing, just like a request without a device.
    for (const auto& device :
         {std::optional<OrvoHelperClientDevice>{}, std::optional(kFolderTablet)}) {
        answers = load(device);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].folderAccessStatus, "required");
        EXPECT_TRUE(answers[0].availableNodes.empty());
    }
    EXPECT_EQ(bookmarks.openAccessCount(), 0);
}

TEST_F(HelperFolderApprovalControllerTest, AListingIsDiscardedWhenTheGrantsChangeMeanwhile) {
    grant(kFolderPhone, {folder / "Shoot"});
    // The second grant exists only to be removed while the phone's listing runs, so the grants
    // change without touching the phone's own.
    grant(kFolderTablet, {folder / "Shoot"});
    std::vector<OrvoHelperFolderCompareState> answers;
    approval().loadHelperFolderCompareState(kFolderPhone, std::nullopt,
                                            [&](auto state) { answers.push_back(state); });
    EXPECT_TRUE(answers.empty()) << "the listing runs in the background";
    EXPECT_EQ(bookmarks.openAccessCount(), 1) << "the lease is held while it runs";

    approval().removeHelperFolderAccess(kFolderTablet.id);
    releaseBridgeCalls();
    ASSERT_EQ(answers.size(), 1u);
    // The phone still gets its one answer, with the correct status. Only the folders read in the
    // meantime are dropped, and asking again brings them.
    EXPECT_EQ(answers[0].folderAccessStatus, "approved");
    EXPECT_TRUE(answers[0].availableNodes.empty()) << "read under a grant that has changed";
    EXPECT_EQ(bookmarks.openAccessCount(), 0);

    approval().loadHelperFolderCompareState(kFolderPhone, std::nullopt,
                                            [&](auto state) { answers.push_back(state); });
    releaseBridgeCalls();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].availableNodes.size(), 1u);
}

TEST_F(HelperFolderApprovalControllerTest, AReportGoesOutOnlyWhenAllItsFoldersAreApproved) {
    grant(kFolderPhone, {folder / "Shoot"});
    struct Case {
        const char* capture;
        const char* output;
        bool sent;
    };
    // One folder outside the grant is enough to hold the report back. For Shoot/Capture against
    // Private the capture side is allowed, but the report would still show the phone what is in
    // Private.
    for (const auto& current :
         {Case{"Shoot/Capture", "Shoot/Output", true}, Case{"Shoot/Capture", "Private", false},
          Case{"Private", "Shoot/Output", false}}) {
        SCOPED_TRACE(std::string(current.capture) + " against " + current.output);
        model.folders().compareFolders(path(current.capture), path(current.output), false);
        releaseBridgeCalls();
        // The strip must have a report in all three cases; otherwise a missing one in the answer
        // would not show that it was held back.
        ASSERT_TRUE(model.folders().state().folderCompareReport);
        const auto answers = load(kFolderPhone);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].report.has_value(), current.sent);
        EXPECT_FALSE(answers[0].availableNodes.empty()) << "the rest of the state is sent";
        if (current.sent) {
            EXPECT_EQ(answers[0].report->outputRootPath, path(current.output));
        }
    }
}

TEST_F(HelperFolderApprovalControllerTest, RemovingAccessAndChoosingFoldersFromThePreferences) {
    grant(kFolderPhone, {folder / "Shoot"});
    const auto revision = syncRevision();
    approval().removeHelperFolderAccess(kFolderPhone.id);
    EXPECT_FALSE(model.helperFolderGrants().hasValidGrant(kFolderPhone));
    EXPECT_EQ(
        messageOf(kFolderPhone),
        "File and folder access was removed. On your computer, open Preferences > Devices and "
        "click Choose Folders for this device, then Refresh on mobile.");
    EXPECT_EQ(model.state().statusMessage, "Mobile file and folder access removed");
    // The removal raises the revision by exactly one, and this value is the base for the failed
    // removal below.
    EXPECT_EQ(syncRevision(), revision + 1);

    // A grant file that cannot be written (folders in the way of the file and of the copy that
    // an unreadable file is kept as): nothing else changes.
    const auto grantFile = root() / "helperFolderAccess.json";
    fs::remove(grantFile);
    // Each blocking folder gets a sub-folder, because an empty folder could simply be removed or
    // replaced, and the write would then succeed.
    for (const auto* blocker : {"helperFolderAccess.json", "helperFolderAccess.json.unreadable"}) {
        fs::create_directories(root() / blocker / "in the way");
    }
    approval().removeHelperFolderAccess(kFolderTablet.id);
    EXPECT_EQ(model.state().statusMessage, "Couldn't remove folder access. Please try again.");
    EXPECT_EQ(messageOf(kFolderTablet), std::nullopt);
    // With no message and no new revision, the phone is not told of a removal that did not happen;
    // only the status on the computer reports it.
    EXPECT_EQ(syncRevision(), revision + 1);
    fs::remove_all(grantFile);

    const OrvoHelperClientDevice stranger{"STRANGER", "Unknown", "iPhone", "stranger token"};
    approval().chooseHelperFolders(stranger);
    EXPECT_EQ(model.state().statusMessage,
              "Connect and approve this device before choosing its folders.");
    // This counts every chooser shown so far, including those already answered. The one from the
    // grant at the start makes it 1, so the stranger got none.
    EXPECT_EQ(folderApprovalChoosers.shown().size(), 1u) << "only the phone's chooser";

    // This is a reference to the live list, and the iterator found in it is valid only while the
    // list stays unchanged, so it is used right away.
    const auto& stored = model.helperService().state().helperDeviceAuthorizations;
    const auto tablet =
        std::ranges::find(stored, kFolderTablet.id, &HelperDeviceAuthorization::deviceID);
    ASSERT_NE(tablet, stored.end());
    // The preferences start from a stored authorization, which is turned back into the device form
    // that the controller takes.
    approval().chooseHelperFolders(helperClientDevice(*tablet));
    EXPECT_EQ(folderApprovalChoosers.shown().size(), 2u);
    EXPECT_EQ(folderApprovalChoosers.last().deviceName, "Studio iPad");
}

}  // namespace
}  // namespace lumora
