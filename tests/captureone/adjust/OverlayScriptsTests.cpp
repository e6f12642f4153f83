/*
 * Pins the AppleScript text for reading and setting the overlay image and for bringing up the
 * Overlay tool. The first two scripts stop with NO_DOCUMENT when nothing is open, and a camera
 * selection goes right after that guard. The apply script takes its values as variables set at the
 * top, so the checks cover both the raw arguments and their quoted form in the text. The tool
 * script follows its own shape and has no guard.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneTestBundle.h"
#include "captureone/adjust/OverlayScripts.h"

namespace lumora {
namespace {

using testing::captureOneBundle;

TEST(OverlayScriptsTests, OverlaySettings) {
    const Script script = scripts::overlaySettingsScript(captureOneBundle, std::nullopt);
    EXPECT_EQ(script.templateName, "overlaySettings");
    EXPECT_EQ(script.textArgument("bundleIdentifier"), std::string(captureOneBundle));
    // Only the image path is read inside a try block, over an empty default, so an unreadable path
    // still gives a full answer. Errors from visible or follow crop are not caught. The path comes
    // last in the three-line answer.
    EXPECT_EQ(script.text,
              "tell application id \"com.captureone.captureone16\"\n"
              "    if (count of documents) is 0 then return \"NO_DOCUMENT\"\n"
              "    tell overlay settings of current document\n"
              "        set overlayImagePath to \"\"\n"
              "        try\n"
              "            set overlayImagePath to image path as string\n"
              "        end try\n"
              "        return (visible as string) & linefeed & (follow crop as string) & linefeed "
              "& overlayImagePath\n"
              "    end tell\n"
              "end tell");
}

TEST(OverlayScriptsTests, ApplyOverlaySetsItsTargetsBeforeTheApplicationBlock) {
    const Script script = scripts::applyOverlayScript(captureOneBundle, std::nullopt, true, false,
                                                      "/Users/a \"b\"\\c.png");
    EXPECT_EQ(script.templateName, "applyOverlay");
    // The argument keeps the path as given, while the script text carries it escaped: each quote
    // gets a backslash and each backslash is doubled, so \c.png is written as \\c.png inside the
    // AppleScript string.
    EXPECT_EQ(script.textArgument("imagePath"), "/Users/a \"b\"\\c.png");
    EXPECT_EQ(script.booleanArgument("visible"), true);
    EXPECT_EQ(script.booleanArgument("followCrop"), false);
    // The order is path, follow crop, then visible. A failed path therefore returns PATH_FAILED
    // before the overlay is switched on, and a later failure leaves the earlier settings in place.
    // Each step has its own error text, so a caller can tell which one stopped.
    EXPECT_EQ(script.text,
              "set targetVisible to true\n"
              "set targetFollowCrop to false\n"
              "set targetImagePath to \"/Users/a \\\"b\\\"\\\\c.png\"\n"
              "tell application id \"com.captureone.captureone16\"\n"
              "    if (count of documents) is 0 then return \"NO_DOCUMENT\"\n"
              "    tell overlay settings of current document\n"
              "        try\n"
              "            if targetImagePath is not \"\" then\n"
              "                set image path to targetImagePath\n"
              "            else\n"
              "                set image path to \"\"\n"
              "            end if\n"
              "        on error errMsg\n"
              "            return \"PATH_FAILED:\" & errMsg\n"
              "        end try\n"
              "        try\n"
              "            set follow crop to targetFollowCrop\n"
              "        on error errMsg\n"
              "            return \"FOLLOW_FAILED:\" & errMsg\n"
              "        end try\n"
              "        try\n"
              "            set visible to targetVisible\n"
              "        on error errMsg\n"
              "            return \"VISIBLE_FAILED:\" & errMsg\n"
              "        end try\n"
              "    end tell\n"
              "    return \"OK\"\n"
              "end tell");
}

TEST(OverlayScriptsTests, ApplyOverlaySelectsTheCameraAfterTheDocumentGuard) {
    // failOnError and the target are handed to the same clause builder that the script uses, so
    // the expected text follows any change to that clause.
    const scripts::CameraSelection selection{.target = "CAM-1", .failOnError = false};
    const Script script =
        scripts::applyOverlayScript(captureOneBundle, selection, false, false, "");
    EXPECT_EQ(script.textArgument("selectCamera"), "CAM-1");
    const std::string guard = "    if (count of documents) is 0 then return \"NO_DOCUMENT\"\n";
    const std::string clause =
        indentedScriptLines(scripts::cameraSelectionClause(selection, "current document"));
    EXPECT_NE(script.text.find(guard + clause + "\n    tell overlay settings of current document"),
              std::string::npos);
    // An empty path is still written as a target. The script then takes its else branch and clears
    // the image path, so passing "" removes the image rather than keeping the old one.
    EXPECT_NE(script.text.find("set targetImagePath to \"\"\n"), std::string::npos);
}

// Without the guard there is no NO_DOCUMENT answer. The lookups by id "Overlay", id
// "Tools_Overlay" and name are each wrapped in try, but the three statements that show, select and
// expand are not, so their errors reach the caller. OK is returned from inside the loop, at the
// first tab holding the tool; when no tab has it, the script ends without that word.
TEST(OverlayScriptsTests, ShowOverlayToolHasNoDocumentGuard) {
    const Script script = scripts::showOverlayToolScript(captureOneBundle);
    EXPECT_EQ(script.templateName, "showOverlayTool");
    EXPECT_EQ(
        script.text,
        "tell application id \"com.captureone.captureone16\"\n"
        "    tell current document\n"
        "        repeat with candidate in tool tabs\n"
        "            set overlayTool to missing value\n"
        "            try\n"
        "                set overlayTool to first tool of candidate whose id is \"Overlay\"\n"
        "            end try\n"
        "            if overlayTool is missing value then\n"
        "                try\n"
        "                    set overlayTool to first tool of candidate whose id is "
        "\"Tools_Overlay\"\n"
        "                end try\n"
        "            end if\n"
        "            if overlayTool is missing value then\n"
        "                try\n"
        "                    set overlayTool to first tool of candidate whose name is \"Overlay\"\n"
        "                end try\n"
        "            end if\n"
        "            if overlayTool is not missing value then\n"
        "                set visible of tool settings to true\n"
        "                set selected of candidate to true\n"
        "                set expanded of overlayTool to true\n"
        "                return \"OK\"\n"
        "            end if\n"
        "        end repeat\n"
        "    end tell\n"
        "end tell");
}

}  // namespace
}  // namespace lumora
