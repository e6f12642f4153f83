/*
 * Builds the AppleScript texts that find, apply, copy, list and preset styles; nothing here runs
 * them. The four builders that work on a document's variants pass their lines to styleScript,
 * which adds the camera choice and leaves the document guard to documentToolScript. Listing names
 * goes without a document, and the next capture script looks its document up itself. Style names,
 * variant ids and image paths are quoted by appleScriptString into variables ahead of the tell
 * block, and the bodies use those variables. Steps that may fail without harm sit in their own try
 * blocks, while failures that matter become reply words.
 */
#include "captureone/adjust/StyleScripts.h"

#include <vector>

#include "captureone/camera/CaptureOneCameraScripts.h"
#include "captureone/runner/detail/ScriptReplyFields.h"
#include "captureone/runner/detail/ToolScriptLines.h"
#include "text/Text.h"

namespace lumora::scripts {

namespace {

// Lines set before the `tell` block, the block with its document guard and camera selection (a
// blank identifier selects none), then the body.
Script styleScript(std::string_view templateName, std::string_view bundleIdentifier,
                   const std::optional<std::string>& cameraIdentifier,
                   std::string_view noDocumentReply, const std::vector<std::string>& preamble,
                   const std::vector<std::string>& body) {
    // A missing identifier and one of blanks both end as the empty string here, so " " selects no
    // camera, just as nullopt does.
    const std::string camera =
        cameraIdentifier ? text::trimmedWhiteSpace(*cameraIdentifier) : std::string();
    std::optional<CameraSelection> selection;
    if (!camera.empty()) {
        // The trimmed text becomes the target, so blanks around an identifier do not reach the
        // camera selection.
        selection = CameraSelection{.target = camera, .failOnError = false};
    }
    return detail::documentToolScript(templateName, bundleIdentifier, selection, preamble, body,
                                      noDocumentReply);
}

// The primary variant as `targetVariant` ("NO_TARGET" without one), its first layer made the
// current one.
std::vector<std::string> primaryVariantTargetLines() {
    // The variable starts as `missing value` because a failed read inside the try would otherwise
    // leave it undefined, and the test after it would raise an error instead of answering
    // "NO_TARGET". The layer step has a try of its own, so a variant that refuses it does not end
    // the script and the layer that was current stays so. The lines are indented one step because
    // they stand inside the tell block.
    return {
        "    set targetVariant to missing value",
        "    try",
        "        set targetVariant to primary variant",
        "    end try",
        "    if targetVariant is missing value then return \"NO_TARGET\"",
        "    try",
        "        set current layer of targetVariant to first layer of targetVariant",
        "    end try",
    };
}

}  // namespace

// The three fields are read in separate try blocks over empty defaults, so one unreadable field
// does not cost the others: id 12 without a readable path but with the name a.IIQ answers
// "12||||a.IIQ". The fields keep their places that way, and a reader can split by position. No
// variant at all answers "" before a field is read.
Script selectedVariantReferenceScript(std::string_view bundleIdentifier,
                                      const std::optional<std::string>& cameraIdentifier) {
    Script script = styleScript(
        templates::selectedVariantReference, bundleIdentifier, cameraIdentifier, "", {},
        {
            "    set targetVariant to missing value",
            "    try",
            "        set targetVariant to item 1 of selected variants",
            "    end try",
            "    if targetVariant is missing value then return \"\"",
            "    set variantID to \"\"",
            "    set imagePath to \"\"",
            "    set imageName to \"\"",
            "    try",
            "        set variantID to (id of targetVariant) as string",
            "    end try",
            "    try",
            "        set imagePath to POSIX path of (file of (parent image of "
            "targetVariant))",
            "    end try",
            "    try",
            "        set imageName to name of (parent image of targetVariant)",
            "    end try",
            "    return " + detail::cleanedFieldsJoined({"variantID", "imagePath", "imageName"}),
        });
    // AppleScript accepts handlers at the top level of a script but not inside a tell block, so
    // the cleaning handler is put ahead of the finished text instead of into the body. It is given
    // the camera replies' separators, which a field's own text must not be mistaken for.
    detail::prependHandlers(script, {detail::cleanFieldHandler(replies::cameraReplySeparators())});
    return script;
}

// The shared target lines come first because the apply step addresses the current layer of the
// targetVariant they set. An error from Capture One is caught and returned behind "STYLE_FAILED:".
// The refresh stands in a separate try, so a failed redraw does not turn an applied style into a
// failure.
Script applyStyleByNameScript(std::string_view bundleIdentifier, std::string_view styleName,
                              const std::optional<std::string>& cameraIdentifier) {
    std::vector<std::string> body = primaryVariantTargetLines();
    body.insert(body.end(), {
                                "    try",
                                "        tell current layer of targetVariant to apply style "
                                "named targetStyleName",
                                "    on error errMsg",
                                "        return \"STYLE_FAILED:\" & errMsg",
                                "    end try",
                                "    try",
                                "        refresh current document",
                                "    end try",
                                "    return \"OK\"",
                            });
    // The name is set outside the tell block under a variable, and the body refers to
    // targetStyleName, so the quoting happens in this one place.
    Script script =
        styleScript(templates::applyStyleByName, bundleIdentifier, cameraIdentifier, "NO_DOCUMENT",
                    {"set targetStyleName to " + detail::appleScriptString(styleName)}, body);
    // The argument keeps the name as given, without the AppleScript quoting that the script text
    // carries.
    script.arguments["styleName"] = std::string(styleName);
    return script;
}

// Looks for the source by variant id first and falls back to the image path, where it takes the
// image's first variant, which need not be the one the id meant. With an empty id and the path
// /a/b.IIQ the id block is skipped, the image is sought by `path`, and an error there leads to a
// second try by `file`. With both empty the answer is "NO_SOURCE". Copy must come before apply,
// since apply uses what was copied, and the two have separate failure replies that tell which step
// broke.
Script copyStyleAdjustmentsScript(std::string_view bundleIdentifier, std::string_view variantID,
                                  std::string_view imagePath,
                                  const std::optional<std::string>& cameraIdentifier) {
    Script script = styleScript(
        templates::copyStyleAdjustments, bundleIdentifier, cameraIdentifier, "NO_DOCUMENT",
        {
            "set sourceVariantID to " + detail::appleScriptString(variantID),
            "set sourceImagePath to " + detail::appleScriptString(imagePath),
        },
        {
            "    set docRef to current document",
            "    set sourceVariant to missing value",
            "    if sourceVariantID is not \"\" then",
            "        try",
            "            set sourceVariant to first variant of docRef whose id is sourceVariantID",
            "        end try",
            "    end if",
            "    if sourceVariant is missing value and sourceImagePath is not \"\" then",
            "        set sourceImage to missing value",
            "        try",
            "            set sourceImage to first image of docRef whose path is sourceImagePath",
            "        on error",
            "            try",
            "                set sourceImage to first image of docRef whose file is (POSIX file "
            "sourceImagePath)",
            "            end try",
            "        end try",
            "        if sourceImage is not missing value then",
            "            try",
            "                set sourceVariant to first variant of sourceImage",
            "            end try",
            "        end if",
            "    end if",
            "    if sourceVariant is missing value then return \"NO_SOURCE\"",
            "    set targetVariant to missing value",
            "    try",
            "        set targetVariant to item 1 of selected variants",
            "    on error",
            "        try",
            "            set targetVariant to primary variant",
            "        end try",
            "    end try",
            "    if targetVariant is missing value then return \"NO_TARGET\"",
            "    try",
            "        copy adjustments sourceVariant",
            "    on error errMsg",
            "        return \"COPY_FAILED:\" & errMsg",
            "    end try",
            "    try",
            "        apply adjustments targetVariant",
            "    on error errMsg",
            "        return \"APPLY_FAILED:\" & errMsg",
            "    end try",
            "    try",
            "        refresh docRef",
            "    end try",
            "    return \"OK\"",
        });
    // Both arguments are recorded even when empty, in line with the script, which takes an empty
    // text to mean that this way of finding the source is not available.
    script.arguments["variantID"] = std::string(variantID);
    script.arguments["imagePath"] = std::string(imagePath);
    return script;
}

// Shares its target lines with applyStyleByNameScript but stops before applying anything, so a
// style picked from the menu afterwards meets the same variant and layer.
Script prepareStyleMenuTargetScript(std::string_view bundleIdentifier,
                                    const std::optional<std::string>& cameraIdentifier) {
    std::vector<std::string> body = primaryVariantTargetLines();
    body.push_back("    return \"OK\"");
    return styleScript(templates::prepareStyleMenuTarget, bundleIdentifier, cameraIdentifier,
                       "NO_DOCUMENT", {}, body);
}

// A failed read of the styles leaves the empty list in place, so it answers "" just as an empty
// list does. AppleScript joins a list with its text item delimiters when turning it into text:
// {"A", "B"} becomes A, a line feed and B. The delimiters are a setting shared by the whole
// script, hence they are saved before and put back after the conversion.
Script availableStyleNamesScript(std::string_view bundleIdentifier) {
    return tellApplicationScript(
        templates::availableStyleNames, bundleIdentifier,
        {
            "    set styleList to {}",
            "    try",
            "        set styleList to available styles",
            "    end try",
            "    if (count of styleList) is 0 then return \"\"",
            "    set previousDelimiters to AppleScript's text item delimiters",
            "    set AppleScript's text item delimiters to linefeed",
            "    set styleText to styleList as text",
            "    set AppleScript's text item delimiters to previousDelimiters",
            "    return styleText",
        });
}

// Assembles the script by hand instead of through styleScript, because it must address the
// document given by documentID and selects no camera.
Script setNextCaptureStyleScript(std::string_view bundleIdentifier, std::string_view styleName,
                                 const std::optional<std::string>& documentID) {
    Script script;
    script.templateName = std::string(templates::setNextCaptureStyle);
    script.arguments["bundleIdentifier"] = std::string(bundleIdentifier);
    script.arguments["styleName"] = std::string(styleName);
    // The argument is left out without an identifier, which keeps "no document named" apart from
    // an empty one.
    if (documentID) {
        script.arguments["documentID"] = *documentID;
    }
    // The previous values are read outside any try, so an error there ends the script before a
    // setting has changed. The new values are then read back: if the style was not taken over, the
    // test is false, the script runs on into the second try, which restores the old values, and
    // answers "STYLE_FAILED". An error while setting leads the same way, as the first try swallows
    // it. The style is a list of one, since `apply styles` is compared with and restored as a
    // list.
    script.text = joinedScriptLines({
        "set targetStyles to {" + detail::appleScriptString(styleName) + "}",
        tellApplicationLine(bundleIdentifier),
        indentedScriptLines(documentReferenceScript(documentID, "return \"NO_DOCUMENT\"")),
        "    tell next capture settings of docRef",
        "        set previousStyles to apply styles",
        "        set previousAdjustments to other adjustments",
        "        try",
        "            set other adjustments to default",
        "            set apply styles to targetStyles",
        "            if (apply styles) is targetStyles and (other adjustments) is default then "
        "return \"OK\"",
        "        end try",
        "        try",
        "            set apply styles to previousStyles",
        "            set other adjustments to previousAdjustments",
        "        end try",
        "        return \"STYLE_FAILED\"",
        "    end tell",
        "end tell",
    });
    return script;
}

}  // namespace lumora::scripts
