/*
 * Builds the AppleScript text for focus moves, live view and single-shot focus; nothing here runs
 * a script. A builder passes its body lines to cameraScript, and those with inputs of their own
 * also record them in script.arguments. The setup and restore scripts form a pair: setup changes
 * camera attributes and reports each old value, and restore writes such values back in reverse
 * order. The two lists at the top decide which attributes setup touches and which value it
 * prefers.
 */
#include "captureone/capture/CaptureOneFocusScripts.h"

#include <fmt/format.h>

#include "captureone/camera/detail/CameraScriptText.h"
#include "captureone/capture/CaptureOneSelectionScripts.h"
#include "captureone/runner/detail/ScriptReplyFields.h"
#include "captureone/runner/detail/ToolScriptLines.h"

namespace lumora::scripts {

namespace {

using detail::cameraScript;
using detail::documentLines;
using lumora::detail::appleScriptString;

}  // namespace

// The order is the preference: the setup script looks for the first entry among all the values a
// camera offers before it tries the second. With "Single|AF-S|AF-C" on offer the choice is "AF-S",
// although "Single" is listed first by the camera. Whole values are compared, so "Single" does not
// match "Single Servo".
const std::vector<std::string>& singleFocusValues() {
    static const std::vector<std::string> values = {"AF-S",         "Single",    "Single-servo AF",
                                                    "Single Servo", "Single AF", "AFS"};
    return values;
}

// An attribute matches by its full name or by the part after a slash: "Camera Information/AF mode
// for live view" matches the third entry. The order has no effect, as a match only sets a flag.
const std::vector<std::string>& focusModeAttributeNames() {
    static const std::vector<std::string> names = {"Focus mode", "AF mode", "AF mode for live view",
                                                   "Live view Focus Mode"};
    return names;
}

// The amount is signed and goes into the text as a decimal number, so -3 gives "by amount -3 sync
// true". An AppleScript error is returned as "ERROR:number:text" and not as false, so that
// adjustFocus has a reason to keep.
Script adjustFocusScript(std::string_view bundleIdentifier,
                         const std::optional<std::string>& documentID, std::int64_t amount) {
    Script script = cameraScript(
        templates::adjustFocus, bundleIdentifier, documentID,
        {
            "    if (count of documents) is 0 then return false",
            documentLines(documentID, "return false"),
            "    try",
            fmt::format("        adjust focus camera of docRef by amount {} sync true", amount),
            "        return true",
            "    on error errorText number errorNumber",
            "        return \"ERROR:\" & errorNumber & \":\" & errorText",
            "    end try",
        });
    script.arguments["amount"] = amount;
    return script;
}

// The document is made current first because "begin live view" names no document itself. A reply
// of true means only that the command raised no error; CaptureOneFocus::beginLiveView polls the
// status to learn whether live view came up.
Script beginLiveViewScript(std::string_view bundleIdentifier,
                           const std::optional<std::string>& documentID) {
    return cameraScript(templates::beginLiveView, bundleIdentifier, documentID,
                        {
                            "    if (count of documents) is 0 then return false",
                            documentLines(documentID, "return false"),
                            "    set current document to docRef",
                            "    try",
                            "        begin live view",
                            "        return true",
                            "    on error",
                            "        return false",
                            "    end try",
                        });
}

// Takes no document, as the status is asked of the application. No open document and a failed
// query both answer "unknown", which the caller reads like any word it does not know.
Script liveViewStatusScript(std::string_view bundleIdentifier) {
    return cameraScript(templates::liveViewStatus, bundleIdentifier, std::nullopt,
                        {
                            "    if (count of documents) is 0 then return \"unknown\"",
                            "    try",
                            "        return (live view status as string)",
                            "    on error",
                            "        return \"unknown\"",
                            "    end try",
                        });
}

// Reads each attribute's old value before writing, and adds its row only after the write went
// through, so the restore gets just what was changed. An attribute is left alone when it offers no
// wanted value, already has it or is read only, and an error skips that attribute alone. If live
// view was closed and "Focus mode" went from "AF-C" to "AF-S", the reply is
// "true||||||closed||Focus mode", ASCII 30, "AF-C"; ASCII 29 separates further rows.
Script singleFocusSetupScript(std::string_view bundleIdentifier,
                              const std::optional<std::string>& documentID, bool startLiveView) {
    // Picks the preferred value out of a "|"-separated list. The text item delimiters are global
    // to the script, so they are put back right after the split; otherwise later conversions of
    // lists to text would use "|". Empty text means no match, and the body then writes nothing.
    const std::vector<std::string> handler = {
        "on singleFocusValue(valuesText)",
        "    set savedDelimiters to AppleScript's text item delimiters",
        "    set AppleScript's text item delimiters to \"|\"",
        "    set optionList to text items of valuesText",
        "    set AppleScript's text item delimiters to savedDelimiters",
        "    repeat with preferredValue in " + appleScriptStringList(singleFocusValues()),
        "        repeat with optionValue in optionList",
        "            if (optionValue as string) is (preferredValue as string) then return "
        "preferredValue as string",
        "        end repeat",
        "    end repeat",
        "    return \"\"",
        "end singleFocusValue",
        "",
    };
    // The live view status is read before live view is started, so the reply tells how things
    // stood beforehand. Live view is started only when asked for and not already running, and a
    // failure there does not stop the attribute changes.
    Script script = cameraScript(
        templates::singleFocusSetup, bundleIdentifier, documentID,
        {
            "    if (count of documents) is 0 then return \"false||||\"",
            documentLines(documentID, "return false"),
            "    set current document to docRef",
            "    set camRef to camera of docRef",
            "    set oldLiveViewStatus to \"\"",
            "    try",
            "        set oldLiveViewStatus to live view status as text",
            "    end try",
            std::string("    if ") + lumora::detail::appleScriptBoolean(startLiveView) +
                " and oldLiveViewStatus is not \"running\" then",
            "        try",
            "            begin live view",
            "            delay 0.20",
            "        end try",
            "    end if",
            "    set focusModeNames to " + appleScriptStringList(focusModeAttributeNames()),
            "    set restoreRows to \"\"",
            "    repeat with attributeItem in (name of every attribute of camRef)",
            "        try",
            "            set attributeName to attributeItem as string",
            "            set isFocusMode to false",
            "            repeat with focusModeName in focusModeNames",
            "                if attributeName is (focusModeName as string) or attributeName ends "
            "with (\"/\" & focusModeName) then set isFocusMode to true",
            "            end repeat",
            "            set isDrive to (attributeName is \"AF Drive\" or attributeName ends with "
            "\"/AF Drive\")",
            "            if isFocusMode or isDrive then",
            "                set oneAttribute to first attribute of camRef whose name is "
            "attributeName",
            "                set currentValue to (value of oneAttribute) as text",
            "                if isDrive then",
            "                    set desiredValue to \"Off\"",
            "                else",
            "                    set desiredValue to my singleFocusValue(available values of "
            "oneAttribute as text)",
            "                end if",
            "                if desiredValue is not \"\" and desiredValue is not currentValue and "
            "(read only of oneAttribute) is false then",
            "                    set value of oneAttribute to desiredValue",
            "                    if restoreRows is not \"\" then set restoreRows to restoreRows & "
            "(ASCII character 29)",
            "                    set restoreRows to restoreRows & attributeName & (ASCII character "
            "30) & currentValue",
            "                end if",
            "            end if",
            "        end try",
            "    end repeat",
            "    return \"true||||||\" & oldLiveViewStatus & \"||\" & restoreRows",
        });
    // AppleScript does not allow a handler inside a tell block, so it goes in front of the
    // finished text. The body calls it with "my", which looks it up in the script and not in
    // Capture One.
    script.text = joinedScriptLines(handler) + "\n" + script.text;
    script.arguments["startLiveView"] = startLiveView;
    return script;
}

Script restoreFocusAttributesScript(std::string_view bundleIdentifier,
                                    const std::optional<std::string>& documentID,
                                    const FocusRestoreState& state) {
    std::vector<std::string> lines = {
        "    if (count of documents) is 0 then return false",
        documentLines(documentID, "return false"),
        "    set current document to docRef",
        "    set camRef to camera of docRef",
    };
    // Both lists are filled in the same pass, so equal positions belong together; keep them in
    // step.
    std::vector<std::string> names;
    std::vector<std::string> values;
    // Goes backwards to undo the last change first: after A then B was changed, B is restored
    // before A. Each attribute is thus written while those changed before it still have the values
    // they had at its own change.
    for (auto attribute = state.attributes.rbegin(); attribute != state.attributes.rend();
         ++attribute) {
        names.push_back(attribute->name);
        values.push_back(attribute->value);
        // Every write gets its own try block, so one attribute the camera rejects does not keep
        // the rest from being restored.
        lines.push_back("    try");
        lines.push_back("        set value of first attribute of camRef whose name is " +
                        appleScriptString(attribute->name) + " to " +
                        appleScriptString(attribute->value));
        lines.push_back("    end try");
    }
    // Absent becomes empty text, which the script tests for and then skips the write; the lines
    // themselves are there in either case.
    const std::string afDrive = state.afDrive.value_or("");
    const std::string liveViewAFMode = state.liveViewAFMode.value_or("");
    // These two come after the list, so they win if the same attribute was also in it. The camera
    // is fetched anew in each block, and each block catches its own errors.
    lines.insert(
        lines.end(),
        {
            "    try",
            "        set camRef to camera of docRef",
            "        set savedDrive to " + appleScriptString(afDrive),
            "        if savedDrive is not \"\" then set value of first attribute of camRef "
            "whose name is \"AF Drive\" to savedDrive",
            "    end try",
            "    delay 0.05",
            "    try",
            "        set camRef to camera of docRef",
            "        set savedLiveViewAFMode to " + appleScriptString(liveViewAFMode),
            "        if savedLiveViewAFMode is not \"\" then set value of first attribute of "
            "camRef whose name is \"Camera Information/AF mode for live view\" to "
            "savedLiveViewAFMode",
            "    end try",
        });
    // Placed after the attribute writes, so live view is not ended until they have been tried.
    if (state.endLiveViewOnRestore) {
        lines.insert(lines.end(), {"    try", "        end live view", "    end try"});
    }
    // Reached even when single writes failed, as their errors are caught above; true says that the
    // script ran to its end, not that every value was restored.
    lines.push_back("    return true");
    Script script = cameraScript(templates::restoreFocusAttributes, bundleIdentifier, documentID,
                                 std::move(lines));
    script.arguments["attributeNames"] = names;
    script.arguments["attributeValues"] = values;
    script.arguments["afDrive"] = afDrive;
    script.arguments["liveViewAFMode"] = liveViewAFMode;
    script.arguments["endLiveView"] = state.endLiveViewOnRestore;
    return script;
}

}  // namespace lumora::scripts
