/*
 * Runs the document operations of the service against a simulated Capture One with two open
 * sessions. The tests change the simulator, by switching or closing documents, injecting faults or
 * quitting, and then compare what the service returns. Reading folders gives a value or a typed
 * error, activating gives a bool, and showing a folder or file gives no value on success and a
 * message for the user on failure. Several tests take state away step by step, so the order of
 * their checks matters.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedBridge.h"
#include "captureone/documents/CaptureOneDocuments.h"
#include "support/TemporaryDirectory.h"

namespace lumora {
namespace {

using sim::SimulatedFault;

class CaptureOneServiceDocumentsTest : public ::testing::Test {
protected:
    // The session opened first stays current, so tests start with "Wedding" as the current
    // document. The second name contains quotes to carry them through the scripts and replies.
    CaptureOneServiceDocumentsTest() {
        firstID = bridge.captureOne.openSession(folder / "Wedding", "Wedding");
        secondID = bridge.captureOne.openSession(folder / "Studio \"B\"", "Studio \"B\"");
    }

    // Joining keeps a trailing slash: "Wedding/Capture/" comes back as the temporary folder
    // followed by /Wedding/Capture/. The folder replies are expected in that form.
    std::string pathText(const std::string& name) const { return (folder / name).string(); }

    testing::TemporaryDirectory folder;
    testing::SimulatedBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
    std::string firstID;
    std::string secondID;
};

TEST_F(CaptureOneServiceDocumentsTest, CurrentDocumentName) {
    EXPECT_EQ(service->documents().currentDocumentName(), "Wedding");
    bridge.captureOne.setCurrentDocument(secondID);
    EXPECT_EQ(service->documents().currentDocumentName(), "Studio \"B\"");

    bridge.captureOne.closeDocument(firstID);
    bridge.captureOne.closeDocument(secondID);
    // No open document and, below, no reply at all both come back as no name, so callers cannot
    // tell them apart.
    EXPECT_FALSE(service->documents().currentDocumentName());
    bridge.captureOne.injectFault({.kind = SimulatedFault::Kind::noReply});
    EXPECT_FALSE(service->documents().currentDocumentName());
}

TEST_F(CaptureOneServiceDocumentsTest, FoldersOfTheCurrentAndOfANamedDocument) {
    auto current = service->documents().documentFolders(std::nullopt);
    // Stops here on failure, since the next check dereferences the result; the message shows the
    // service's error.
    ASSERT_TRUE(current) << current.error().description();
    // Compares the whole struct, so a path put into the wrong field fails the test as well.
    EXPECT_EQ(*current, (CaptureOneDocumentFolders{
                            .sessionName = "Wedding",
                            .documentFolderPath = pathText("Wedding/"),
                            .capturePath = pathText("Wedding/Capture/"),
                            .selectsPath = pathText("Wedding/Selects/"),
                            .outputPath = pathText("Wedding/Output/"),
                        }));

    // "Wedding" is still current, so this reply shows that the identifier picks the document and
    // not the current selection.
    auto named = service->documents().documentFolders(secondID);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->sessionName, "Studio \"B\"");
    EXPECT_EQ(named->outputPath, pathText("Studio \"B\"/Output/"));
}

TEST_F(CaptureOneServiceDocumentsTest, AnUnreadableFolderIsLeftEmpty) {
    // Takes away one folder of an open session. Only its path goes missing; the call still
    // succeeds and the selects path is kept.
    std::filesystem::remove_all(folder / "Wedding" / "Capture");
    auto folders = service->documents().documentFolders(firstID);
    ASSERT_TRUE(folders);
    EXPECT_FALSE(folders->capturePath);
    EXPECT_EQ(folders->selectsPath, pathText("Wedding/Selects/"));
}

TEST_F(CaptureOneServiceDocumentsTest, FolderFailures) {
    const auto scriptingFailed =
        CaptureOneServiceError::captureOneUnavailable("Capture One scripting failed.");
    // An identifier that is not open gives the same error as having no document open further down.
    EXPECT_EQ(service->documents().documentFolders(std::string("NOT-OPEN")).error(),
              scriptingFailed);

    // The reply arrives but cannot be read as folder fields. That is reported as malformed, apart
    // from a script that failed.
    bridge.captureOne.injectFault(
        {.kind = SimulatedFault::Kind::errorReply, .text = "too few fields"});
    EXPECT_EQ(service->documents().documentFolders(std::nullopt).error(),
              CaptureOneServiceError::malformedResponse());

    bridge.captureOne.closeDocument(firstID);
    bridge.captureOne.closeDocument(secondID);
    EXPECT_EQ(service->documents().documentFolders(std::nullopt).error(), scriptingFailed);

    // Quitting comes last because it ends scripting for good in this test; the error then names
    // the real cause instead of the general scripting failure.
    bridge.captureOne.quit();
    EXPECT_EQ(service->documents().documentFolders(std::nullopt).error().description(),
              "Capture One is not running");
}

TEST_F(CaptureOneServiceDocumentsTest, ActivatingADocumentMakesItCurrent) {
    EXPECT_TRUE(service->documents().activateDocument(secondID));
    bridge.captureOne.withState([&](auto& state) {
        EXPECT_EQ(state.currentDocumentID, secondID);
        EXPECT_EQ(state.frontWindowDocumentID, secondID);
        // Clears the front window so that the next activation would leave a trace if it raised a
        // window again.
        state.frontWindowDocumentID.reset();
    });

    // Already current: true at the first test, windows left alone.
    EXPECT_TRUE(service->documents().activateDocument(secondID));
    bridge.captureOne.withState([](auto& state) { EXPECT_FALSE(state.frontWindowDocumentID); });

    EXPECT_FALSE(service->documents().activateDocument("NOT-OPEN"));
}

TEST_F(CaptureOneServiceDocumentsTest, ActivatingABlankIdentifierRunsNoScript) {
    // An identifier made only of whitespace is refused before a script is built, so the empty
    // script list below is part of the rule.
    EXPECT_FALSE(service->documents().activateDocument(" \n\t"));
    EXPECT_TRUE(bridge.captureOne.scriptsRun().empty());
}

TEST_F(CaptureOneServiceDocumentsTest, ShowFolderWithQuotesAndBackslashes) {
    // The folder name holds one real backslash, and the session name above it holds quotes, so
    // both characters needing escapes occur in one path.
    const auto awkward = folder / "Studio \"B\"" / "Capture" / "back\\slash";
    std::filesystem::create_directories(awkward);
    // The added "/./" must be removed again before the path reaches Capture One, because the
    // browsed folder is compared with the path without it. No value means success.
    EXPECT_EQ(service->documents().showFolderInCaptureOne(awkward.string() + "/./"), std::nullopt);
    bridge.captureOne.withState([&](auto& state) {
        EXPECT_EQ(state.currentDocument()->browsedFolder, awkward);
        EXPECT_TRUE(state.frontmost);
    });
    const auto script = bridge.captureOne.scriptsRun().back();
    // Unwrapped from C++ escapes, this looks for Studio \"B\"/Capture/back\\slash followed by the
    // closing quote. Finding that quote right after "slash" also shows that the "/./" is gone from
    // the script.
    EXPECT_NE(script.text.find("Studio \\\"B\\\"/Capture/back\\\\slash\""), std::string::npos);
}

TEST_F(CaptureOneServiceDocumentsTest, ShowFileSelectsTheImage) {
    const auto image = folder / "Wedding" / "Capture" / "IMG_0001.CR3";
    testing::writeFile(image, "raw");
    EXPECT_EQ(service->documents().showFileInCaptureOne(image.string()), std::nullopt);
    bridge.captureOne.withState(
        [&](auto& state) { EXPECT_EQ(state.currentDocument()->selectedImage, image); });

    // The file exists in the same folder as the image, so the failure comes from it not being an
    // image in the collection and not from a missing file.
    const auto notAnImage = folder / "Wedding" / "Capture" / "notes.txt";
    testing::writeFile(notAnImage, "text");
    EXPECT_EQ(service->documents().showFileInCaptureOne(notAnImage.string()),
              "File was not found in the current Capture One collection");
}

TEST_F(CaptureOneServiceDocumentsTest, ShowMessages) {
    // One fault and the message expected from each of the two show calls. Each case must hold a
    // fault, because the loop dereferences it without a check.
    struct Case {
        std::string name;
        std::optional<SimulatedFault> fault;
        std::string expectedFolder;
        std::string expectedFile;
    };
    // Text that Capture One reports itself is passed on unchanged, even the leading space of "
    // Disk busy". With no reply or a failed script there is no such text, so a fixed sentence for
    // a folder or a file is used, and "boom" does not reach the user.
    const std::vector<Case> cases = {
        {"Capture One's own message",
         SimulatedFault{.kind = SimulatedFault::Kind::errorReply, .text = " Disk busy"},
         " Disk busy", " Disk busy"},
        {"an empty error message",
         SimulatedFault{.kind = SimulatedFault::Kind::errorReply, .text = ""}, "", ""},
        {"no reply", SimulatedFault{.kind = SimulatedFault::Kind::noReply},
         "Capture One could not show that folder", "Capture One could not show that file"},
        {"script error", SimulatedFault{.kind = SimulatedFault::Kind::nonZeroExit, .text = "boom"},
         "Capture One could not show that folder", "Capture One could not show that file"},
    };
    for (const auto& testCase : cases) {
        // The fault is injected anew before each call and names the template it is meant for, so
        // the folder call and the file call each meet their own.
        bridge.captureOne.injectFault(*testCase.fault, "showFolder");
        EXPECT_EQ(service->documents().showFolderInCaptureOne(folder.path().string()),
                  testCase.expectedFolder)
            << testCase.name;
        bridge.captureOne.injectFault(*testCase.fault, "showFile");
        EXPECT_EQ(service->documents().showFileInCaptureOne(pathText("x.cr3")),
                  testCase.expectedFile)
            << testCase.name;
    }

    // Done after the loop, since the cases above need an open document to reach their injected
    // faults.
    bridge.captureOne.closeDocument(firstID);
    bridge.captureOne.closeDocument(secondID);
    EXPECT_EQ(service->documents().showFolderInCaptureOne(folder.path().string()),
              "Open a Capture One session first");
    EXPECT_EQ(service->documents().showFileInCaptureOne(pathText("x.cr3")),
              "Open a Capture One session first");

    bridge.captureOne.quit();
    EXPECT_EQ(service->documents().showFileInCaptureOne(pathText("x.cr3")),
              "Capture One is not running");
}

}  // namespace
}  // namespace lumora
