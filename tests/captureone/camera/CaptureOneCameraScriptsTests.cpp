#include <gtest/gtest.h>

#include "captureone/GoldenScript.h"
#include "captureone/camera/CaptureOneCameraScripts.h"

namespace lumora {
namespace {

using namespace scripts;

constexpr std::string_view bundle = "com.captureone.captureone16";
const std::optional<std::string> document = std::string("DOC-1");

TEST(CaptureOneCameraScriptsTests, CameraSettingsReadsThreeValuesAndCanLeaveALensField) {
    const Script current = cameraSettingsScript(bundle, std::nullopt, false);
    EXPECT_EQ(current.templateName, "cameraSettings");
    testing::expectGoldenScript("cameraSettings", current.text);
    EXPECT_FALSE(current.textArgument("documentID"));
    EXPECT_EQ(current.booleanArgument("emptyLensField"), false);

    const Script named = cameraSettingsScript(bundle, document, true);
    testing::expectGoldenScript("cameraSettingsAndLens", named.text);
    EXPECT_EQ(named.textArgument("documentID"), "DOC-1");
    EXPECT_EQ(named.textArgument("bundleIdentifier"), bundle);
}

TEST(CaptureOneCameraScriptsTests, DocumentCameraStateReadsCameraValuesAndTheConnectedCameras) {
    testing::expectGoldenScript("documentCameraState",
                                documentCameraStateScript(bundle, document).text);
}

TEST(CaptureOneCameraScriptsTests, CameraListAnswersTheActiveCameraAndTheList) {
    testing::expectGoldenScript("availableCameraIdentifiers",
                                availableCameraIdentifiersScript(bundle, document).text);
}

TEST(CaptureOneCameraScriptsTests, ValueListsSelectTheCameraFirstWithItsNameEscaped) {
    const Script script =
        availableCameraValuesScript(bundle, document, CameraSelection{"Z \"8\"", false});
    testing::expectGoldenScript("availableCameraValues", script.text);
    EXPECT_EQ(script.textArgument("selectCamera"), "Z \"8\"");
    EXPECT_EQ(script.booleanArgument("selectCameraFailOnError"), false);

    const Script unselected = availableCameraValuesScript(bundle, document, std::nullopt);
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
    EXPECT_NE(lenient.find("on error\n\nend try"), std::string::npos);
}

TEST(CaptureOneCameraScriptsTests, SelectCameraAnswersTrueForTheActiveCamera) {
    const Script script = selectCameraScript(bundle, std::nullopt, "Nikon \"Z\" 8");
    testing::expectGoldenScript("selectCamera", script.text);
    EXPECT_EQ(script.textArgument("target"), "Nikon \"Z\" 8");
}

TEST(CaptureOneCameraScriptsTests, AttributeListJoinsNamedValues) {
    testing::expectGoldenScript("cameraAttributes", cameraAttributesScript(bundle, document).text);
}

TEST(CaptureOneCameraScriptsTests, LensLookupsByNameAndByWalk) {
    testing::expectGoldenScript("cameraLensByName",
                                cameraLensByNameScript(bundle, std::nullopt).text);
    testing::expectGoldenScript("cameraLensByWalk",
                                cameraLensByWalkScript(bundle, std::nullopt).text);
}

TEST(CaptureOneCameraScriptsTests, PropertyValuesReadOneListOfTheSelectedCamera) {
    const Script script = cameraPropertyValuesScript(
        bundle, std::nullopt, CameraValueListProperty::availableShutterSpeeds,
        CameraSelection{"Z8", false});
    testing::expectGoldenScript("cameraPropertyValues", script.text);
    EXPECT_EQ(script.textArgument("property"), "available shutter speeds");

    const std::pair<CameraValueListProperty, std::string_view> terms[] = {
        {CameraValueListProperty::availableISOSettings, "available ISO settings"},
        {CameraValueListProperty::availableShutterSpeedSettings,
         "available shutter speed settings"},
        {CameraValueListProperty::availableApertureSettings, "available aperture settings"},
    };
    for (const auto& [property, term] : terms) {
        const Script listed =
            cameraPropertyValuesScript(bundle, std::nullopt, property, std::nullopt);
        EXPECT_NE(
            listed.text.find("set rawText to (" + std::string(term) + " of camera of docRef)"),
            std::string::npos)
            << term;
    }
}

TEST(CaptureOneCameraScriptsTests, CapturedExposureFindsTheImageByItsEscapedPath) {
    const Script script = capturedExposureScript(bundle, std::nullopt, "/s/Cap \"1\".CR3");
    testing::expectGoldenScript("capturedExposure", script.text);
    EXPECT_EQ(script.textArgument("path"), "/s/Cap \"1\".CR3");
}

TEST(CaptureOneCameraScriptsTests, FastBatchReadsEveryDocument) {
    testing::expectGoldenScript("fastDocumentBatch", fastDocumentBatchScript(bundle).text);
}

TEST(CaptureOneCameraScriptsTests, DocumentIdentifiersAreEscaped) {
    const Script script = cameraSettingsScript(bundle, std::string("DOC\"\\1"), false);
    EXPECT_NE(script.text.find("first document whose id is \"DOC\\\"\\\\1\""), std::string::npos);
    EXPECT_EQ(script.textArgument("documentID"), "DOC\"\\1");
}

}  // namespace
}  // namespace lumora
