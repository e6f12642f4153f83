/*
 * Checks the two listings of open Capture One sessions, one giving full descriptors and the other
 * just their keys. The first tests pin the script texts and feed raw replies to the parsers. The
 * fixture then runs the whole path, from the service through its scripts to a simulated Capture
 * One whose documents, faults and running state the tests set up. A reply saying that nothing is
 * open gives an empty list, while a missing or blank reply is an error.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneService.h"
#include "captureone/GoldenScript.h"
#include "captureone/SimulatedBridge.h"
#include "captureone/documents/CaptureOneSessions.h"
#include "captureone/documents/OpenSessions.h"
#include "captureone/documents/OpenSessionsScripts.h"
#include "support/TemporaryDirectory.h"

namespace lumora {
namespace {

using sim::SimulatedFault;

constexpr std::string_view bundleIdentifier = "com.captureone.captureone16";

TEST(OpenSessionsScripts, DocumentsListingIsTheSessionOnlyScript) {
    testing::expectGoldenScript("openSessionDocuments",
                                scripts::openSessionDocumentsScript(bundleIdentifier).text);
}

TEST(OpenSessionsScripts, KeysListingIsTheLightScript) {
    testing::expectGoldenScript("openSessionKeys",
                                scripts::openSessionKeysScript(bundleIdentifier).text);
}

TEST(OpenSessions, RowsBecomeDescriptors) {
    const auto row = [](std::initializer_list<std::string_view> fields) {
        std::string text;
        bool first = true;
        for (const auto field : fields) {
            text += first ? "" : "<<LUM_FIELD>>";
            text += field;
            first = false;
        }
        return text;
    };
    // A row needs at least six fields: a seventh is ignored, and five give no descriptor. Values
    // are trimmed and blank paths stay unset. A blank ID falls back to the document folder and
    // then to the name, so the row with only " Loose " gets the ID "Loose". A blank name becomes
    // "Untitled Session".
    const struct {
        std::string row;
        std::optional<CaptureOneSessionDescriptor> descriptor;
    } cases[] = {
        {row({" 7 ", " Shoot ", " /S/Shoot/ ", "/S/Shoot/Capture/", "", " \n"}),
         CaptureOneSessionDescriptor{.sessionID = "7",
                                     .sessionName = "Shoot",
                                     .documentFolderPath = "/S/Shoot/",
                                     .capturePath = "/S/Shoot/Capture/"}},
        {row({"", "Shoot", "/S/Shoot/", "", "", "", "extra"}),
         CaptureOneSessionDescriptor{
             .sessionID = "/S/Shoot/", .sessionName = "Shoot", .documentFolderPath = "/S/Shoot/"}},
        {row({" ", " Loose ", "", "", "", ""}),
         CaptureOneSessionDescriptor{.sessionID = "Loose", .sessionName = "Loose"}},
        {row({"9", "  ", "", "", "", ""}),
         CaptureOneSessionDescriptor{.sessionID = "9", .sessionName = "Untitled Session"}},
        {row({"9", "Shoot", "/S/Shoot/", "", ""}), std::nullopt},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(openSessionDescriptor(testCase.row), testCase.descriptor) << testCase.row;
    }
}

TEST(OpenSessions, RepliesWithoutContentAreFailures) {
    const auto documentsFailure = CaptureOneServiceError::captureOneUnavailable(
        "Capture One did not return its open documents.");
    const auto keysFailure = CaptureOneServiceError::captureOneUnavailable(
        "Capture One did not return its open sessions.");
    // No reply and a reply of white space are treated alike, but each listing reports its own
    // message.
    for (const std::optional<std::string>& reply :
         {std::optional<std::string>(), std::optional<std::string>(" \n")}) {
        EXPECT_EQ(parseOpenSessionDocuments(reply).error(), documentsFailure);
        EXPECT_EQ(parseOpenSessionKeys(reply).error(), keysFailure);
    }
    EXPECT_EQ(parseOpenSessionDocuments("<<LUM_NO_DOCUMENTS>>\n").value(),
              std::vector<CaptureOneSessionDescriptor>());
    EXPECT_EQ(parseOpenSessionKeys("<<LUM_NO_DOCUMENTS>>\n").value(), std::vector<std::string>());
    // The blank row between the two separators is dropped and the keys are trimmed, which leaves A
    // and B.
    EXPECT_EQ(parseOpenSessionKeys(" A <<LUM_ROW>> <<LUM_ROW>>B\n").value(),
              (std::vector<std::string>{"A", "B"}));
}

class OpenSessionsTest : public ::testing::Test {
protected:
    // Ends in a slash because the listings report folders that way; without it the comparisons
    // below would fail.
    std::string folderPath(const std::string& name) const { return (folder / name).string() + "/"; }

    testing::TemporaryDirectory folder;
    // Must be declared before the service, which is made from it. The service is then also
    // destroyed first.
    testing::SimulatedBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
};

TEST_F(OpenSessionsTest, OnlySessionsAreListedInDocumentOrder) {
    // The catalog is opened first, so listing it by mistake would shift both sessions and change
    // the count.
    bridge.captureOne.openDocument("Archive", "catalog");
    const auto wedding = bridge.captureOne.openSession(folder / "Wedding", "Wedding");
    // The quotes check that a name survives the way through script and reply unchanged.
    const auto studio = bridge.captureOne.openSession(folder / "Studio \"B\"", "Studio \"B\"");

    const auto sessions = service->sessions().openSessionDocuments();
    ASSERT_TRUE(sessions) << sessions.error().description();
    ASSERT_EQ(sessions->size(), 2u);
    EXPECT_EQ((*sessions)[0],
              (CaptureOneSessionDescriptor{.sessionID = wedding,
                                           .sessionName = "Wedding",
                                           .documentFolderPath = folderPath("Wedding"),
                                           .capturePath = folderPath("Wedding/Capture"),
                                           .selectsPath = folderPath("Wedding/Selects"),
                                           .outputPath = folderPath("Wedding/Output")}));
    EXPECT_EQ((*sessions)[1].sessionID, studio);
    EXPECT_EQ((*sessions)[1].sessionName, "Studio \"B\"");
    EXPECT_EQ(service->sessions().openSessionKeys().value(),
              (std::vector<std::string>{wedding, studio}));
}

TEST_F(OpenSessionsTest, SessionsWithoutIdentifierFallBackToTheirFolderOrName) {
    bridge.captureOne.openSession(folder / "Shoot", "Shoot");
    bridge.captureOne.openSession(folder / "Gone", "");
    // The folder goes away after the session was opened, so with its identifier cleared below this
    // session has neither an ID nor a folder path to be known by.
    std::filesystem::remove_all(folder / "Gone");
    bridge.captureOne.withState([](sim::SimulatedCaptureOneState& state) {
        for (auto& document : state.documents) {
            document.identifier.clear();
        }
    });

    const auto sessions = service->sessions().openSessionDocuments().value();
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].sessionID, folderPath("Shoot"));
    // The session was opened with an empty name, so this last fallback gives the name of its
    // former folder.
    EXPECT_EQ(sessions[1].sessionID, "Gone");
    EXPECT_EQ(sessions[1].documentFolderPath, std::nullopt);
    // The key listing skips a session it cannot name.
    EXPECT_EQ(service->sessions().openSessionKeys().value(),
              (std::vector<std::string>{folderPath("Shoot")}));
}

TEST_F(OpenSessionsTest, NoSessionsIsAnEmptyList) {
    EXPECT_EQ(service->sessions().openSessionDocuments().value(),
              std::vector<CaptureOneSessionDescriptor>());
    // An open catalog must give the same empty list as no open document at all.
    bridge.captureOne.openDocument("Archive", "catalog");
    EXPECT_EQ(service->sessions().openSessionDocuments().value(),
              std::vector<CaptureOneSessionDescriptor>());
    EXPECT_EQ(service->sessions().openSessionKeys().value(), std::vector<std::string>());
}

TEST_F(OpenSessionsTest, NotRunningAndSilentCaptureOne) {
    bridge.captureOne.openSession(folder / "Shoot", "Shoot");
    // The key listing has the shorter time-out: a reply after one second is too late for it
    // only.
    bridge.captureOne.injectFault(
        {.kind = SimulatedFault::Kind::delayedReply, .delay = 1.0, .remaining = std::nullopt});
    // With no limit in remaining, the fault stays in force for both calls until clearFaults()
    // removes it.
    EXPECT_EQ(service->sessions().openSessionDocuments().value().size(), 1u);
    EXPECT_EQ(service->sessions().openSessionKeys().error().description(),
              "Capture One did not return its open sessions.");
    bridge.captureOne.clearFaults();

    bridge.captureOne.injectFault({.kind = SimulatedFault::Kind::noReply});
    EXPECT_EQ(service->sessions().openSessionDocuments().error().description(),
              "Capture One did not return its open documents.");

    bridge.captureOne.quit();
    // Once Capture One has quit, the documents listing is an error, but the keys listing is a
    // plain empty list. A caller that must tell "not running" from "nothing open" needs the
    // documents listing.
    EXPECT_EQ(service->sessions().openSessionDocuments().error(),
              CaptureOneServiceError::captureOneUnavailable("Capture One is not running"));
    EXPECT_EQ(service->sessions().openSessionKeys().value(), std::vector<std::string>());
    // Documents, keys, documents: three scripts ran before the quit. The two calls after it were
    // answered without running one.
    EXPECT_EQ(bridge.captureOne.templateNamesRun().size(), 3u);
}

}  // namespace
}  // namespace lumora
