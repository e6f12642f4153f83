/*
 * Builds the AppleScript that sets ISO, shutter speed and aperture on a Capture One camera, as
 * text lines wrapped into a Script. Small mappings turn a field into its camera property, its
 * script variable and its reply token. The plain write assigns each requested field in a try block
 * of its own. The Lock script reads first, stops on the wrong camera, assigns just the drifted
 * fields and then reads again. The order of its lines matters, because later ones use variables
 * that earlier ones set.
 */
#include "captureone/camera/CaptureOneCameraWriteScripts.h"

#include "captureone/camera/detail/CameraScriptText.h"
#include "captureone/runner/detail/ScriptReplyFields.h"
#include "text/Text.h"

namespace lumora::scripts {

namespace {

using detail::appendActiveCameraLines;
using detail::appendExposureReads;
using detail::cameraScript;
using detail::documentLines;
using detail::indentedBy;
using lumora::detail::appleScriptString;
using lumora::detail::cleanedFieldsJoined;
using lumora::detail::cleanField;
using lumora::detail::cleanFieldHandler;
using lumora::detail::prependHandlers;

constexpr CameraControlField allFields[] = {CameraControlField::iso, CameraControlField::shutter,
                                            CameraControlField::aperture};

// The name is spliced unquoted into "set <name> of <camera> to ...", so it has to be the property
// term itself, with the space in "shutter speed".
std::string_view cameraProperty(CameraControlField field) {
    switch (field) {
        case CameraControlField::iso:
            return "ISO";
        case CameraControlField::shutter:
            return "shutter speed";
        case CameraControlField::aperture:
            return "aperture";
    }
    // Reached just for a value outside the enumerators, which a cast could produce. The other
    // mappings fall back to ISO too, so property, variable and token still name the same field.
    return "ISO";
}

// The variables are filled by the appendExposureReads lines, so text that uses them has to come
// after those lines.
std::string_view currentValueVariable(CameraControlField field) {
    switch (field) {
        case CameraControlField::iso:
            return "theISO";
        case CameraControlField::shutter:
            return "theShutter";
        case CameraControlField::aperture:
            return "theAperture";
    }
    return "theISO";
}

// A value Capture One reports when the camera cannot tell it (no lens, a manual lens) is not
// corrected.
std::string usableCurrentValueTest(CameraControlField field) {
    // Aperture has several spellings for "unknown", and each one rules out a correction. ISO and
    // shutter are tested for empty text alone, so a "0" there would count as a real value.
    if (field == CameraControlField::aperture) {
        return "theAperture is not \"\" and theAperture is not \"0\" and theAperture is not "
               "\"0.0\" and theAperture is not \"--\"";
    }
    return std::string(currentValueVariable(field)) + " is not \"\"";
}

// A field without a normalised value adds no key, so a missing "iso" argument means that ISO was
// not requested.
void addRequestArguments(Script& script, const CameraControlRequest& request) {
    for (CameraControlField field : allFields) {
        if (auto value = request.normalizedValue(field)) {
            script.arguments[std::string(cameraFieldToken(field))] = *value;
        }
    }
}

// Whether the text holds the serial as a whole number: zeros before it are padding, any other
// digit next to it makes it part of a longer number ("12" is not in "3012345").
constexpr std::string_view containsSerialHandler = R"(on containsSerial(theText, serialText)
    set digitCharacters to "0123456789"
    set textLength to length of theText
    set serialLength to length of serialText
    set startIndex to 1
    repeat while startIndex + serialLength - 1 is less than or equal to textLength
        set serialOffset to offset of serialText in (text startIndex thru -1 of theText)
        if serialOffset is 0 then return false
        set firstIndex to startIndex + serialOffset - 1
        set leadIndex to firstIndex - 1
        repeat while leadIndex > 0
            if character leadIndex of theText is not "0" then exit repeat
            set leadIndex to leadIndex - 1
        end repeat
        set afterIndex to firstIndex + serialLength
        set standsAlone to true
        if leadIndex > 0 then
            if digitCharacters contains (character leadIndex of theText) then set standsAlone to false
        end if
        if afterIndex is less than or equal to textLength then
            if digitCharacters contains (character afterIndex of theText) then set standsAlone to false
        end if
        if standsAlone then return true
        set startIndex to firstIndex + 1
    end repeat
    return false
end containsSerial)";

std::string lowerTrimmed(std::string_view value) {
    return text::lowercased(text::trimmedWhiteSpace(value));
}

}  // namespace

std::string_view cameraFieldToken(CameraControlField field) {
    switch (field) {
        case CameraControlField::iso:
            return "iso";
        case CameraControlField::shutter:
            return "shutter";
        case CameraControlField::aperture:
            return "aperture";
    }
    return "iso";
}

// Assembles the body in the order it runs: document, optional selection, camera lookup, field
// writes, reply. Say ISO and then shutter are requested and both are refused: with
// `collectFailures` both are tried, without it the script returns before shutter is touched. The
// reply is "SET_FAILED:iso" either way.
Script cameraSettingsWriteScript(const CameraControlRequest& request,
                                 std::string_view bundleIdentifier,
                                 const std::optional<CameraSelection>& selection,
                                 const std::optional<std::string>& documentID,
                                 bool collectFailures) {
    std::vector<std::string> lines = {
        "    if (count of documents) is 0 then return \"NO_DOCUMENT\"",
        documentLines(documentID, "return \"NO_DOCUMENT\""),
    };
    // The selection goes before `camera of docRef` is read, so that targetCamera is looked up
    // after the switch and not before it.
    if (selection) {
        lines.push_back(indentedBy(cameraSelectionClause(*selection, "docRef"), 1));
    }
    // A document without a camera can show up as a raised error or as `missing value`; both end in
    // "NO_CAMERA" before a field is set.
    lines.insert(lines.end(), {
                                  "    set targetCamera to missing value",
                                  "    try",
                                  "        set targetCamera to camera of docRef",
                                  "    on error",
                                  "        return \"NO_CAMERA\"",
                                  "    end try",
                                  "    if targetCamera is missing value then return \"NO_CAMERA\"",
                                  "    set failedFields to {}",
                              });
    // A try block per field turns a refusal into a reply token instead of a raw script error.
    // Dereferencing normalizedValue relies on requestedFields listing just the fields that have a
    // value.
    for (CameraControlField field : request.requestedFields()) {
        const std::string token(cameraFieldToken(field));
        lines.push_back("    try");
        lines.push_back("        set " + std::string(cameraProperty(field)) +
                        " of targetCamera to " +
                        appleScriptString(*request.normalizedValue(field)));
        lines.push_back("    on error");
        lines.push_back(collectFailures ? "        set end of failedFields to \"" + token + "\""
                                        : "        return \"SET_FAILED:" + token + "\"");
        lines.push_back("    end try");
    }
    // Without `collectFailures` the script has already returned at the first error, so the list is
    // empty here. With it, item 1 is the earliest failure in request order, and later ones are not
    // reported.
    lines.push_back(
        "    if (count of failedFields) > 0 then return \"SET_FAILED:\" & (item 1 of "
        "failedFields)");
    lines.push_back("    return \"OK\"");

    Script script = cameraScript(templates::cameraSettingsWrite, bundleIdentifier, documentID,
                                 std::move(lines));
    addRequestArguments(script, request);
    script.arguments["collectFailures"] = collectFailures;
    if (selection) {
        script.arguments["selectCamera"] = selection->target;
        script.arguments["selectCameraFailOnError"] = selection->failOnError;
    }
    return script;
}

std::optional<ExpectedCameraGuard> expectedCameraGuard(
    const std::optional<std::string>& expectedCameraIdentifier) {
    if (!expectedCameraIdentifier) {
        return std::nullopt;
    }
    const std::string trimmed = text::trimmedWhiteSpace(*expectedCameraIdentifier);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    // The lower-cased copy serves the prefix tests and the serial. An identifier without a prefix
    // keeps its own letter case, hence the separate `trimmed`.
    const std::string lowered = text::lowercased(trimmed);
    if (lowered.starts_with("uuid:")) {
        return std::nullopt;
    }
    if (lowered.starts_with("serial:")) {
        // Skips the 7 characters of "serial:" and trims once more, as blanks may follow the colon:
        // "Serial: 0012AB" becomes "0012ab" here and "12ab" in the next step.
        std::string serial = lowerTrimmed(std::string_view(lowered).substr(7));
        // For "000" or an empty serial find_first_not_of returns npos, and erase then clears the
        // whole string. The check below turns that into no guard, so the script is not given an
        // empty serial to search for.
        serial.erase(0, serial.find_first_not_of('0'));
        if (serial.empty()) {
            return std::nullopt;
        }
        return ExpectedCameraGuard{ExpectedCameraGuard::Kind::contains, serial};
    }
    return ExpectedCameraGuard{ExpectedCameraGuard::Kind::equals, trimmed};
}

// A contains test calls containsSerial, so a script that takes these lines must also carry that
// handler, as cameraLockScript arranges.
std::vector<std::string> expectedCameraGuardLines(
    const std::optional<std::string>& expectedCameraIdentifier) {
    const auto guard = expectedCameraGuard(expectedCameraIdentifier);
    if (!guard) {
        return {};
    }
    // Both tests are worded to be true on a mismatch: serial 12ab gives `not (my
    // containsSerial(camID, "12ab"))`. `my` directs the call to the script itself and not to the
    // application of an enclosing tell block.
    const std::string test =
        guard->kind == ExpectedCameraGuard::Kind::contains
            ? "not (my containsSerial(camID, " + appleScriptString(guard->value) + "))"
            : "camID is not " + appleScriptString(guard->value);
    return {
        "if " + test + " then",
        "    return \"CAMERA_MISMATCH||\" & " + cleanField("camID") + " & \"||\" & " +
            cleanField("camName"),
        "end if",
    };
}

// For a normalised ISO of 400 the test reads `theISO is not "" and theISO is not "400"`: a reading
// of 800 is set back, while 400 or an empty reading is left alone. The clause expects camRef, the
// value variables, correctionSent and correctionFailure to be set by earlier lines.
std::optional<std::string> lockCorrectionClause(CameraControlField field,
                                                const CameraControlRequest& request) {
    const auto value = request.normalizedValue(field);
    if (!value) {
        return std::nullopt;
    }
    const std::string requested = appleScriptString(*value);
    // correctionSent is raised after the assignment, inside the try, so a refused field does not
    // raise it. correctionFailure is written just while it is empty, which keeps the first
    // refusal.
    return joinedScriptLines({
        "if " + usableCurrentValueTest(field) + " and " + std::string(currentValueVariable(field)) +
            " is not " + requested + " then",
        "    try",
        "        set " + std::string(cameraProperty(field)) + " of camRef to " + requested,
        "        set correctionSent to true",
        "    on error",
        "        if correctionFailure is \"\" then set correctionFailure to \"SET_FAILED:" +
            std::string(cameraFieldToken(field)) + "\"",
        "    end try",
        "end if",
    });
}

Script cameraLockScript(const CameraControlRequest& request, std::string_view bundleIdentifier,
                        const std::optional<std::string>& documentID,
                        const std::optional<std::string>& expectedCameraIdentifier) {
    std::vector<std::string> lines = {
        "    if (count of documents) is 0 then return \"NO_DOCUMENT\"",
        documentLines(documentID, "return \"NO_DOCUMENT\""),
    };
    appendActiveCameraLines(lines);
    for (const auto& line : expectedCameraGuardLines(expectedCameraIdentifier)) {
        lines.push_back("    " + line);
    }
    // The first reading decides which fields have drifted, so it has to precede the correction
    // clauses.
    appendExposureReads(lines, "camRef", 1);
    lines.push_back("    set correctionSent to false");
    lines.push_back("    set correctionFailure to \"\"");
    for (CameraControlField field : request.requestedFields()) {
        lines.push_back(indentedBy(*lockCorrectionClause(field, request), 1));
    }
    // Reads into the same variables again, so the reply carries the values from after the
    // correction. A pass that set nothing skips both the delay and the second read.
    lines.push_back("    if correctionSent then");
    lines.push_back("        delay 0.02");
    appendExposureReads(lines, "camRef", 2);
    lines.push_back("    end if");
    // The order of the tests ranks the outcomes, with a failure overwriting "SENT". If ISO was set
    // and shutter refused, the reply ends in "SET_FAILED:shutter" after the re-read values. The
    // status is the sixth field, where readAndCorrectCameraSettings looks for it.
    lines.insert(
        lines.end(),
        {
            "    set correctionStatus to \"UNCHANGED\"",
            "    if correctionSent then set correctionStatus to \"SENT\"",
            "    if correctionFailure is not \"\" then set correctionStatus to "
            "correctionFailure",
            "    return " +
                cleanedFieldsJoined({"camID", "camName", "theISO", "theShutter", "theAperture"}) +
                " & \"||\" & correctionStatus",
        });

    Script script = cameraScript(templates::cameraLockReadAndCorrect, bundleIdentifier, documentID,
                                 std::move(lines));
    addRequestArguments(script, request);
    // Derived again from the same identifier as the guard lines and from nothing else, so the test
    // in the text, the handler and the argument agree.
    const auto guard = expectedCameraGuard(expectedCameraIdentifier);
    std::vector<std::string> handlers = {cleanFieldHandler(replies::cameraReplySeparators())};
    // Just the contains test calls this handler. It tries one occurrence after another: for serial
    // 12 in "3012 0012" the first hit has a 3 before its zero and is rejected, while the second
    // has zeros and then a space before it and is accepted.
    if (guard && guard->kind == ExpectedCameraGuard::Kind::contains) {
        handlers.emplace_back(containsSerialHandler);
    }
    prependHandlers(script, handlers);
    if (guard) {
        script
            .arguments[guard->kind == ExpectedCameraGuard::Kind::contains ? "expectedCameraContains"
                                                                          : "expectedCameraIs"] =
            guard->value;
    }
    return script;
}

}  // namespace lumora::scripts
