/*
 * Checks the AppleScript text built for writing ISO, shutter speed and aperture to a camera in
 * Capture One, and for reading those settings back while correcting them. No script is run: a test
 * passes a request, a bundle identifier and optional document and camera data to a builder, then
 * compares the returned text and recorded arguments. Long scripts are compared in full, so
 * indentation and statement order are part of what is pinned. The remaining tests look at the
 * pieces the lock script is made from, namely the correction clause for one field and the guard
 * that recognises the expected camera.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneCameraWriteScripts.h"

namespace lumora {
namespace {

using namespace scripts;

constexpr std::string_view bundle = "com.captureone.captureone16";
// Passing this makes a script look the document up by id and answer NO_DOCUMENT if the lookup
// fails. Passing nullopt makes it use the current document, with no lookup that could fail.
const std::optional<std::string> document = std::string("DOC-1");

// With the last argument false, each refused field returns from its own error branch, so a refused
// ISO leaves shutter and aperture untouched. The request also carries a camera selection, which
// must be finished before the target camera is looked up.
TEST(CaptureOneCameraWriteScriptsTests, WriteStopsAtTheFirstRefusedField) {
    const Script script =
        cameraSettingsWriteScript(CameraControlRequest{"200", "1/125", "5.6"}, bundle,
                                  CameraSelection{"Z8", true}, document, false);
    EXPECT_EQ(script.templateName, "cameraSettingsWrite");
    // The camera is selected only when neither its identifier nor its name is already "Z8", which
    // spares the 0.20 second wait when it is active. Both reads have their own try block, so a
    // property that cannot be read stays empty and simply counts as different.
    EXPECT_EQ(script.text, R"script(tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "NO_DOCUMENT"
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return "NO_DOCUMENT"
    end try
    try
        set activeCameraID to ""
        set activeCameraName to ""
        try
            set activeCameraID to (identifier of camera of docRef) as text
        end try
        try
            set activeCameraName to (name of camera of docRef) as text
        end try
        if activeCameraID is not "Z8" and activeCameraName is not "Z8" then
            select camera docRef name "Z8"
            delay 0.20
        end if
    on error
        return "SELECT_FAILED"
    end try
    set targetCamera to missing value
    try
        set targetCamera to camera of docRef
    on error
        return "NO_CAMERA"
    end try
    if targetCamera is missing value then return "NO_CAMERA"
    set failedFields to {}
    try
        set ISO of targetCamera to "200"
    on error
        return "SET_FAILED:iso"
    end try
    try
        set shutter speed of targetCamera to "1/125"
    on error
        return "SET_FAILED:shutter"
    end try
    try
        set aperture of targetCamera to "5.6"
    on error
        return "SET_FAILED:aperture"
    end try
    if (count of failedFields) > 0 then return "SET_FAILED:" & (item 1 of failedFields)
    return "OK"
end tell)script");
    EXPECT_EQ(script.textArgument("iso"), "200");
    EXPECT_EQ(script.textArgument("shutter"), "1/125");
    EXPECT_EQ(script.textArgument("aperture"), "5.6");
    // False is why failedFields stays empty in the script above: the closing count check is still
    // written out, but in this mode nothing adds to the list.
    EXPECT_EQ(script.booleanArgument("collectFailures"), false);
    EXPECT_EQ(script.textArgument("selectCamera"), "Z8");
    // This flag matches the SELECT_FAILED return: a selection that raises an error ends the script
    // before any setting is written.
    EXPECT_EQ(script.booleanArgument("selectCameraFailOnError"), true);
}

// With the last argument true, a refusal is added to a list and the script carries on. The list is
// examined at the end and its first item is reported, so if several fields were refused the reply
// would name the earliest one.
TEST(CaptureOneCameraWriteScriptsTests, CollectingWriteGoesOnAndLeavesOutUnrequestedFields) {
    // An aperture of "0" cannot be set: it is not requested.
    const Script script = cameraSettingsWriteScript(CameraControlRequest{"200", std::nullopt, "0"},
                                                    bundle, std::nullopt, std::nullopt, true);
    // Without a camera selection the whole select block disappears, and without a document id the
    // lookup shrinks to one line. Only the ISO block remains of the three setting blocks.
    EXPECT_EQ(script.text, R"script(tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "NO_DOCUMENT"
    set docRef to current document
    set targetCamera to missing value
    try
        set targetCamera to camera of docRef
    on error
        return "NO_CAMERA"
    end try
    if targetCamera is missing value then return "NO_CAMERA"
    set failedFields to {}
    try
        set ISO of targetCamera to "200"
    on error
        set end of failedFields to "iso"
    end try
    if (count of failedFields) > 0 then return "SET_FAILED:" & (item 1 of failedFields)
    return "OK"
end tell)script");
    // A field that is not written has no recorded argument either, whether it was absent from the
    // request, like the shutter, or held a value that cannot be set, like the aperture "0".
    EXPECT_FALSE(script.textArgument("shutter"));
    EXPECT_FALSE(script.textArgument("aperture"));
}

// A shutter value may itself hold a double quote, which would end the AppleScript literal early if
// it were inserted as it is. Both builders therefore have to escape it, while the recorded
// argument keeps the plain value.
TEST(CaptureOneCameraWriteScriptsTests, ValuesWithQuotesAreEscapedAlikeInWriteAndLock) {
    // Two seconds, written the way some bodies report it.
    const CameraControlRequest request{std::nullopt, "2\"", std::nullopt};
    // The rest of the test relies on normalisation keeping the quote, so a failure here stops it.
    ASSERT_EQ(request.normalizedValue(CameraControlField::shutter), "2\"");
    // The raw string includes the surrounding quotes, so this is the complete AppleScript literal:
    // the three-character-looking value 2" becomes 2, backslash, quote between two delimiting
    // quotes.
    const std::string escaped = R"("2\"")";

    const Script write =
        cameraSettingsWriteScript(request, bundle, std::nullopt, std::nullopt, false);
    EXPECT_NE(write.text.find("set shutter speed of targetCamera to " + escaped),
              std::string::npos);
    EXPECT_EQ(write.textArgument("shutter"), "2\"");

    const auto clause = lockCorrectionClause(CameraControlField::shutter, request);
    ASSERT_TRUE(clause);
    // The value appears twice in the clause, once compared with the reading and once assigned. If
    // only one were escaped, the clause would be broken or would compare against something other
    // than what it sets.
    EXPECT_NE(clause->find("theShutter is not " + escaped + " then"), std::string::npos);
    EXPECT_NE(clause->find("set shutter speed of camRef to " + escaped), std::string::npos);
}

// The order matters here: the camera is identified first, so a different body is answered with
// CAMERA_MISMATCH before any setting is read or changed. Settings are read a second time only if a
// correction was accepted, so the reply shows values taken after the change.
TEST(CaptureOneCameraWriteScriptsTests, LockReadChecksTheCameraCorrectsAndReadsAgain) {
    const Script script = cameraLockScript(CameraControlRequest{"200", "1/125", "5.6"}, bundle,
                                           document, std::string("serial:000123"));
    EXPECT_EQ(script.templateName, "cameraLockReadAndCorrect");
    // An empty reading is not corrected, because a failed read leaves the variable empty. Aperture
    // readings "0", "0.0" and "--" are skipped too: a reading of "4" is changed to "5.6", but "--"
    // is left alone. A failure outranks a success in the status, so an accepted ISO followed by a
    // refused shutter reports SET_FAILED:shutter.
    EXPECT_EQ(script.text, R"script(tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "NO_DOCUMENT"
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return "NO_DOCUMENT"
    end try
    set camRef to missing value
    try
        set camRef to camera of docRef
    on error
        return "NO_CAMERA"
    end try
    if camRef is missing value then return "NO_CAMERA"
    set camID to ""
    set camName to ""
    try
        set camID to identifier of camRef as text
    end try
    try
        set camName to name of camRef as text
    end try
    if camID does not contain "123" then
        return "CAMERA_MISMATCH||" & camID & "||" & camName
    end if
    set theISO to ""
    set theShutter to ""
    set theAperture to ""
    try
        set theISO to (ISO of camRef) as string
    end try
    try
        set theShutter to (shutter speed of camRef) as string
    end try
    try
        set theAperture to (aperture of camRef) as string
    end try
    set correctionSent to false
    set correctionFailure to ""
    if theISO is not "" and theISO is not "200" then
        try
            set ISO of camRef to "200"
            set correctionSent to true
        on error
            if correctionFailure is "" then set correctionFailure to "SET_FAILED:iso"
        end try
    end if
    if theShutter is not "" and theShutter is not "1/125" then
        try
            set shutter speed of camRef to "1/125"
            set correctionSent to true
        on error
            if correctionFailure is "" then set correctionFailure to "SET_FAILED:shutter"
        end try
    end if
    if theAperture is not "" and theAperture is not "0" and theAperture is not "0.0" and theAperture is not "--" and theAperture is not "5.6" then
        try
            set aperture of camRef to "5.6"
            set correctionSent to true
        on error
            if correctionFailure is "" then set correctionFailure to "SET_FAILED:aperture"
        end try
    end if
    if correctionSent then
        delay 0.02
        set theISO to ""
        set theShutter to ""
        set theAperture to ""
        try
            set theISO to (ISO of camRef) as string
        end try
        try
            set theShutter to (shutter speed of camRef) as string
        end try
        try
            set theAperture to (aperture of camRef) as string
        end try
    end if
    set correctionStatus to "UNCHANGED"
    if correctionSent then set correctionStatus to "SENT"
    if correctionFailure is not "" then set correctionStatus to correctionFailure
    return camID & "||" & camName & "||" & theISO & "||" & theShutter & "||" & theAperture & "||" & correctionStatus
end tell)script");
    // The prefix and the zero padding are gone, so "serial:000123" is searched for as "123" inside
    // the camera identifier.
    EXPECT_EQ(script.textArgument("expectedCameraContains"), "123");
}

// Nothing to enforce and no expected camera leave a script that only reads.
TEST(CaptureOneCameraWriteScriptsTests, AnEmptyRequestMakesAPlainRead) {
    const Script script =
        cameraLockScript(CameraControlRequest{}, bundle, std::nullopt, std::nullopt);
    // The block that reads again is still present, but correctionSent stays false, so it is
    // skipped and the status is UNCHANGED. The reply keeps its six parts joined by "||", the same
    // layout as with corrections.
    EXPECT_EQ(script.text, R"script(tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "NO_DOCUMENT"
    set docRef to current document
    set camRef to missing value
    try
        set camRef to camera of docRef
    on error
        return "NO_CAMERA"
    end try
    if camRef is missing value then return "NO_CAMERA"
    set camID to ""
    set camName to ""
    try
        set camID to identifier of camRef as text
    end try
    try
        set camName to name of camRef as text
    end try
    set theISO to ""
    set theShutter to ""
    set theAperture to ""
    try
        set theISO to (ISO of camRef) as string
    end try
    try
        set theShutter to (shutter speed of camRef) as string
    end try
    try
        set theAperture to (aperture of camRef) as string
    end try
    set correctionSent to false
    set correctionFailure to ""
    if correctionSent then
        delay 0.02
        set theISO to ""
        set theShutter to ""
        set theAperture to ""
        try
            set theISO to (ISO of camRef) as string
        end try
        try
            set theShutter to (shutter speed of camRef) as string
        end try
        try
            set theAperture to (aperture of camRef) as string
        end try
    end if
    set correctionStatus to "UNCHANGED"
    if correctionSent then set correctionStatus to "SENT"
    if correctionFailure is not "" then set correctionStatus to correctionFailure
    return camID & "||" & camName & "||" & theISO & "||" & theShutter & "||" & theAperture & "||" & correctionStatus
end tell)script");
    // A field that is not requested yields no clause at all, rather than an empty one.
    EXPECT_FALSE(lockCorrectionClause(CameraControlField::iso, CameraControlRequest{}));
}

// Runs identifiers through the guard builder as a table. An empty list of lines means the camera
// is accepted without a check.
TEST(CaptureOneCameraWriteScriptsTests, ExpectedCameraGuards) {
    struct Case {
        std::optional<std::string> identifier;
        std::vector<std::string> lines;
    };
    // The leading four spaces belong to the expected text, since this line sits inside the guard's
    // if block.
    const auto mismatch = "    return \"CAMERA_MISMATCH||\" & camID & \"||\" & camName";
    // A missing or blank identifier, a uuid and a serial made only of zeros give nothing to
    // compare, so no guard is written. A serial is trimmed, lowercased and matched with
    // "contains", turning "SERIAL: AB12 " into "ab12". Other text is trimmed and compared whole,
    // with its case kept and its quotes escaped.
    const std::vector<Case> cases = {
        {std::nullopt, {}},
        {"  ", {}},
        {"uuid:6F9619FF-8B86-D011-B42D-00C04FC964FF", {}},
        {"UUID:6F9619FF", {}},
        {"serial:0000", {}},
        // Only leading zeros are padding; a trailing zero belongs to the number.
        {"serial:001200", {"if camID does not contain \"1200\" then", mismatch, "end if"}},
        {"SERIAL: AB12 ", {"if camID does not contain \"ab12\" then", mismatch, "end if"}},
        {" NIKON Z 8 \"A\" ", {"if camID is not \"NIKON Z 8 \\\"A\\\"\" then", mismatch, "end if"}},
    };
    for (const auto& [identifier, lines] : cases) {
        // The identifier is added to the failure message so the failing row can be told apart;
        // "none" stands for the row without one.
        EXPECT_EQ(expectedCameraGuardLines(identifier), lines) << identifier.value_or("none");
    }
    // The structured form behind the lines: text without a serial or uuid prefix asks for
    // equality, not containment.
    EXPECT_EQ(expectedCameraGuard(std::string("NIKON Z 8")),
              (ExpectedCameraGuard{ExpectedCameraGuard::Kind::equals, "NIKON Z 8"}));
}

}  // namespace
}  // namespace lumora
