/*
 * Builds the AppleScript source that queries and selects Capture One cameras; nothing is run here.
 * A builder collects the body as text lines: a check for open documents, the lines that set
 * docRef, the reads, and a return that joins the results. cameraScript or cleaningCameraScript
 * then wraps the lines into a Script, and some builders add arguments that repeat the values
 * written into the text. Order matters within a body: docRef comes first, then an optional camera
 * selection, then the camera reads, because later lines use the variables set by earlier ones. The
 * only shared state is constant: separators, attribute names and one reply line.
 */
#include "captureone/camera/CaptureOneCameraScripts.h"

#include "captureone/camera/detail/CameraScriptText.h"
#include "captureone/capture/CaptureOneSelectionScripts.h"
#include "captureone/runner/detail/ScriptReplyFields.h"

namespace lumora::scripts {

namespace {

using detail::appendActiveCameraLines;
using detail::appendExposureReads;
using detail::appendGuardedRead;
using detail::cameraScript;
using detail::documentLines;
using detail::indentedBy;
using lumora::detail::appleScriptString;
using lumora::detail::cleanedFieldsJoined;
using lumora::detail::cleanField;

// A camera template whose reply joins values read from Capture One, which it cleans first;
// `cleansLists` when it also joins lists of them.
Script cleaningCameraScript(std::string_view templateName, std::string_view bundleIdentifier,
                            const std::optional<std::string>& documentID,
                            std::vector<std::string> lines, bool cleansLists = false) {
    // The lines are moved into the script, so a caller's vector is spent after this call.
    Script script = cameraScript(templateName, bundleIdentifier, documentID, std::move(lines));
    // The handler is built from the full separator list, whichever separators the template itself
    // uses, so one cleaning rule covers all these replies.
    std::vector<std::string> handlers = {
        lumora::detail::cleanFieldHandler(replies::cameraReplySeparators())};
    // A body that calls cleanFieldList must pass `cleansLists`. Without the handler the call fails
    // at run time, and where it stands inside a try the error is swallowed:
    // documentCameraStateScript would just report an empty camera list.
    if (cleansLists) {
        handlers.emplace_back(lumora::detail::joinRowsHandler);
        handlers.emplace_back(lumora::detail::cleanFieldListHandler);
    }
    // Handlers go in front of the finished script as definitions of their own, not among the body
    // lines. The body reaches them through "my", which makes AppleScript look in the script itself
    // rather than in the application being addressed.
    lumora::detail::prependHandlers(script, handlers);
    return script;
}

// Adds nothing without a selection, so the document's active camera stays as it is. Callers place
// this after docRef is set, since the clause names that variable, and before the first read of the
// camera.
void appendSelection(std::vector<std::string>& lines,
                     const std::optional<CameraSelection>& selection) {
    if (selection) {
        lines.push_back(indentedBy(cameraSelectionClause(*selection, "docRef"), 1));
    }
}

// Records the selection beside the script text; it does not change the text. Give it the same
// selection as appendSelection, or the arguments will describe a different script. Without a
// selection both keys stay absent rather than empty.
Script withSelectionArguments(Script script, const std::optional<CameraSelection>& selection) {
    if (selection) {
        script.arguments["selectCamera"] = selection->target;
        script.arguments["selectCameraFailOnError"] = selection->failOnError;
    }
    return script;
}

// The first usable value among the named attributes, looked up by name.
void appendLensLookup(std::vector<std::string>& lines, std::string_view variable,
                      const std::vector<std::string>& names) {
    // Starts the variable at an empty string, so the reply line can still join it when no name
    // gives a value.
    const std::string target(variable);
    lines.push_back("    set " + target + " to \"\"");
    // The names are tried in list order, so their position in the list is their priority. The loop
    // variable is a reference to a list item, hence its coercion to string before the lookup.
    lines.push_back("    repeat with attributeName in " + appleScriptStringList(names));
    lines.push_back("        try");
    // The try sits inside the loop: a camera without this attribute raises an error that costs one
    // name, not the whole lookup.
    lines.push_back(
        "            set candidateValue to (value of attribute (attributeName as string) of "
        "targetCamera) as string");
    // A missing value coerced to string becomes the words "missing value", so it has to be refused
    // as text, just like an empty string.
    lines.push_back(
        "            if candidateValue is not \"\" and candidateValue is not \"missing value\" "
        "then");
    lines.push_back("                set " + target + " to candidateValue");
    // Stops at the first usable value. If "Lens/Model" fails and "Lens Model" gives "24-70mm",
    // that is kept and "Lens" is never asked for.
    lines.push_back("                exit repeat");
    lines.push_back("            end if");
    lines.push_back("        end try");
    lines.push_back("    end repeat");
}

// Shared by both lens scripts so that their replies have the same four fields in the same order.
// Each script must set these four variables under exactly these names before the line runs.
const std::string lensReplyLine =
    "    return " +
    cleanedFieldsJoined({"preferredLens", "minFocalValue", "maxFocalValue", "apertureValue"});

}  // namespace

// Built on first use and then shared by reference; the views point at constants and literals, so
// they stay valid. A new marker for a cleaned reply belongs here too. If "||" were not listed, a
// camera named "A||B" would split in two in the document camera reply, and "B" would be read where
// the ISO is expected.
const std::vector<std::string_view>& replies::cameraReplySeparators() {
    static const std::vector<std::string_view> separators = {
        fieldSeparator,
        cameraItem,
        cameraField,
        attributeRow,
        attributeValue,
        "<<LUM_FAST_DOCUMENT_FIELD>>",
        "<<LUM_FAST_DOCUMENT_ROW>>",
        "<<LUM_FAST_DOCUMENT_BATCH>>",
        "<<LUM_FAST_CAMERA_ITEM>>",
    };
    return separators;
}

// Compares the target with both the active identifier and the active name, because it may be
// either. Each read has its own try, so one that fails leaves an empty string and the other can
// still match. Only when both differ does the script select the camera and wait 0.20 seconds
// before the following lines read it; a camera already active costs no delay.
std::string cameraSelectionClause(const CameraSelection& selection,
                                  std::string_view documentVariable) {
    // The target becomes part of the script source, so it is escaped and quoted here; the copy
    // kept in the arguments is the plain text.
    const std::string target = appleScriptString(selection.target);
    const std::string document(documentVariable);
    // The outer try catches a failed selection. With `failOnError` its handler returns from the
    // whole script, so no values of another camera are read; without it the handler is a blank
    // line and the body goes on with whichever camera is active.
    return joinedScriptLines({
        "try",
        "    set activeCameraID to \"\"",
        "    set activeCameraName to \"\"",
        "    try",
        "        set activeCameraID to (identifier of camera of " + document + ") as text",
        "    end try",
        "    try",
        "        set activeCameraName to (name of camera of " + document + ") as text",
        "    end try",
        "    if activeCameraID is not " + target + " and activeCameraName is not " + target +
            " then",
        "        select camera " + document + " name " + target,
        "        delay 0.20",
        "    end if",
        "on error",
        selection.failOnError ? "    return \"SELECT_FAILED\"" : "",
        "end try",
    });
}

// The camera is fetched outside any try, which is why a document without one ends in an error
// instead of an empty reply.
Script cameraSettingsScript(std::string_view bundleIdentifier,
                            const std::optional<std::string>& documentID, bool emptyLensField) {
    std::vector<std::string> lines = {
        "    if (count of documents) is 0 then return \"NO_DOCUMENT\"",
        documentLines(documentID, "return \"NO_DOCUMENT\""),
        "    set targetCamera to camera of docRef",
    };
    // Supplies theISO, theShutter and theAperture, which the return line joins, so it has to come
    // before that line.
    appendExposureReads(lines, "targetCamera");
    // The flag only adds a closing separator: "400||1/125||5.6" becomes "400||1/125||5.6||", which
    // splits into four fields with the last one empty.
    lines.push_back("    return " + cleanedFieldsJoined({"theISO", "theShutter", "theAperture"}) +
                    std::string(emptyLensField ? " & \"||\"" : ""));
    Script script = cleaningCameraScript(templates::cameraSettings, bundleIdentifier, documentID,
                                         std::move(lines));
    script.arguments["emptyLensField"] = emptyLensField;
    return script;
}

Script documentCameraStateScript(std::string_view bundleIdentifier,
                                 const std::optional<std::string>& documentID) {
    std::vector<std::string> lines = {
        "    if (count of documents) is 0 then return \"NO_DOCUMENT\"",
        documentLines(documentID, "return \"NO_DOCUMENT\""),
    };
    // Sets camRef, camID and camName. The exposure reads take camRef, so these two calls cannot
    // change places.
    appendActiveCameraLines(lines);
    appendExposureReads(lines, "camRef");
    // The identifier list is joined after the cleaned fields, not among them: its item marker is
    // itself one of the separators that cleaning removes. The list has its own try, so if it
    // cannot be read the last field is empty and the five values before it still arrive.
    lines.insert(
        lines.end(),
        {
            "    set cameraIDList to \"\"",
            "    try",
            "        set cameraIDList to my cleanFieldList(available camera identifiers of docRef, "
            "\"<<LUM_CAMERA_ITEM>>\")",
            "    end try",
            "    return " +
                cleanedFieldsJoined({"camID", "camName", "theISO", "theShutter", "theAperture"}) +
                " & \"||\" & cameraIDList",
        });
    return cleaningCameraScript(templates::documentCameraState, bundleIdentifier, documentID,
                                std::move(lines), true);
}

Script availableCameraIdentifiersScript(std::string_view bundleIdentifier,
                                        const std::optional<std::string>& documentID) {
    // The two reply words keep "none" apart from "unknown": no open document or an empty list
    // means no cameras, while a document that cannot be resolved or a failed list query means the
    // answer is unavailable.
    std::vector<std::string> lines = {
        "    if (count of documents) is 0 then return \"__LUMORA_NO_CAMERAS__\"",
        documentLines(documentID, "return \"__LUMORA_CAMERA_QUERY_UNAVAILABLE__\""),
        "    set selectedCameraID to \"\"",
    };
    // Kept out of the list's try below: an unreadable active camera only leaves the part before
    // the field marker empty, and the connected cameras are still reported.
    appendGuardedRead(lines, "selectedCameraID", "(identifier of camera of docRef) as text");
    lines.insert(lines.end(),
                 {
                     "    try",
                     "        set cameraIDs to available camera identifiers of docRef",
                     "        if (count of cameraIDs) is 0 then return \"__LUMORA_NO_CAMERAS__\"",
                     "        return " + cleanField("selectedCameraID") +
                         " & \"<<LUM_CAMERA_FIELD>>\" & my cleanFieldList(cameraIDs, "
                         "\"<<LUM_CAMERA_ITEM>>\")",
                     "    on error",
                     "        return \"__LUMORA_CAMERA_QUERY_UNAVAILABLE__\"",
                     "    end try",
                 });
    return cleaningCameraScript(templates::availableCameraIdentifiers, bundleIdentifier, documentID,
                                std::move(lines), true);
}

// Each list is read on its own, so one the camera does not offer leaves its field empty and the
// other two intact. Two field markers are always in the final reply line, which keeps the
// positions fixed.
Script availableCameraValuesScript(std::string_view bundleIdentifier,
                                   const std::optional<std::string>& documentID,
                                   const std::optional<CameraSelection>& selection) {
    std::vector<std::string> lines = {
        "    if (count of documents) is 0 then return \"\"",
        documentLines(documentID, "return \"\""),
    };
    // Has to precede the line that sets targetCamera, or the lists would come from the camera that
    // was active before the selection.
    appendSelection(lines, selection);
    lines.insert(lines.end(), {
                                  "    set targetCamera to camera of docRef",
                                  "    set isoText to \"\"",
                                  "    set shutterText to \"\"",
                                  "    set apertureText to \"\"",
                              });
    appendGuardedRead(lines, "isoText", "(available ISO settings of targetCamera) as string");
    // The second shutter term is tried only when the first raises an error; an empty result from
    // the first is kept. Coercing a list to string joins its items with AppleScript's current text
    // item delimiters.
    lines.insert(lines.end(),
                 {
                     "    try",
                     "        set shutterText to (available shutter speeds of targetCamera) as "
                     "string",
                     "    on error",
                     "        try",
                     "            set shutterText to (available shutter speed settings of "
                     "targetCamera) as string",
                     "        end try",
                     "    end try",
                 });
    appendGuardedRead(lines, "apertureText",
                      "(available aperture settings of targetCamera) as string");
    lines.push_back(
        "    return isoText & \"<<LUMORA_CAMERA_FIELD>>\" & shutterText & "
        "\"<<LUMORA_CAMERA_FIELD>>\" & apertureText");
    // Uses plain cameraScript, so the cleaning handlers are not in this script and its lines
    // cannot call them.
    return withSelectionArguments(cameraScript(templates::availableCameraValues, bundleIdentifier,
                                               documentID, std::move(lines)),
                                  selection);
}

// Makes the same comparison as cameraSelectionClause, turned round: a match on identifier or name
// returns true at once, without the select command or its delay. Otherwise true means that the
// select command raised no error, and false covers a missing document as well as a failed
// selection.
Script selectCameraScript(std::string_view bundleIdentifier,
                          const std::optional<std::string>& documentID, std::string_view target) {
    const std::string quotedTarget = appleScriptString(target);
    std::vector<std::string> lines = {
        "    if (count of documents) is 0 then return false",
        documentLines(documentID, "return false"),
        "    set activeCameraID to \"\"",
        "    set activeCameraName to \"\"",
    };
    // Both variables start empty, so a read that fails simply does not match and the script goes
    // on to select.
    appendGuardedRead(lines, "activeCameraID", "(identifier of camera of docRef) as text");
    appendGuardedRead(lines, "activeCameraName", "(name of camera of docRef) as text");
    lines.insert(lines.end(),
                 {
                     "    if activeCameraID is " + quotedTarget + " or activeCameraName is " +
                         quotedTarget + " then return true",
                     "    try",
                     "        select camera docRef name " + quotedTarget,
                     "        delay 0.20",
                     "        return true",
                     "    on error",
                     "        return false",
                     "    end try",
                 });
    Script script =
        cameraScript(templates::selectCamera, bundleIdentifier, documentID, std::move(lines));
    // The argument holds the target as given; only the script text uses the quoted form.
    script.arguments["target"] = std::string(target);
    return script;
}

Script cameraAttributesScript(std::string_view bundleIdentifier,
                              const std::optional<std::string>& documentID) {
    // The try is inside the loop, so an attribute whose name or value cannot be read is skipped
    // and the walk continues. The row marker is written only once attributePairs holds something:
    // with values "1", "" and "3" the reply has two rows and one marker, with no gap for the empty
    // one. The separator passed to cleanedFieldsJoined is an AppleScript expression, hence the
    // quotes inside the C++ string.
    return cleaningCameraScript(
        templates::cameraAttributes, bundleIdentifier, documentID,
        {
            "    if (count of documents) is 0 then return \"NO_DOCUMENT\"",
            documentLines(documentID, "return \"NO_DOCUMENT\""),
            "    set targetCamera to camera of docRef",
            "    set attributePairs to \"\"",
            "    repeat with oneAttribute in (attributes of targetCamera)",
            "        try",
            "            set attributeName to (name of oneAttribute) as string",
            "            set attributeValue to (value of oneAttribute) as string",
            "            if attributeName is not \"\" and attributeValue is not \"\" and "
            "attributeValue is not \"missing value\" then",
            "                if attributePairs is not \"\" then set attributePairs to "
            "attributePairs & \"<<VELMAR_ATTR_ROW>>\"",
            "                set attributePairs to attributePairs & " +
                cleanedFieldsJoined({"attributeName", "attributeValue"},
                                    "\"<<VELMAR_ATTR_VALUE>>\""),
            "            end if",
            "        end try",
            "    end repeat",
            "    return attributePairs",
        });
}

// Order counts only for the lookup by name; the walk just tests membership. The walk also compares
// case, so spellings such as "Lens Name" and "Lens name" each need an entry.
const std::vector<std::string>& lensAttributeNames() {
    static const std::vector<std::string> names = {
        "Lens/Model",        "Lens Model",      "Lens",      "Mounted Lens",
        "Mounted Lens Name", "Lens Name",       "Lens name", "Mounted lens",
        "Lens model",        "Lens/Name",       "Lens/Type", "Lens type",
        "Lens Description",  "Lens/Description"};
    return names;
}

// Searched separately from the maximum names, so a camera that gives only one end of the range
// leaves the other field empty.
const std::vector<std::string>& minimumFocalLengthAttributeNames() {
    static const std::vector<std::string> names = {"Lens/Min. focal length",
                                                   "Lens/Minimum focal length", "Min. focal length",
                                                   "Minimum focal length"};
    return names;
}

// Mirrors the minimum list name for name; a spelling added to one usually needs its counterpart in
// the other.
const std::vector<std::string>& maximumFocalLengthAttributeNames() {
    static const std::vector<std::string> names = {"Lens/Max. focal length",
                                                   "Lens/Maximum focal length", "Max. focal length",
                                                   "Maximum focal length"};
    return names;
}

// The value found under these names is passed on as text, without conversion, as the fourth lens
// field.
const std::vector<std::string>& largestApertureAttributeNames() {
    static const std::vector<std::string> names = {
        "Lens/Max. aperture value", "Max. aperture value", "Lens Max Aperture",
        "Lens/Maximum aperture value", "Maximum aperture value"};
    return names;
}

// Asks for attributes one at a time and stops each search at its first hit. When nothing matches,
// that is 14 + 4 + 4 + 5 = 27 requests.
Script cameraLensByNameScript(std::string_view bundleIdentifier,
                              const std::optional<std::string>& documentID) {
    std::vector<std::string> lines = {
        "    if (count of documents) is 0 then return \"\"",
        documentLines(documentID, "return \"\""),
        "    set targetCamera to camera of docRef",
    };
    appendLensLookup(lines, "preferredLens", lensAttributeNames());
    appendLensLookup(lines, "minFocalValue", minimumFocalLengthAttributeNames());
    appendLensLookup(lines, "maxFocalValue", maximumFocalLengthAttributeNames());
    appendLensLookup(lines, "apertureValue", largestApertureAttributeNames());
    lines.push_back(lensReplyLine);
    return cleaningCameraScript(templates::cameraLensByName, bundleIdentifier, documentID,
                                std::move(lines));
}

// Follows the camera's own attribute order, so the two lens scripts can disagree. If "Lens Model"
// gives X and a later "Lens/Type" gives Y, the walk replies Y, as the lens line has no test for an
// earlier value, while the lookup by name replies X.
Script cameraLensByWalkScript(std::string_view bundleIdentifier,
                              const std::optional<std::string>& documentID) {
    // "considering case" is needed because AppleScript text comparison ignores case by default.
    // The names are wrapped in braces because "contains" here tests one list against another.
    std::vector<std::string> lines = {
        "    if (count of documents) is 0 then return \"\"",
        documentLines(documentID, "return \"\""),
        "    set targetCamera to camera of docRef",
        "    set lensNames to " + appleScriptStringList(lensAttributeNames()),
        "    set minFocalNames to " + appleScriptStringList(minimumFocalLengthAttributeNames()),
        "    set maxFocalNames to " + appleScriptStringList(maximumFocalLengthAttributeNames()),
        "    set apertureNames to " + appleScriptStringList(largestApertureAttributeNames()),
        "    set preferredLens to \"\"",
        "    set minFocalValue to \"\"",
        "    set maxFocalValue to \"\"",
        "    set apertureValue to \"\"",
        "    considering case",
        "        repeat with oneAttribute in (attributes of targetCamera)",
        "            try",
        "                set attributeName to (name of oneAttribute) as string",
        "                set attributeValue to (value of oneAttribute) as string",
        "                if attributeValue is not \"\" and attributeValue is not \"missing value\" "
        "then",
        "                    if lensNames contains {attributeName} then set preferredLens to "
        "attributeValue",
        "                    if minFocalValue is \"\" and minFocalNames contains {attributeName} "
        "then set minFocalValue to attributeValue",
        "                    if maxFocalValue is \"\" and maxFocalNames contains {attributeName} "
        "then set maxFocalValue to attributeValue",
        "                    if apertureValue is \"\" and apertureNames contains {attributeName} "
        "then set apertureValue to attributeValue",
        "                end if",
        "            end try",
        "        end repeat",
        "    end considering",
        lensReplyLine,
    };
    return cleaningCameraScript(templates::cameraLensByWalk, bundleIdentifier, documentID,
                                std::move(lines));
}

// The result is written into the script as code, not as a quoted string, so it must be a term
// Capture One's dictionary knows. There is no default case, which lets compilers warn when an
// enumerator is added without a term.
std::string_view cameraValueListPropertyTerm(CameraValueListProperty property) {
    switch (property) {
        case CameraValueListProperty::availableISOSettings:
            return "available ISO settings";
        case CameraValueListProperty::availableShutterSpeeds:
            return "available shutter speeds";
        case CameraValueListProperty::availableShutterSpeedSettings:
            return "available shutter speed settings";
        case CameraValueListProperty::availableApertureSettings:
            return "available aperture settings";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast; it then reads
    // the ISO list.
    return "available ISO settings";
}

// Reads a single list, with no second term tried on failure, unlike the shutter speeds in
// availableCameraValuesScript. A document without a camera gives an empty reply here because the
// camera is fetched inside the try.
Script cameraPropertyValuesScript(std::string_view bundleIdentifier,
                                  const std::optional<std::string>& documentID,
                                  CameraValueListProperty property,
                                  const std::optional<CameraSelection>& selection) {
    const std::string term(cameraValueListPropertyTerm(property));
    std::vector<std::string> lines = {
        "    if (count of documents) is 0 then return \"\"",
        documentLines(documentID, "return \"\""),
    };
    // Stands outside the try around the read, and with `failOnError` it can end the script with
    // "SELECT_FAILED", which a caller must tell apart from a value list.
    appendSelection(lines, selection);
    lines.insert(lines.end(),
                 {
                     "    set rawText to \"\"",
                     "    try",
                     "        set rawText to (" + term + " of camera of docRef) as string",
                     "    on error",
                     "        set rawText to \"\"",
                     "    end try",
                     "    return rawText",
                 });
    Script script =
        withSelectionArguments(cameraScript(templates::cameraPropertyValues, bundleIdentifier,
                                            documentID, std::move(lines)),
                               selection);
    script.arguments["property"] = term;
    return script;
}

Script capturedExposureScript(std::string_view bundleIdentifier,
                              const std::optional<std::string>& documentID, std::string_view path) {
    // An empty path returns before any image is searched. The path is joined uncleaned because it
    // comes from the caller, not from Capture One.
    std::vector<std::string> lines = {
        "    if (count of documents) is 0 then return \"\"",
        documentLines(documentID, "return \"\""),
        "    set capPath to " + appleScriptString(path),
        "    if capPath is \"\" then return \"\"",
        "    set targetImage to \"\"",
    };
    // If no image has the path, targetImage stays an empty string and the three EXIF reads below
    // fail one by one under their guards. The reply is then the path followed by "||||||": three
    // separators with nothing between them.
    appendGuardedRead(lines, "targetImage", "first image of docRef whose path is capPath");
    lines.insert(lines.end(), {
                                  "    set theISO to \"\"",
                                  "    set theShutter to \"\"",
                                  "    set theAperture to \"\"",
                              });
    appendGuardedRead(lines, "theISO", "(EXIF ISO of targetImage) as string");
    appendGuardedRead(lines, "theShutter", "(EXIF shutter speed of targetImage) as string");
    appendGuardedRead(lines, "theAperture", "(EXIF aperture of targetImage) as string");
    lines.push_back("    return capPath & \"||\" & " +
                    cleanedFieldsJoined({"theISO", "theShutter", "theAperture"}));
    Script script = cleaningCameraScript(templates::capturedExposure, bundleIdentifier, documentID,
                                         std::move(lines));
    script.arguments["path"] = std::string(path);
    return script;
}

Script fastDocumentBatchScript(std::string_view bundleIdentifier) {
    std::vector<std::string> lines = {
        "    if (count of documents) is 0 then return \"__LUM_FAST_NO_DOCUMENTS__\"",
        "    set currentDocID to \"\"",
    };
    // If the current document's id cannot be read, the reply starts directly with the batch marker
    // and the rows still follow.
    appendGuardedRead(lines, "currentDocID", "id of current document as text");
    // The loop variable is a reference into the document list; "contents of" resolves it to the
    // document itself before its properties are read.
    lines.insert(lines.end(), {
                                  "    set responseRows to \"\"",
                                  "    repeat with documentItem in documents",
                                  "        set docRef to contents of documentItem",
                              });
    // Cleared on each pass, since AppleScript variables outlive a loop turn: a failed read for the
    // second document would otherwise report the first one's value.
    for (const char* variable : {"docID", "cameraID", "cameraName", "theISO", "theShutter",
                                 "theAperture", "cameraIDList"}) {
        lines.push_back(std::string("        set ") + variable + " to \"\"");
    }
    // Stays "0" unless the list is read and joined without error. An empty list with "1" therefore
    // means no connected cameras, and with "0" it means unknown.
    lines.push_back("        set cameraListAvailable to \"0\"");
    appendGuardedRead(lines, "docID", "id of docRef as text", 2);
    // Reset for each document as well, so one without a camera skips the block below and cannot
    // use the previous document's camera. Its row is still written, with the camera fields empty.
    lines.push_back("        set camRef to missing value");
    appendGuardedRead(lines, "camRef", "camera of docRef", 2);
    lines.push_back("        if camRef is not missing value then");
    // Level 3 matches the nesting inside the loop and the if; each property has its own guard, so
    // a camera that cannot report its aperture still gives the rest.
    appendGuardedRead(lines, "cameraID", "identifier of camRef as text", 3);
    appendGuardedRead(lines, "cameraName", "name of camRef as text", 3);
    appendGuardedRead(lines, "theISO", "ISO of camRef as text", 3);
    appendGuardedRead(lines, "theShutter", "shutter speed of camRef as text", 3);
    appendGuardedRead(lines, "theAperture", "aperture of camRef as text", 3);
    // Sets the flag as the last step of the try, after both the query and the joining have worked.
    // Each row has eight fields: six cleaned values, the flag and the list. The last two are added
    // uncleaned, as the flag is a constant and the list already holds its item markers. The row
    // marker goes only between rows, never before the first.
    lines.insert(
        lines.end(),
        {
            "        end if",
            "        try",
            "            set cameraIDs to available camera identifiers of docRef",
            "            set cameraIDList to my cleanFieldList(cameraIDs, "
            "\"<<LUM_FAST_CAMERA_ITEM>>\")",
            "            set cameraListAvailable to \"1\"",
            "        end try",
            "        set fieldMarker to \"<<LUM_FAST_DOCUMENT_FIELD>>\"",
            "        set documentRow to " +
                cleanedFieldsJoined(
                    {"docID", "cameraID", "cameraName", "theISO", "theShutter", "theAperture"},
                    "fieldMarker") +
                " & fieldMarker & cameraListAvailable & fieldMarker & cameraIDList",
            "        if responseRows is \"\" then",
            "            set responseRows to documentRow",
            "        else",
            "            set responseRows to responseRows & \"<<LUM_FAST_DOCUMENT_ROW>>\" & "
            "documentRow",
            "        end if",
            "    end repeat",
            "    return " + cleanField("currentDocID") +
                " & \"<<LUM_FAST_DOCUMENT_BATCH>>\" & responseRows",
        });
    // Covers all open documents, so no document identifier is passed and the list handlers are
    // requested.
    return cleaningCameraScript(templates::fastDocumentBatch, bundleIdentifier, std::nullopt,
                                std::move(lines), true);
}

}  // namespace lumora::scripts
