/*
 * Pins the exact AppleScript text that the camera script builders produce. Most tests compare the
 * whole script, so a changed space, line order or marker fails them, and the shorter checks look
 * for a single fragment. The builders take a bundle identifier and an optional document. Without a
 * document the script uses the current one; with one it looks the document up by id and returns a
 * fallback answer if that fails. Named arguments on the Script object keep the raw values beside
 * the escaped text.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneCameraScripts.h"

namespace lumora {
namespace {

using namespace scripts;

constexpr std::string_view bundle = "com.captureone.captureone16";
// Passing this instead of nullopt switches a script from the current document to the lookup by id,
// so the two forms of the document block are both covered.
const std::optional<std::string> document = std::string("DOC-1");

TEST(CaptureOneCameraScriptsTests, CameraSettingsReadsThreeValuesAndCanLeaveALensField) {
    // Each value starts empty and is read in its own try block, so one unreadable setting does not
    // cost the others. With ISO 100, no shutter and aperture 8 the answer is "100||||8", which
    // still splits into three fields.
    const Script current = cameraSettingsScript(bundle, std::nullopt, false);
    EXPECT_EQ(current.templateName, "cameraSettings");
    EXPECT_EQ(current.text, R"script(tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "NO_DOCUMENT"
    set docRef to current document
    set targetCamera to camera of docRef
    set theISO to ""
    set theShutter to ""
    set theAperture to ""
    try
        set theISO to (ISO of targetCamera) as string
    end try
    try
        set theShutter to (shutter speed of targetCamera) as string
    end try
    try
        set theAperture to (aperture of targetCamera) as string
    end try
    return (theISO as string) & "||" & (theShutter as string) & "||" & (theAperture as string)
end tell)script");
    // Without a document the argument is absent, not an empty string.
    EXPECT_FALSE(current.textArgument("documentID"));
    EXPECT_EQ(current.booleanArgument("emptyLensField"), false);

    // The true flag adds a closing "||", so the answer splits into four fields with the lens left
    // empty, as in "100||1/125||8||". The id lookup sits in a try block, which turns an unknown id
    // into "NO_DOCUMENT" instead of a script error.
    const Script named = cameraSettingsScript(bundle, document, true);
    EXPECT_EQ(named.text, R"script(tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "NO_DOCUMENT"
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return "NO_DOCUMENT"
    end try
    set targetCamera to camera of docRef
    set theISO to ""
    set theShutter to ""
    set theAperture to ""
    try
        set theISO to (ISO of targetCamera) as string
    end try
    try
        set theShutter to (shutter speed of targetCamera) as string
    end try
    try
        set theAperture to (aperture of targetCamera) as string
    end try
    return (theISO as string) & "||" & (theShutter as string) & "||" & (theAperture as string) & "||"
end tell)script");
    EXPECT_EQ(named.textArgument("documentID"), "DOC-1");
    EXPECT_EQ(named.textArgument("bundleIdentifier"), bundle);
}

TEST(CaptureOneCameraScriptsTests, DocumentCameraStateReadsCameraValuesAndTheConnectedCameras) {
    // A camera can be absent in two ways, by raising an error or by yielding missing value, and
    // both must end in "NO_CAMERA". The delimiter has to be set before the identifier list is
    // turned into text, because AppleScript joins list items with the delimiter in force at that
    // moment. The list comes sixth and last, and its own item marker keeps several cameras inside
    // that one field.
    EXPECT_EQ(documentCameraStateScript(bundle, document).text,
              R"script(tell application id "com.captureone.captureone16"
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
    set cameraIDList to ""
    try
        set AppleScript's text item delimiters to "<<LUM_CAMERA_ITEM>>"
        set cameraIDList to (available camera identifiers of docRef) as text
    end try
    return camID & "||" & camName & "||" & theISO & "||" & theShutter & "||" & theAperture & "||" & cameraIDList
end tell)script");
}

TEST(CaptureOneCameraScriptsTests, CameraListAnswersTheActiveCameraAndTheList) {
    // Two markers keep different outcomes apart: one means there is no open document or the camera
    // list is empty, the other that the document or the list could not be read. The active camera
    // is read in a separate try block, so failing there leaves an empty first field and still
    // returns the list. With A active and A and B connected, the answer is A, the field marker, A,
    // the item marker, B.
    EXPECT_EQ(availableCameraIdentifiersScript(bundle, document).text,
              R"script(tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "__LUMORA_NO_CAMERAS__"
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return "__LUMORA_CAMERA_QUERY_UNAVAILABLE__"
    end try
    set selectedCameraID to ""
    try
        set selectedCameraID to (identifier of camera of docRef) as text
    end try
    try
        set cameraIDs to available camera identifiers of docRef
        if (count of cameraIDs) is 0 then return "__LUMORA_NO_CAMERAS__"
        set AppleScript's text item delimiters to "<<LUM_CAMERA_ITEM>>"
        return selectedCameraID & "<<LUM_CAMERA_FIELD>>" & (cameraIDs as text)
    on error
        return "__LUMORA_CAMERA_QUERY_UNAVAILABLE__"
    end try
end tell)script");
}

TEST(CaptureOneCameraScriptsTests, ValueListsSelectTheCameraFirstWithItsNameEscaped) {
    // The false flag makes selection lenient: if it fails, the script goes on and reads the values
    // of whichever camera is active.
    const Script script =
        availableCameraValuesScript(bundle, document, CameraSelection{"Z \"8\"", false});
    // The wanted text may be an identifier or a name, so the script selects only when neither
    // matches, which also spares the 0.20 second delay for a camera that is already active. The
    // second shutter term is tried only when the first raises an error, not when it returns an
    // empty value. The blank line under "on error" is the empty handler body and belongs to the
    // expected text.
    EXPECT_EQ(script.text, R"script(tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return ""
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return ""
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
        if activeCameraID is not "Z \"8\"" and activeCameraName is not "Z \"8\"" then
            select camera docRef name "Z \"8\""
            delay 0.20
        end if
    on error

    end try
    set targetCamera to camera of docRef
    set isoText to ""
    set shutterText to ""
    set apertureText to ""
    try
        set isoText to (available ISO settings of targetCamera) as string
    end try
    try
        set shutterText to (available shutter speeds of targetCamera) as string
    on error
        try
            set shutterText to (available shutter speed settings of targetCamera) as string
        end try
    end try
    try
        set apertureText to (available aperture settings of targetCamera) as string
    end try
    return isoText & "<<LUMORA_CAMERA_FIELD>>" & shutterText & "<<LUMORA_CAMERA_FIELD>>" & apertureText
end tell)script");
    EXPECT_EQ(script.textArgument("selectCamera"), "Z \"8\"");
    EXPECT_EQ(script.booleanArgument("selectCameraFailOnError"), false);

    // Without a selection the whole clause is left out, so the script does not change the active
    // camera.
    const Script unselected = availableCameraValuesScript(bundle, document, std::nullopt);
    EXPECT_EQ(unselected.text.find("select camera"), std::string::npos);
    EXPECT_FALSE(unselected.textArgument("selectCamera"));
}

TEST(CaptureOneCameraScriptsTests, SelectionClauseStopsTheScriptOnlyWhenAsked) {
    // The clause is a fragment without a tell block or outer indentation, and the script around it
    // must already have set the variable named by the second argument. Under the true flag the
    // handler returns "SELECT_FAILED", which ends the whole script, so nothing after the clause
    // reads from the wrong camera.
    EXPECT_EQ(cameraSelectionClause(CameraSelection{"NIKON Z 8", true}, "docRef"),
              R"script(try
    set activeCameraID to ""
    set activeCameraName to ""
    try
        set activeCameraID to (identifier of camera of docRef) as text
    end try
    try
        set activeCameraName to (name of camera of docRef) as text
    end try
    if activeCameraID is not "NIKON Z 8" and activeCameraName is not "NIKON Z 8" then
        select camera docRef name "NIKON Z 8"
        delay 0.20
    end if
on error
    return "SELECT_FAILED"
end try)script");
    const std::string lenient =
        cameraSelectionClause(CameraSelection{"NIKON Z 8", false}, "docRef");
    EXPECT_EQ(lenient.find("SELECT_FAILED"), std::string::npos);
    // The lenient handler keeps its place as an empty line. The two newlines in a row are that
    // line.
    EXPECT_NE(lenient.find("on error\n\nend try"), std::string::npos);
}

TEST(CaptureOneCameraScriptsTests, SelectCameraAnswersTrueForTheActiveCamera) {
    // Unlike the clause, this script reports the outcome as a boolean. A camera that already
    // matches by identifier or name returns true before any select command or delay. Otherwise
    // true means the select command raised no error, and false covers both a failed selection and
    // no open document.
    const Script script = selectCameraScript(bundle, std::nullopt, "Nikon \"Z\" 8");
    EXPECT_EQ(script.text, R"script(tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return false
    set docRef to current document
    set activeCameraID to ""
    set activeCameraName to ""
    try
        set activeCameraID to (identifier of camera of docRef) as text
    end try
    try
        set activeCameraName to (name of camera of docRef) as text
    end try
    if activeCameraID is "Nikon \"Z\" 8" or activeCameraName is "Nikon \"Z\" 8" then return true
    try
        select camera docRef name "Nikon \"Z\" 8"
        delay 0.20
        return true
    on error
        return false
    end try
end tell)script");
    EXPECT_EQ(script.textArgument("target"), "Nikon \"Z\" 8");
}

TEST(CaptureOneCameraScriptsTests, AttributeListJoinsNamedValues) {
    // The try block is inside the loop, so an attribute that cannot be read is skipped and the
    // rest are kept. Empty names, empty values and the text "missing value" are dropped too. The
    // row marker is written only when earlier pairs exist, so the answer neither starts nor ends
    // with one: two usable attributes give two pairs with a single row marker between them.
    EXPECT_EQ(cameraAttributesScript(bundle, document).text,
              R"script(tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "NO_DOCUMENT"
    set docRef to missing value
    try
        set docRef to first document whose id is "DOC-1"
    on error
        return "NO_DOCUMENT"
    end try
    set targetCamera to camera of docRef
    set attributePairs to ""
    repeat with oneAttribute in (attributes of targetCamera)
        try
            set attributeName to (name of oneAttribute) as string
            set attributeValue to (value of oneAttribute) as string
            if attributeName is not "" and attributeValue is not "" and attributeValue is not "missing value" then
                if attributePairs is not "" then set attributePairs to attributePairs & "<<VELMAR_ATTR_ROW>>"
                set attributePairs to attributePairs & attributeName & "<<VELMAR_ATTR_VALUE>>" & attributeValue
            end if
        end try
    end repeat
    return attributePairs
end tell)script");
}

TEST(CaptureOneCameraScriptsTests, LensLookupsByNameAndByWalk) {
    // Each list is in order of preference. The script asks for one attribute at a time and leaves
    // the loop at the first usable value, so "Lens/Model" wins over "Lens" when both are filled. A
    // name the camera does not know raises an error that the inner try block absorbs, and the next
    // name is tried. If nothing is found, the answer is still four fields, all empty: "||||||".
    EXPECT_EQ(cameraLensByNameScript(bundle, std::nullopt).text,
              R"script(tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return ""
    set docRef to current document
    set targetCamera to camera of docRef
    set preferredLens to ""
    repeat with attributeName in {"Lens/Model", "Lens Model", "Lens", "Mounted Lens", "Mounted Lens Name", "Lens Name", "Lens name", "Mounted lens", "Lens model", "Lens/Name", "Lens/Type", "Lens type", "Lens Description", "Lens/Description"}
        try
            set candidateValue to (value of attribute (attributeName as string) of targetCamera) as string
            if candidateValue is not "" and candidateValue is not "missing value" then
                set preferredLens to candidateValue
                exit repeat
            end if
        end try
    end repeat
    set minFocalValue to ""
    repeat with attributeName in {"Lens/Min. focal length", "Lens/Minimum focal length", "Min. focal length", "Minimum focal length"}
        try
            set candidateValue to (value of attribute (attributeName as string) of targetCamera) as string
            if candidateValue is not "" and candidateValue is not "missing value" then
                set minFocalValue to candidateValue
                exit repeat
            end if
        end try
    end repeat
    set maxFocalValue to ""
    repeat with attributeName in {"Lens/Max. focal length", "Lens/Maximum focal length", "Max. focal length", "Maximum focal length"}
        try
            set candidateValue to (value of attribute (attributeName as string) of targetCamera) as string
            if candidateValue is not "" and candidateValue is not "missing value" then
                set maxFocalValue to candidateValue
                exit repeat
            end if
        end try
    end repeat
    set apertureValue to ""
    repeat with attributeName in {"Lens/Max. aperture value", "Max. aperture value", "Lens Max Aperture", "Lens/Maximum aperture value", "Maximum aperture value"}
        try
            set candidateValue to (value of attribute (attributeName as string) of targetCamera) as string
            if candidateValue is not "" and candidateValue is not "missing value" then
                set apertureValue to candidateValue
                exit repeat
            end if
        end try
    end repeat
    return preferredLens & "||" & minFocalValue & "||" & maxFocalValue & "||" & apertureValue
end tell)script");
    // The walk goes through the attributes once, in the camera's order, and tests each name
    // against the lists, so list order gives no preference here. A later match replaces the lens
    // name, while the focal lengths and the aperture keep their first match through the is ""
    // tests. AppleScript ignores case when comparing text by default, so the considering block is
    // what makes "Lens Name" and "Lens name" separate entries. The answer has the same four fields
    // as the lookup by name.
    EXPECT_EQ(cameraLensByWalkScript(bundle, std::nullopt).text,
              R"script(tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return ""
    set docRef to current document
    set targetCamera to camera of docRef
    set lensNames to {"Lens/Model", "Lens Model", "Lens", "Mounted Lens", "Mounted Lens Name", "Lens Name", "Lens name", "Mounted lens", "Lens model", "Lens/Name", "Lens/Type", "Lens type", "Lens Description", "Lens/Description"}
    set minFocalNames to {"Lens/Min. focal length", "Lens/Minimum focal length", "Min. focal length", "Minimum focal length"}
    set maxFocalNames to {"Lens/Max. focal length", "Lens/Maximum focal length", "Max. focal length", "Maximum focal length"}
    set apertureNames to {"Lens/Max. aperture value", "Max. aperture value", "Lens Max Aperture", "Lens/Maximum aperture value", "Maximum aperture value"}
    set preferredLens to ""
    set minFocalValue to ""
    set maxFocalValue to ""
    set apertureValue to ""
    considering case
        repeat with oneAttribute in (attributes of targetCamera)
            try
                set attributeName to (name of oneAttribute) as string
                set attributeValue to (value of oneAttribute) as string
                if attributeValue is not "" and attributeValue is not "missing value" then
                    if lensNames contains {attributeName} then set preferredLens to attributeValue
                    if minFocalValue is "" and minFocalNames contains {attributeName} then set minFocalValue to attributeValue
                    if maxFocalValue is "" and maxFocalNames contains {attributeName} then set maxFocalValue to attributeValue
                    if apertureValue is "" and apertureNames contains {attributeName} then set apertureValue to attributeValue
                end if
            end try
        end repeat
    end considering
    return preferredLens & "||" & minFocalValue & "||" & maxFocalValue & "||" & apertureValue
end tell)script");
}

TEST(CaptureOneCameraScriptsTests, PropertyValuesReadOneListOfTheSelectedCamera) {
    // The enum value becomes an AppleScript term written straight into the script as code, not as
    // a quoted string. The selection clause comes before the read, so the list belongs to the
    // chosen camera when selection succeeds.
    const Script script = cameraPropertyValuesScript(
        bundle, std::nullopt, CameraValueListProperty::availableShutterSpeeds,
        CameraSelection{"Z8", false});
    // A property that cannot be read gives an empty answer, the same as no open document, so a
    // caller cannot tell these two cases apart from the text alone.
    EXPECT_EQ(script.text, R"script(tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return ""
    set docRef to current document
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

    end try
    set rawText to ""
    try
        set rawText to (available shutter speeds of camera of docRef) as string
    on error
        set rawText to ""
    end try
    return rawText
end tell)script");
    EXPECT_EQ(script.textArgument("property"), "available shutter speeds");

    // The remaining three properties of this test. Two shutter terms exist because the value list
    // script falls back from one to the other.
    const std::pair<CameraValueListProperty, std::string_view> terms[] = {
        {CameraValueListProperty::availableISOSettings, "available ISO settings"},
        {CameraValueListProperty::availableShutterSpeedSettings,
         "available shutter speed settings"},
        {CameraValueListProperty::availableApertureSettings, "available aperture settings"},
    };
    for (const auto& [property, term] : terms) {
        const Script listed =
            cameraPropertyValuesScript(bundle, std::nullopt, property, std::nullopt);
        // The opening bracket and the words after the term are part of the search, so a shorter or
        // longer term does not pass as a match. The term is printed on failure to show which row
        // broke.
        EXPECT_NE(
            listed.text.find("set rawText to (" + std::string(term) + " of camera of docRef)"),
            std::string::npos)
            << term;
    }
}

TEST(CaptureOneCameraScriptsTests, CapturedExposureFindsTheImageByItsEscapedPath) {
    const Script script = capturedExposureScript(bundle, std::nullopt, "/s/Cap \"1\".CR3");
    // The exposure comes from the EXIF values of the stored image, not from the live camera. When
    // no image has the path, targetImage stays an empty string, the three reads fail quietly, and
    // the answer is the path followed by "||||||". An empty path returns an empty answer before
    // any search.
    EXPECT_EQ(script.text, R"script(tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return ""
    set docRef to current document
    set capPath to "/s/Cap \"1\".CR3"
    if capPath is "" then return ""
    set targetImage to ""
    try
        set targetImage to first image of docRef whose path is capPath
    end try
    set theISO to ""
    set theShutter to ""
    set theAperture to ""
    try
        set theISO to (EXIF ISO of targetImage) as string
    end try
    try
        set theShutter to (EXIF shutter speed of targetImage) as string
    end try
    try
        set theAperture to (EXIF aperture of targetImage) as string
    end try
    return capPath & "||" & theISO & "||" & theShutter & "||" & theAperture
end tell)script");
    // The argument keeps the plain quotes. Only the copy inside the script carries backslashes.
    EXPECT_EQ(script.textArgument("path"), "/s/Cap \"1\".CR3");
}

TEST(CaptureOneCameraScriptsTests, FastBatchReadsEveryDocument) {
    // One script covers all open documents, so one failing document must not spoil the others. The
    // variables are reset at the top of each pass, otherwise a document without a camera would
    // repeat the values of the one before it. The flag before the camera list is "1" when the list
    // was read and "0" when it was not, which separates an empty list from a failed read. The
    // delimiters are restored outside the try block, so this also happens after an error. Each row
    // has eight fields, and the current document's id stands ahead of the rows.
    EXPECT_EQ(fastDocumentBatchScript(bundle).text,
              R"script(tell application id "com.captureone.captureone16"
    if (count of documents) is 0 then return "__LUM_FAST_NO_DOCUMENTS__"
    set currentDocID to ""
    try
        set currentDocID to id of current document as text
    end try
    set responseRows to ""
    repeat with documentItem in documents
        set docRef to contents of documentItem
        set docID to ""
        set cameraID to ""
        set cameraName to ""
        set theISO to ""
        set theShutter to ""
        set theAperture to ""
        set cameraIDList to ""
        set cameraListAvailable to "0"
        try
            set docID to id of docRef as text
        end try
        set camRef to missing value
        try
            set camRef to camera of docRef
        end try
        if camRef is not missing value then
            try
                set cameraID to identifier of camRef as text
            end try
            try
                set cameraName to name of camRef as text
            end try
            try
                set theISO to ISO of camRef as text
            end try
            try
                set theShutter to shutter speed of camRef as text
            end try
            try
                set theAperture to aperture of camRef as text
            end try
        end if
        set savedDelimiters to AppleScript's text item delimiters
        try
            set cameraIDs to available camera identifiers of docRef
            set AppleScript's text item delimiters to "<<LUM_FAST_CAMERA_ITEM>>"
            set cameraIDList to cameraIDs as text
            set cameraListAvailable to "1"
        end try
        set AppleScript's text item delimiters to savedDelimiters
        set fieldMarker to "<<LUM_FAST_DOCUMENT_FIELD>>"
        set documentRow to docID & fieldMarker & cameraID & fieldMarker & cameraName & fieldMarker & theISO & fieldMarker & theShutter & fieldMarker & theAperture & fieldMarker & cameraListAvailable & fieldMarker & cameraIDList
        if responseRows is "" then
            set responseRows to documentRow
        else
            set responseRows to responseRows & "<<LUM_FAST_DOCUMENT_ROW>>" & documentRow
        end if
    end repeat
    return currentDocID & "<<LUM_FAST_DOCUMENT_BATCH>>" & responseRows
end tell)script");
}

TEST(CaptureOneCameraScriptsTests, DocumentIdentifiersAreEscaped) {
    // The id holds a quote and a backslash, the two characters that would end or change an
    // AppleScript string. DOC"\1 has to appear as DOC\"\\1 between the script's quotes. Escaping
    // must treat the backslash first or work in a single pass, or the backslash added before the
    // quote would itself be doubled.
    const Script script = cameraSettingsScript(bundle, std::string("DOC\"\\1"), false);
    EXPECT_NE(script.text.find("first document whose id is \"DOC\\\"\\\\1\""), std::string::npos);
    // The argument still equals the id that was passed in, so code that reads arguments does not
    // need to undo any escaping.
    EXPECT_EQ(script.textArgument("documentID"), "DOC\"\\1");
}

}  // namespace
}  // namespace lumora
