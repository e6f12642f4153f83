/*
 * Checks the scripts that find the selected variant, apply or copy styles, prepare the style menu,
 * list style names and set the style for the next capture. Some texts are compared with golden
 * scripts looked up by template name, the shorter ones with text written out here. Names and paths
 * with quotes or backslashes are used on purpose: the recorded arguments must keep them raw, while
 * the script text needs them escaped.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneTestBundle.h"
#include "captureone/GoldenScript.h"
#include "captureone/adjust/StyleScripts.h"

namespace lumora {
namespace {

using testing::goldenScript;

using testing::captureOneBundle;

TEST(StyleScriptsTest, SelectedVariantReference) {
    const Script script = scripts::selectedVariantReferenceScript(captureOneBundle, std::nullopt);
    EXPECT_EQ(script.templateName, "selectedVariantReference");
    testing::expectGoldenScript("selectedVariantReference", script.text);
}

TEST(StyleScriptsTest, ApplyStyleByNameEscapesTheName) {
    const Script script =
        scripts::applyStyleByNameScript(captureOneBundle, "Client \"A\\B\"", std::nullopt);
    EXPECT_EQ(script.templateName, "applyStyleByName");
    // The recorded argument is the name as the caller gave it; escaping belongs to the script text
    // alone.
    EXPECT_EQ(script.textArgument("styleName"), "Client \"A\\B\"");
    EXPECT_EQ(script.text, goldenScript("applyStyleByName"));
}

TEST(StyleScriptsTest, CopyStyleAdjustments) {
    const Script script = scripts::copyStyleAdjustmentsScript(captureOneBundle, "VAR-1",
                                                              "/Shoot/Capture/A \"1\".IIQ", {});
    EXPECT_EQ(script.templateName, "copyStyleAdjustments");
    EXPECT_EQ(script.textArgument("variantID"), "VAR-1");
    EXPECT_EQ(script.textArgument("imagePath"), "/Shoot/Capture/A \"1\".IIQ");
    EXPECT_EQ(script.text, goldenScript("copyStyleAdjustments"));
}

TEST(StyleScriptsTest, PrepareStyleMenuTarget) {
    const Script script = scripts::prepareStyleMenuTargetScript(captureOneBundle, std::nullopt);
    EXPECT_EQ(script.templateName, "prepareStyleMenuTarget");
    // Reading the primary variant may fail, so it runs in a try block over "missing value", and
    // that value turns into NO_TARGET. Moving to the first layer is optional: an error there is
    // ignored and the answer is still OK.
    EXPECT_EQ(script.text,
              "tell application id \"com.captureone.captureone16\"\n"
              "    if (count of documents) is 0 then return \"NO_DOCUMENT\"\n"
              "    set targetVariant to missing value\n"
              "    try\n"
              "        set targetVariant to primary variant\n"
              "    end try\n"
              "    if targetVariant is missing value then return \"NO_TARGET\"\n"
              "    try\n"
              "        set current layer of targetVariant to first layer of targetVariant\n"
              "    end try\n"
              "    return \"OK\"\n"
              "end tell");
}

// The camera is passed here as a plain string, and its outer spaces are trimmed before it is
// recorded. The builder itself sets the fail flag to false.
TEST(StyleScriptsTest, ACameraIsSelectedAfterTheDocumentGuard) {
    const Script script =
        scripts::prepareStyleMenuTargetScript(captureOneBundle, std::string(" CAM-1 "));
    EXPECT_EQ(script.textArgument("selectCamera"), "CAM-1");
    EXPECT_EQ(script.booleanArgument("selectCameraFailOnError"), false);
    const auto guard = script.text.find("NO_DOCUMENT");
    const auto camera = script.text.find("CAM-1");
    // Has to come before the order checks: npos is the largest possible position, so a missing
    // camera would pass the first comparison.
    ASSERT_NE(camera, std::string::npos);
    EXPECT_LT(guard, camera);
    EXPECT_LT(camera, script.text.find("set targetVariant"));
}

// This script has no document guard. An error while reading the list and an empty list both give
// "", otherwise the names are joined with one per line. The delimiters are put back before
// returning, since changing them affects later joins.
TEST(StyleScriptsTest, AvailableStyleNames) {
    const Script script = scripts::availableStyleNamesScript(captureOneBundle);
    EXPECT_EQ(script.templateName, "availableStyleNames");
    EXPECT_EQ(script.text,
              "tell application id \"com.captureone.captureone16\"\n"
              "    set styleList to {}\n"
              "    try\n"
              "        set styleList to available styles\n"
              "    end try\n"
              "    if (count of styleList) is 0 then return \"\"\n"
              "    set previousDelimiters to AppleScript's text item delimiters\n"
              "    set AppleScript's text item delimiters to linefeed\n"
              "    set styleText to styleList as text\n"
              "    set AppleScript's text item delimiters to previousDelimiters\n"
              "    return styleText\n"
              "end tell");
}

TEST(StyleScriptsTest, NextCaptureStyleForADocument) {
    // The document id is recorded as an argument of its own, next to the style name.
    const Script script = scripts::setNextCaptureStyleScript(captureOneBundle, "Portrait \"Warm\"",
                                                             std::string("DOC-1"));
    EXPECT_EQ(script.templateName, "setNextCaptureStyle");
    EXPECT_EQ(script.textArgument("documentID"), "DOC-1");
    EXPECT_EQ(script.text, goldenScript("setNextCaptureStyle"));
}

TEST(StyleScriptsTest, NextCaptureStyleForTheCurrentDocument) {
    const Script script =
        scripts::setNextCaptureStyleScript(captureOneBundle, "Portrait", std::nullopt);
    // Only the part before the "tell next" block is compared, as this is where the missing id
    // shows: docRef falls back to the current document. The style is written as a list with one
    // item.
    EXPECT_EQ(script.text.substr(0, script.text.find("    tell next")),
              "set targetStyles to {\"Portrait\"}\n"
              "tell application id \"com.captureone.captureone16\"\n"
              "    set docRef to current document\n");
}

}  // namespace
}  // namespace lumora
