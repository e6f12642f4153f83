/*
 * Checks the scripts that show the export tab and walk the images by filter, along with the
 * helpers that write AppleScript lists, split list replies, word album errors and compare paths.
 * The script builders put their criteria into the text as list and boolean assignments, so the
 * tests look at both the recorded arguments and the final text. The helpers are tested alone with
 * plain strings, mainly for order, quoting and near matches.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneTestBundle.h"
#include "captureone/GoldenScript.h"
#include "captureone/capture/CaptureOneSelectionScripts.h"

namespace lumora {
namespace {

using testing::captureOneBundle;

TEST(CaptureOneSelectionScriptsTests, ExportToolTab) {
    const Script script = scripts::showExportToolTabScript(captureOneBundle);
    EXPECT_EQ(script.templateName, "showExportToolTab");
    // The whole text is compared here, which also fixes the order: documents are counted before
    // the current document is read, so an empty application answers NO_DOCUMENT and not FAILED.
    EXPECT_EQ(script.text,
              "tell application id \"com.captureone.captureone16\"\n"
              "    activate\n"
              "    if (count of documents) is 0 then return \"NO_DOCUMENT\"\n"
              "    try\n"
              "        set docRef to current document\n"
              "        set visible of tool settings of docRef to true\n"
              "        set selected of tool tab id \"ExportToolTab\" of docRef to true\n"
              "        delay 0.16\n"
              "        return \"OK\"\n"
              "    on error\n"
              "        return \"FAILED\"\n"
              "    end try\n"
              "end tell");
}

TEST(CaptureOneSelectionScriptsTests, SelectFilterWalk) {
    // The ratings are given out of order on purpose. They come out ascending, and the comparisons
    // have to follow that order because the two lists are matched by position: 0 with equal, 3
    // with atLeast, 5 with equal.
    const Script script = scripts::selectFilterWalkScript(
        captureOneBundle, false, {3, 0, 5}, {2},
        {{3, RatingFilterComparison::atLeast}, {0, RatingFilterComparison::atMost}});
    EXPECT_EQ(script.templateName, "selectFilterWalk");
    EXPECT_EQ(script.listArgument("allowedRatings"), (std::vector<std::string>{"0", "3", "5"}));
    // Rating 0 and a rating without a comparison compare with "equal".
    EXPECT_EQ(script.listArgument("ratingComparisons"),
              (std::vector<std::string>{"equal", "atLeast", "equal"}));
    EXPECT_EQ(script.listArgument("allowedTags"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(script.booleanArgument("matchAll"), false);
    testing::expectGoldenScript("selectFilterWalk", script.text);
}

TEST(CaptureOneSelectionScriptsTests, SelectFilterWalkWithoutCriteria) {
    const Script script = scripts::selectFilterWalkScript(captureOneBundle, true, {}, {}, {});
    // Empty criteria still produce all four assignments, so the rest of the script can read the
    // variables without a check that they exist.
    EXPECT_NE(script.text.find("set allowedRatings to {}\n"
                               "set ratingComparisons to {}\n"
                               "set allowedTags to {}\n"
                               "set matchAll to true\n"),
              std::string::npos);
}

TEST(CaptureOneSelectionScriptsTests, ListReplies) {
    // Bars and line breaks both separate entries. Each entry loses its outer blanks, and entries
    // left empty are dropped, so "||" or "\r\n\n" adds nothing.
    EXPECT_EQ(splitListReply(" 100 | 200\r\n\n400 ||"),
              (std::vector<std::string>{"100", "200", "400"}));
    EXPECT_TRUE(splitListReply("").empty());
    EXPECT_TRUE(splitListReply(" | \n").empty());
}

TEST(CaptureOneSelectionScriptsTests, AlbumErrorMessagesByPrefix) {
    // Text after a known prefix is ignored, as in "NO_SELECTION:x". The recipe and process
    // prefixes include their final colon, so "ERROR:RECIPE" without one falls through to the
    // general message, just as NO_FILES does.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"ERROR:NO_DOCUMENT", "Capture One has no open document"},
        {"ERROR:NO_SELECTION:x", "Select one or more images in Capture One first"},
        {"ERROR:NO_ALBUM", "Capture One could not find that contact sheet album"},
        {"ERROR:EMPTY_ALBUM", "The selected Capture One album has no images"},
        {"ERROR:RECIPE:bad", "Capture One could not prepare the contact sheet preview recipe"},
        {"ERROR:PROCESS:bad", "Capture One could not render the selected contact sheet images"},
        {"ERROR:NO_FILES", "Capture One could not render contact sheet previews"},
        {"ERROR:RECIPE", "Capture One could not render contact sheet previews"},
    };
    for (const auto& [reply, message] : cases) {
        EXPECT_EQ(albumImagesErrorMessage(reply), message) << reply;
    }
}

TEST(CaptureOneSelectionScriptsTests, ListLiterals) {
    EXPECT_EQ(appleScriptStringList({}), "{}");
    // The second item holds a backslash and two quotes. Each of the three gets its own backslash,
    // and the C++ literal then doubles the escapes once more.
    EXPECT_EQ(appleScriptStringList({"a", "b\\\"c\""}), "{\"a\", \"b\\\\\\\"c\\\"\"}");
    EXPECT_EQ(appleScriptIntegerList({}), "{}");
    // Integers come out ascending whatever order they were given in, so equal selections produce
    // equal script text.
    EXPECT_EQ(appleScriptIntegerList({5, -1, 3}), "{-1, 3, 5}");
}

TEST(CaptureOneSelectionScriptsTests, PathInsideFolder) {
    struct Case {
        std::string_view path;
        std::string_view folder;
        bool inside;
    };
    // The folder counts as inside itself, and a trailing slash on either side makes no difference.
    // Parent steps are resolved before the comparison, and whole path components must match:
    // "/S/Shoot2" begins with the same letters as "/S/Shoot" but is a different folder.
    const Case cases[] = {
        {"/S/Shoot", "/S/Shoot", true},
        {"/S/Shoot/", "/S/Shoot", true},
        {"/S/Shoot/Capture/a.CR3", "/S/Shoot/", true},
        {"/S/Shoot/../Shoot/a.CR3", "/S/Shoot", true},
        {"/S/Shoot2/a.CR3", "/S/Shoot", false},
        {"/S/Other/a.CR3", "/S/Shoot", false},
        {"/S/Shoot/../Other/a.CR3", "/S/Shoot", false},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(isPathInsideFolder(testCase.path, testCase.folder), testCase.inside)
            << testCase.path << " in " << testCase.folder;
    }
}

}  // namespace
}  // namespace lumora
