/*
 * Checks the script builders and the reply parser of the managed export without running Capture
 * One. The builder tests look at the arguments a script was given and then at its full text. The
 * parser tests go the other way and turn a reply, or the runner's failure, into either an image
 * count with a document name or one message for the user.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneTestBundle.h"
#include "captureone/GoldenScript.h"
#include "captureone/export/CaptureOneManagedExport.h"

namespace lumora {
namespace {

using testing::captureOneBundle;

TEST(CaptureOneManagedExportTests, PrepareManagedRecipes) {
    const Script script = scripts::prepareManagedRecipesScript(captureOneBundle, "/Root/AirDrop/",
                                                               "/Root/Ref \"Files\"");
    EXPECT_EQ(script.templateName, "prepareManagedRecipes");
    // The trailing slash of the folder is removed. The argument keeps the quotes of the next path
    // as they are, so any quoting for the script has to show in the golden text.
    EXPECT_EQ(script.textArgument("airDropFolder"), "/Root/AirDrop");
    EXPECT_EQ(script.textArgument("referenceFilesFolder"), "/Root/Ref \"Files\"");
    testing::expectGoldenScript("prepareManagedRecipes", script.text);
}

TEST(CaptureOneManagedExportTests, ReferenceExport) {
    const Script script = scripts::exportSelectionWithManagedRecipeScript(
        captureOneBundle, "/Root/ReferenceFileLibrary", "Import \"7\"", true, std::string("DOC-1"));
    EXPECT_EQ(script.templateName, "exportSelectionWithManagedRecipe");
    EXPECT_EQ(script.textArgument("exportFolder"), "/Root/ReferenceFileLibrary");
    EXPECT_EQ(script.textArgument("subfolderName"), "Import \"7\"");
    EXPECT_EQ(script.textArgument("recipeName"), "Lumora Reference Files");
    // This flag also selects the recipe: true gives the reference recipe above, false the AirDrop
    // one in the next test.
    EXPECT_EQ(script.booleanArgument("forReferenceFiles"), true);
    EXPECT_EQ(script.textArgument("documentID"), "DOC-1");
    testing::expectGoldenScript("exportSelectionReference", script.text);
}

TEST(CaptureOneManagedExportTests, AirDropExportKeepsTheDocumentSubFolder) {
    const Script script = scripts::exportSelectionWithManagedRecipeScript(
        captureOneBundle, "/Root/AirDrop", "", false, std::nullopt);
    // An empty subfolder name is replaced by this token, which Capture One fills in, so files land
    // in a folder named after the document.
    EXPECT_EQ(script.textArgument("subfolderName"), "[Document Name]");
    EXPECT_EQ(script.textArgument("recipeName"), "Lumora Airdrop");
    EXPECT_FALSE(script.textArgument("documentID"));
    testing::expectGoldenScript("exportSelectionAirDrop", script.text);
}

TEST(CaptureOneManagedExportTests, SubfolderNames) {
    // The name must be one folder directly inside the export folder. Exactly "." and ".." are
    // refused, while "..." and ".x" are ordinary names; a slash is refused wherever it stands,
    // even at the end.
    for (std::string_view valid : {"Import 7", "a", "...", ".x", "name with \"quotes\""}) {
        EXPECT_TRUE(isValidExportSubfolderName(valid)) << valid;
    }
    for (std::string_view invalid : {"", ".", "..", "/", "a/b", "../x", "/abs", "x/"}) {
        EXPECT_FALSE(isValidExportSubfolderName(invalid)) << invalid;
    }
}

TEST(CaptureOneManagedExportTests, ExportReplies) {
    struct Case {
        std::optional<std::string> reply;
        std::optional<std::string> runnerFailure;
        ManagedExportReply expected;
    };
    const auto failed = [](std::string message) {
        ManagedExportReply reply;
        reply.failure = std::move(message);
        return reply;
    };
    // A good reply is "OK", a count of at least 1 and an optional document name, each after a line
    // break. The name is all the rest, trimmed, so "Two\nLines" keeps its inner break. The reply
    // is trimmed as a whole but the status line is not, which is why "OK \n2" is refused. A code
    // nested in an error's detail is turned into its message as well, as the last case shows.
    const Case cases[] = {
        {"OK\n3\nShoot\n", std::nullopt, {3, "Shoot", std::nullopt}},
        {" OK\n1\n Two\nLines \n", std::nullopt, {1, "Two\nLines", std::nullopt}},
        {"OK\n2\n", std::nullopt, {2, std::nullopt, std::nullopt}},
        {"OK\n0\nShoot", std::nullopt,
         failed("Capture One returned an unexpected export response")},
        {"OK", std::nullopt, failed("Capture One returned an unexpected export response")},
        {"OK \n2", std::nullopt, failed("Capture One returned an unexpected export response")},
        {"Done\n2", std::nullopt, failed("Capture One returned an unexpected export response")},
        {std::nullopt, "Capture One took too long to start the export",
         failed("Capture One took too long to start the export")},
        {" ", std::nullopt, failed("Capture One did not start the export")},
        {"ERROR:NO_DOCUMENT", std::nullopt, failed("Open a Capture One session first")},
        {"ERROR:NO_SELECTION", std::nullopt,
         failed("Select one or more images in Capture One first")},
        {"ERROR:RECIPE:Locked", std::nullopt,
         failed("Capture One could not prepare the recipe: Locked")},
        {"ERROR:DESTINATION:Gone", std::nullopt,
         failed("Capture One could not set the export destination: Gone")},
        {"ERROR:PROCESS:ERROR:PROCESS:x", std::nullopt,
         failed("Capture One could not export the selected images: Capture One could not export "
                "the selected images: x")},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(managedExportReply(testCase.reply, testCase.runnerFailure), testCase.expected)
            << testCase.reply.value_or("(none)");
    }
}

}  // namespace
}  // namespace lumora
