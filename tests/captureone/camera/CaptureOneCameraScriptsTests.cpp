/*
 * Pins the text and the recorded arguments of the scripts that read or select a camera. The tests
 * call the script builders directly and run nothing, so a changed script shows up here before it
 * reaches Capture One. Whole texts are compared by expectGoldenScript under a name, while narrower
 * checks search the text for a single clause. A Script holds each value twice: escaped inside the
 * text, and raw as a named argument. Several tests check both sides, since code that reads the
 * arguments must not see the escaping.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneTestBundle.h"
#include "captureone/GoldenScript.h"
#include "captureone/camera/CaptureOneCameraScripts.h"

namespace lumora {
namespace {

using namespace scripts;

using testing::captureOneBundle;
const std::optional<std::string> document = std::string("DOC-1");

TEST(CaptureOneCameraScriptsTests, CameraSettingsReadsThreeValuesAndCanLeaveALensField) {
    const Script current = cameraSettingsScript(captureOneBundle, std::nullopt, false);
    EXPECT_EQ(current.templateName, "cameraSettings");
    testing::expectGoldenScript("cameraSettings", current.text);
    // An ID that was not given is absent from the arguments rather than present as an empty
    // string.
    EXPECT_FALSE(current.textArgument("documentID"));
    EXPECT_EQ(current.booleanArgument("emptyLensField"), false);

    const Script named = cameraSettingsScript(captureOneBundle, document, true);
    testing::expectGoldenScript("cameraSettingsAndLens", named.text);
    EXPECT_EQ(named.textArgument("documentID"), "DOC-1");
    EXPECT_EQ(named.textArgument("bundleIdentifier"), captureOneBundle);
}

TEST(CaptureOneCameraScriptsTests, DocumentCameraStateReadsCameraValuesAndTheConnectedCameras) {
    testing::expectGoldenScript("documentCameraState",
                                documentCameraStateScript(captureOneBundle, document).text);
}

TEST(CaptureOneCameraScriptsTests, CameraListAnswersTheActiveCameraAndTheList) {
    testing::expectGoldenScript("availableCameraIdentifiers",
                                availableCameraIdentifiersScript(captureOneBundle, document).text);
}

TEST(CaptureOneCameraScriptsTests, ValueListsSelectTheCameraFirstWithItsNameEscaped) {
    // The quotes in the name test both forms: the golden text needs them escaped inside its string
    // literal, while the argument below still reads Z "8".
    const Script script =
        availableCameraValuesScript(captureOneBundle, document, CameraSelection{"Z \"8\"", false});
    testing::expectGoldenScript("availableCameraValues", script.text);
    EXPECT_EQ(script.textArgument("selectCamera"), "Z \"8\"");
    EXPECT_EQ(script.booleanArgument("selectCameraFailOnError"), false);

    // Without a selection the text must hold no select command at all, so that reading the lists
    // leaves the active camera as it is.
    const Script unselected = availableCameraValuesScript(captureOneBundle, document, std::nullopt);
    EXPECT_EQ(unselected.text.find("select camera"), std::string::npos);
    EXPECT_FALSE(unselected.textArgument("selectCamera"));
}

TEST(CaptureOneCameraScriptsTests, SelectionClauseStopsTheScriptOnlyWhenAsked) {
    testing::expectGoldenScript(
        "cameraSelectionClause",
        cameraSelectionClause(CameraSelection{"NIKON Z 8", true}, "docRef"));
    const std::string lenient =
        cameraSelectionClause(CameraSelection{"NIKON Z 8", false}, "docRef");
    EXPECT_EQ(lenient.find("SELECT_FAILED"), std::string::npos);
    // The lenient clause still wraps the selection in a try block, but with an empty error branch,
    // so a failed selection falls through to the lines after it instead of returning.
    EXPECT_NE(lenient.find("on error\n\nend try"), std::string::npos);
}

TEST(CaptureOneCameraScriptsTests, SelectCameraAnswersTrueForTheActiveCamera) {
    const Script script = selectCameraScript(captureOneBundle, std::nullopt, "Nikon \"Z\" 8");
    testing::expectGoldenScript("selectCamera", script.text);
    EXPECT_EQ(script.textArgument("target"), "Nikon \"Z\" 8");
}

TEST(CaptureOneCameraScriptsTests, AttributeListJoinsNamedValues) {
    testing::expectGoldenScript("cameraAttributes",
                                cameraAttributesScript(captureOneBundle, document).text);
}

TEST(CaptureOneCameraScriptsTests, LensLookupsByNameAndByWalk) {
    testing::expectGoldenScript("cameraLensByName",
                                cameraLensByNameScript(captureOneBundle, std::nullopt).text);
    testing::expectGoldenScript("cameraLensByWalk",
                                cameraLensByWalkScript(captureOneBundle, std::nullopt).text);
}

TEST(CaptureOneCameraScriptsTests, PropertyValuesReadOneListOfTheSelectedCamera) {
    const Script script = cameraPropertyValuesScript(
        captureOneBundle, std::nullopt, CameraValueListProperty::availableShutterSpeeds,
        CameraSelection{"Z8", false});
    testing::expectGoldenScript("cameraPropertyValues", script.text);
    // The argument holds the term used in the script text, not the name of the enum value.
    EXPECT_EQ(script.textArgument("property"), "available shutter speeds");

    // availableShutterSpeeds is left out because the golden script above covers it. These rows
    // guard the mapping from enum value to term, where a mix-up would read another list without
    // any error.
    const std::pair<CameraValueListProperty, std::string_view> terms[] = {
        {CameraValueListProperty::availableISOSettings, "available ISO settings"},
        {CameraValueListProperty::availableShutterSpeedSettings,
         "available shutter speed settings"},
        {CameraValueListProperty::availableApertureSettings, "available aperture settings"},
    };
    for (const auto& [property, term] : terms) {
        const Script listed =
            cameraPropertyValuesScript(captureOneBundle, std::nullopt, property, std::nullopt);
        EXPECT_NE(
            listed.text.find("set rawText to (" + std::string(term) + " of camera of docRef)"),
            std::string::npos)
            << term;
    }
}

TEST(CaptureOneCameraScriptsTests, CapturedExposureFindsTheImageByItsEscapedPath) {
    const Script script =
        capturedExposureScript(captureOneBundle, std::nullopt, "/s/Cap \"1\".CR3");
    testing::expectGoldenScript("capturedExposure", script.text);
    EXPECT_EQ(script.textArgument("path"), "/s/Cap \"1\".CR3");
}

TEST(CaptureOneCameraScriptsTests, FastBatchReadsEveryDocument) {
    // There is no document to pass, unlike the script builders above: one script answers for all
    // of them.
    testing::expectGoldenScript("fastDocumentBatch",
                                fastDocumentBatchScript(captureOneBundle).text);
}

TEST(CaptureOneCameraScriptsTests, DocumentIdentifiersAreEscaped) {
    // The raw ID is DOC, a quote, a backslash and 1. Both special characters gain a backslash of
    // their own, and the backslashes have to be handled first: escaping the quote first and the
    // backslashes afterwards would double the quote's new backslash and end the literal early.
    const Script script = cameraSettingsScript(captureOneBundle, std::string("DOC\"\\1"), false);
    EXPECT_NE(script.text.find("first document whose id is \"DOC\\\"\\\\1\""), std::string::npos);
    EXPECT_EQ(script.textArgument("documentID"), "DOC\"\\1");
}

}  // namespace
}  // namespace lumora
