/*
 * Checks the scripts that write ISO, shutter and aperture, and the lock script that reads a
 * camera, corrects the fields that differ and reads again. Requests go straight into the builders
 * and the resulting text and arguments are compared; no script is run. The lock's correction
 * clause and its guard against the wrong camera are also tested on their own, because their edge
 * cases would be hard to see in a whole script.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneTestBundle.h"
#include "captureone/GoldenScript.h"
#include "captureone/camera/CaptureOneCameraWriteScripts.h"

namespace lumora {
namespace {

using namespace scripts;

using testing::captureOneBundle;
const std::optional<std::string> writeDocument = std::string("DOC-1");

TEST(CaptureOneCameraWriteScriptsTests, WriteStopsAtTheFirstRefusedField) {
    const Script script =
        cameraSettingsWriteScript(CameraControlRequest{"200", "1/125", "5.6"}, captureOneBundle,
                                  CameraSelection{"Z8", true}, writeDocument, false);
    EXPECT_EQ(script.templateName, "cameraSettingsWrite");
    testing::expectGoldenScript("cameraSettingsWrite", script.text);
    EXPECT_EQ(script.textArgument("iso"), "200");
    EXPECT_EQ(script.textArgument("shutter"), "1/125");
    EXPECT_EQ(script.textArgument("aperture"), "5.6");
    // The last parameter chooses between stopping at the first refused field and, as in the next
    // test, going on and collecting the failures.
    EXPECT_EQ(script.booleanArgument("collectFailures"), false);
    EXPECT_EQ(script.textArgument("selectCamera"), "Z8");
    EXPECT_EQ(script.booleanArgument("selectCameraFailOnError"), true);
}

TEST(CaptureOneCameraWriteScriptsTests, CollectingWriteGoesOnAndLeavesOutUnrequestedFields) {
    // An aperture of "0" cannot be set: it is not requested.
    const Script script =
        cameraSettingsWriteScript(CameraControlRequest{"200", std::nullopt, "0"}, captureOneBundle,
                                  std::nullopt, std::nullopt, true);
    testing::expectGoldenScript("cameraSettingsWriteCollecting", script.text);
    // A missing shutter and an unusable aperture end alike, with no argument, which leaves ISO as
    // the one value to write.
    EXPECT_FALSE(script.textArgument("shutter"));
    EXPECT_FALSE(script.textArgument("aperture"));
}

TEST(CaptureOneCameraWriteScriptsTests, ValuesWithQuotesAreEscapedAlikeInWriteAndLock) {
    // Two seconds, written the way some bodies report it.
    const CameraControlRequest request{std::nullopt, "2\"", std::nullopt};
    // The checks below mean something only while normalizing keeps the quote, so the test stops
    // here if it does not.
    ASSERT_EQ(request.normalizedValue(CameraControlField::shutter), "2\"");
    // The outer quotes belong to the expected text: it is the complete string literal, with the
    // inner quote escaped.
    const std::string escaped = R"("2\"")";

    const Script write =
        cameraSettingsWriteScript(request, captureOneBundle, std::nullopt, std::nullopt, false);
    EXPECT_NE(write.text.find("set shutter speed of targetCamera to " + escaped),
              std::string::npos);
    EXPECT_EQ(write.textArgument("shutter"), "2\"");

    const auto clause = lockCorrectionClause(CameraControlField::shutter, request);
    ASSERT_TRUE(clause);
    // The lock compares before it sets, so the same literal appears twice in the clause, and a
    // quote left bare in either place would break the script.
    EXPECT_NE(clause->find("theShutter is not " + escaped + " then"), std::string::npos);
    EXPECT_NE(clause->find("set shutter speed of camRef to " + escaped), std::string::npos);
}

TEST(CaptureOneCameraWriteScriptsTests, LockReadChecksTheCameraCorrectsAndReadsAgain) {
    const Script script =
        cameraLockScript(CameraControlRequest{"200", "1/125", "5.6"}, captureOneBundle,
                         writeDocument, std::string("serial:000123"));
    EXPECT_EQ(script.templateName, "cameraLockReadAndCorrect");
    testing::expectGoldenScript("cameraLockReadAndCorrect", script.text);
    // The prefix and the padding zeros are dropped, so serial:000123 is looked for as 123 within
    // the camera's identifier.
    EXPECT_EQ(script.textArgument("expectedCameraContains"), "123");
}

TEST(CaptureOneCameraWriteScriptsTests, AnEmptyRequestMakesAPlainRead) {
    const Script script =
        cameraLockScript(CameraControlRequest{}, captureOneBundle, std::nullopt, std::nullopt);
    testing::expectGoldenScript("cameraLockPlainRead", script.text);
    // A field that is not requested has no clause, which is how an empty request comes down to a
    // plain read.
    EXPECT_FALSE(lockCorrectionClause(CameraControlField::iso, CameraControlRequest{}));
}

TEST(CaptureOneCameraWriteScriptsTests, ExpectedCameraGuards) {
    struct Case {
        std::optional<std::string> identifier;
        std::vector<std::string> lines;
    };
    // The indent is part of the expected line, which sits inside the if block. The reply carries
    // the ID and name of the camera found, so the caller can tell which one answered.
    const auto mismatch =
        "    return \"CAMERA_MISMATCH||\" & my cleanField(camID) & \"||\" & my cleanField(camName)";
    // Serials are tested with containsSerial and in lower case, whereas other identifiers are
    // compared whole and keep their case.
    const auto serialTest = [&](std::string_view serial) {
        return std::vector<std::string>{
            "if not (my containsSerial(camID, \"" + std::string(serial) + "\")) then", mismatch,
            "end if"};
    };
    // Blank identifiers, uuid keys and serials with nothing left after the zeros give no lines, so
    // the script then runs without a camera check. A name: key is not taken apart: its prefix
    // stays in the compared text.
    const std::vector<Case> cases = {
        {std::nullopt, {}},
        {"  ", {}},
        {" \n", {}},
        {"uuid:6F9619FF-8B86-D011-B42D-00C04FC964FF", {}},
        {"UUID:6F9619FF", {}},
        {"serial:0000", {}},
        {"serial:", {}},
        // Only leading zeros are padding; a trailing zero belongs to the number.
        {"serial:001200", serialTest("1200")},
        {"serial:000123", serialTest("123")},
        {"SERIAL: AB12 ", serialTest("ab12")},
        {" SERIAL: 00AB12 ", serialTest("ab12")},
        {" NIKON Z 8 \"A\" ", {"if camID is not \"NIKON Z 8 \\\"A\\\"\" then", mismatch, "end if"}},
        {" Canon EOS R5 ", {"if camID is not \"Canon EOS R5\" then", mismatch, "end if"}},
        {"name:Studio \"A\" \\ 2",
         {R"(if camID is not "name:Studio \"A\" \\ 2" then)", mismatch, "end if"}},
    };
    for (const auto& [identifier, lines] : cases) {
        EXPECT_EQ(expectedCameraGuardLines(identifier), lines) << identifier.value_or("none");
    }
    // Checks the guard before it is turned into lines: an identifier without a serial prefix asks
    // for equality, not containment.
    EXPECT_EQ(expectedCameraGuard(std::string("NIKON Z 8")),
              (ExpectedCameraGuard{ExpectedCameraGuard::Kind::equals, "NIKON Z 8"}));
}

}  // namespace
}  // namespace lumora
