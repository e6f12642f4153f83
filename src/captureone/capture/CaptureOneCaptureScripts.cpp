/*
 * Builds the AppleScript that reads naming state and counters, finds the last captured file,
 * triggers a capture, and renames and tags an image. The scripts share one frame,
 * captureFrameScript, which opens the tell block, answers when no document is open and sets
 * docRef, so the bodies can use docRef without defining it. Replies with several values are joined
 * with ASCII character 30 in a fixed order that readers must follow. Rename values are first
 * normalised by preparedCaptureRenameRequest, and renameAndTagCaptureScript then uses them
 * unchanged.
 */
#include "captureone/capture/CaptureOneCaptureScripts.h"

#include <algorithm>
#include <vector>

#include "captureone/runner/detail/ScriptReplyFields.h"
#include "captureone/runner/detail/ToolScriptLines.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "text/Text.h"

namespace lumora::scripts {

namespace {

using detail::appleScriptString;

// An id made only of blanks counts as no id, so it does not switch off the selection fallback in
// lastCapturedFilePathScript.
bool hasDocumentID(const std::optional<std::string>& documentID) {
    return documentID && !text::trimmedWhiteSpace(*documentID).empty();
}

// `tell application id`, the guard without documents, the `docRef` lines, the body (given
// unindented, one level added), `end tell`. `emptyAnswer` is what the guard and the fallback
// return: `""` for the reads, `false` for the capture and the rename.
Script captureFrameScript(std::string_view templateName, std::string_view bundleIdentifier,
                          const std::optional<std::string>& documentID,
                          std::string_view emptyAnswer, const std::vector<std::string>& body,
                          std::string_view prelude = {}) {
    Script script;
    script.templateName = std::string(templateName);
    script.arguments["bundleIdentifier"] = std::string(bundleIdentifier);
    // Recorded exactly as given, blanks included, since trimming or rejecting it is not done here.
    if (documentID) {
        script.arguments["documentID"] = *documentID;
    }
    // Shared by the guard and the docRef lines, so both early exits give the same answer.
    // emptyAnswer is AppleScript source, not a plain value: two quote characters make `return ""`,
    // and false makes `return false`.
    const std::string returnEmpty = "return " + std::string(emptyAnswer);
    std::vector<std::string> lines;
    // The prelude has to stand before the tell line because AppleScript handlers cannot be defined
    // inside a tell block. Variables set there are still visible to the body.
    if (!prelude.empty()) {
        lines.emplace_back(prelude);
    }
    lines.push_back(tellApplicationLine(bundleIdentifier));
    lines.push_back("    if (count of documents) is 0 then " + returnEmpty);
    // Must come before the body, which refers to docRef from its first lines on.
    lines.push_back(indentedScriptLines(documentReferenceScript(documentID, returnEmpty)));
    lines.push_back(indentedScriptLines(joinedScriptLines(body)));
    lines.push_back("end tell");
    script.text = joinedScriptLines(lines);
    return script;
}

// An AppleScript expression that the script evaluates, not the character itself, so it is inserted
// without quotes.
constexpr std::string_view field = "(ASCII character 30)";

// Two expressions a and b give `a & (ASCII character 30) & b`; a single one gets no separator. The
// first should yield text, because `&` builds a list when its left side is neither text nor a
// list. An expression ending in `as text` needs its own parentheses, since `&` binds tighter than
// `as`.
std::string fieldJoined(const std::vector<std::string>& expressions) {
    std::string joined;
    for (std::size_t index = 0; index < expressions.size(); ++index) {
        if (index > 0) {
            joined += " & " + std::string(field) + " & ";
        }
        joined += expressions[index];
    }
    return joined;
}

// The handlers the rename uses to put a suffix into an image name the way the capture modes
// name their shots: naming tokens in brackets left by Capture One are stripped, the suffix
// goes before the trailing counter when asked, and a raw file's extension stays last.
constexpr std::string_view renameHandlers = R"(on trailingDigits(theText)
    set digitCharacters to "0123456789"
    set digitRun to ""
    set characterIndex to (count of characters of theText)
    repeat while characterIndex > 0
        set currentCharacter to character characterIndex of theText
        if digitCharacters does not contain currentCharacter then exit repeat
        set digitRun to currentCharacter & digitRun
        set characterIndex to characterIndex - 1
    end repeat
    return digitRun
end trailingDigits

on replaceText(theText, searchText, replacementText)
    set oldTIDs to AppleScript's text item delimiters
    set AppleScript's text item delimiters to searchText
    set textParts to text items of theText
    set AppleScript's text item delimiters to replacementText
    set replacedText to textParts as text
    set AppleScript's text item delimiters to oldTIDs
    return replacedText
end replaceText

on trimCaptureSeparators(theText)
    set separatorCharacters to {"_", "-", " "}
    set trimmedText to theText
    repeat while trimmedText is not ""
        if separatorCharacters does not contain (character 1 of trimmedText) then exit repeat
        if (count of characters of trimmedText) is 1 then return ""
        set trimmedText to text 2 thru -1 of trimmedText
    end repeat
    repeat while trimmedText is not ""
        if separatorCharacters does not contain (character -1 of trimmedText) then exit repeat
        if (count of characters of trimmedText) is 1 then return ""
        set trimmedText to text 1 thru -2 of trimmedText
    end repeat
    return trimmedText
end trimCaptureSeparators

on stripBracketNamingTokens(theText)
    set strippedText to theText
    repeat while strippedText contains "[" and strippedText contains "]"
        set openIndex to offset of "[" in strippedText
        set closeOffset to offset of "]" in (text openIndex thru -1 of strippedText)
        if closeOffset is 0 then exit repeat
        set closeIndex to openIndex + closeOffset - 1
        set textBefore to ""
        if openIndex > 1 then set textBefore to text 1 thru (openIndex - 1) of strippedText
        set textAfter to ""
        if closeIndex < (count of characters of strippedText) then set textAfter to text (closeIndex + 1) thru -1 of strippedText
        set strippedText to textBefore & textAfter
    end repeat
    repeat while strippedText contains "__"
        set strippedText to my replaceText(strippedText, "__", "_")
    end repeat
    set strippedText to my replaceText(strippedText, "_.", ".")
    return my trimCaptureSeparators(strippedText)
end stripBracketNamingTokens

on nameWithSuffix(baseName, suffixText, beforeCounter)
    set strippedName to my stripBracketNamingTokens(baseName)
    if suffixText is "" then return strippedName
    if beforeCounter is false then return strippedName & "_" & suffixText
    set counterDigits to my trailingDigits(strippedName)
    set digitCount to (count of characters of counterDigits)
    set nameLength to (count of characters of strippedName)
    if digitCount > 0 and digitCount < nameLength then
        set namePrefix to text 1 thru (nameLength - digitCount) of strippedName
        set lastPrefixCharacter to character -1 of namePrefix
        if lastPrefixCharacter is "_" or lastPrefixCharacter is "-" or lastPrefixCharacter is " " then
            return namePrefix & suffixText & "_" & counterDigits
        end if
        return namePrefix & "_" & suffixText & "_" & counterDigits
    end if
    return strippedName & "_" & suffixText
end nameWithSuffix

on nameWithSuffixAndRawExtension(oldName, suffixText, beforeCounter)
    set rawExts to {"EIP", "NEF", "CRW", "CR2", "CR3", "RAF", "IQ", "IIQ", "ARW", "DNG", "eip", "nef", "crw", "cr2", "cr3", "raf", "iq", "iiq", "arw", "dng"}
    set oldTIDs to AppleScript's text item delimiters
    set AppleScript's text item delimiters to "."
    set nameParts to text items of oldName
    set AppleScript's text item delimiters to oldTIDs
    if (count of nameParts) < 2 then return my nameWithSuffix(oldName, suffixText, beforeCounter)
    set rawExtension to item -1 of nameParts
    if rawExts does not contain rawExtension then return my nameWithSuffix(oldName, suffixText, beforeCounter)
    set AppleScript's text item delimiters to "."
    set baseName to (items 1 thru -2 of nameParts) as text
    set AppleScript's text item delimiters to oldTIDs
    return my nameWithSuffix(baseName, suffixText, beforeCounter) & "." & rawExtension
end nameWithSuffixAndRawExtension)";

// Fails when nothing was captured yet or the file is gone, which each script answers its own way.
const std::string lastCapturedPathLine =
    "set capturePath to POSIX path of ((last captured file of docRef) as alias)";

}  // namespace

// The path is read in its own try, so before the first capture the reply still has four fields,
// the first of them empty. The other three are read outside it, and a failure there ends the
// script with an error.
Script captureNamingStateScript(std::string_view bundleIdentifier,
                                const std::optional<std::string>& documentID) {
    return captureFrameScript(
        templates::captureNamingState, bundleIdentifier, documentID, "\"\"",
        {
            "set capturePath to \"\"",
            "try",
            "    " + lastCapturedPathLine,
            "end try",
            "return " + fieldJoined({"capturePath", "(capture name format of docRef as text)",
                                     "(capture name of docRef as text)",
                                     "(capture counter increment of docRef as text)"}),
        });
}

// Asks for the format alone, so the answer does not depend on a last captured file being there.
Script captureNameFormatScript(std::string_view bundleIdentifier,
                               const std::optional<std::string>& documentID) {
    return captureFrameScript(templates::captureNameFormat, bundleIdentifier, documentID, "\"\"",
                              {"return (capture name format of docRef) as text"});
}

// `capture` names no document and acts on the current one, so docRef is made current first and
// stays current afterwards. That step stands outside the try: if it fails, the script ends with an
// error and nothing is captured. An answer of true means the command raised no error; it does not
// say that a file has arrived.
Script captureScript(std::string_view bundleIdentifier,
                     const std::optional<std::string>& documentID) {
    return captureFrameScript(templates::capture, bundleIdentifier, documentID, "false",
                              {
                                  "set current document to docRef",
                                  "try",
                                  "    capture",
                                  "    return true",
                                  "on error",
                                  "    return false",
                                  "end try",
                              });
}

// Answers "" when the last captured file is still knownPath, when there is none, and when a value
// cannot be read. A reply with content therefore means a path other than knownPath. The comparison
// is between texts, so knownPath must be written as a POSIX path, the form the script produces.
Script lastCaptureWithCounterScript(std::string_view bundleIdentifier, std::string_view knownPath,
                                    const std::optional<std::string>& documentID) {
    Script script = captureFrameScript(
        templates::lastCaptureWithCounter, bundleIdentifier, documentID, "\"\"",
        {
            "try",
            "    " + lastCapturedPathLine,
            "    if capturePath is " + appleScriptString(knownPath) + " then return \"\"",
            "    return " + fieldJoined({"capturePath", "(capture counter of docRef as text)"}),
            "on error",
            "    return \"\"",
            "end try",
        });
    script.arguments["knownPath"] = std::string(knownPath);
    return script;
}

// Looks for the image by path, then by file, and last through the primary variant, whose image is
// accepted only if its path equals capturePath, so a selected older shot does not lend its id.
// Each lookup has its own try and runs only while captureImage is missing. If none succeeds, the
// second field is empty and the reply still has six fields. Only a failure outside the inner
// tries, such as no captured file, gives "".
Script lastCaptureDetailsScript(std::string_view bundleIdentifier,
                                const std::optional<std::string>& documentID) {
    return captureFrameScript(
        templates::lastCaptureDetails, bundleIdentifier, documentID, "\"\"",
        {
            "try",
            "    " + lastCapturedPathLine,
            "    set captureID to \"\"",
            "    set captureImage to missing value",
            "    try",
            "        set captureImage to first image of docRef whose path is capturePath",
            "    end try",
            "    if captureImage is missing value then",
            "        try",
            "            set captureImage to first image of docRef whose file is (POSIX file "
            "capturePath)",
            "        end try",
            "    end if",
            "    if captureImage is missing value then",
            "        try",
            "            set selectedImage to parent image of primary variant",
            "            if (path of selectedImage as text) is capturePath then set captureImage "
            "to selectedImage",
            "        end try",
            "    end if",
            "    if captureImage is not missing value then set captureID to id of captureImage "
            "as text",
            "    return " +
                fieldJoined({"capturePath", "captureID", "(capture name format of docRef as text)",
                             "(capture counter of docRef as text)",
                             "(capture counter increment of docRef as text)",
                             "(capture name of docRef as text)"}),
            "on error",
            "    return \"\"",
            "end try",
        });
}

// Absent and blank names both become "", which the rename script reads as nothing asked. The path
// is standardised because the script compares it as text with the paths Capture One reports.
CaptureRenameRequest preparedCaptureRenameRequest(std::string_view path,
                                                  const std::optional<std::string>& directName,
                                                  const std::optional<std::string>& renameSuffix,
                                                  bool insertBeforeCounter,
                                                  std::optional<std::int64_t> colorTag) {
    // A missing tag or -3 becomes 0 and 300 becomes 255. The rename script sets a tag only above
    // 0, so 0 leaves the image's tag untouched and cannot be used to clear it.
    return CaptureRenameRequest{
        .path = standardizedPath(path),
        .directName = text::trimmedWhiteSpace(directName.value_or("")),
        .renameSuffix = text::trimmedWhiteSpace(renameSuffix.value_or("")),
        .insertBeforeCounter = insertBeforeCounter,
        .colorTag = std::clamp<std::int64_t>(colorTag.value_or(0), 0, 255),
    };
}

// Finds the image, renames it, then tags it. A direct name takes precedence over a suffix, and
// with neither the name is left alone. A failed rename does not stop the tagging, but the answer
// is true only if both steps succeeded or were not asked for. When the image is not found the
// script returns false before changing anything.
Script renameAndTagCaptureScript(std::string_view bundleIdentifier,
                                 const CaptureRenameRequest& request,
                                 const std::optional<std::string>& documentID) {
    // Written straight into the handler call as a literal, unlike the other request values, which
    // become variables in the prelude.
    const std::string flag = detail::appleScriptBoolean(request.insertBeforeCounter);
    // With suffix "HDR", "[Camera]_shot_0012.CR3" loses its raw extension, then the bracket token,
    // then the leading "_", which leaves "shot_0012". Before the counter this gives
    // "shot_HDR_0012.CR3", otherwise "shot_0012_HDR.CR3". A name made only of digits has no prefix
    // to split off, so "0012" becomes "0012_HDR" in both modes. The body must call the handlers
    // with `my`, since inside a tell block the call would go to Capture One.
    const std::string prelude =
        std::string(renameHandlers) + "\n\n" +
        joinedScriptLines({
            "set targetPath to " + appleScriptString(request.path),
            "set directName to " + appleScriptString(request.directName),
            "set renameSuffix to " + appleScriptString(request.renameSuffix),
            "set targetTag to " + std::to_string(request.colorTag),
            "",
        });
    // A new file may not be known to Capture One yet, so the lookup is repeated up to 20 times
    // with a refresh and 0.08 s between passes, 1.6 s of waiting in total. The primary and first
    // selected variants come after that and count only if their path matches. Renaming waits up to
    // 5 x 0.05 s; finding the variant and tagging it add at most 0.45 s and 0.25 s. The delays can
    // thus reach 2.55 s, besides the time of the commands, and the caller's time-out has to allow
    // for it.
    Script script = captureFrameScript(
        templates::renameAndTagCapture, bundleIdentifier, documentID, "false",
        {
            "set targetImage to missing value",
            "repeat 20 times",
            "    try",
            "        set targetImage to first image of docRef whose path is targetPath",
            "    end try",
            "    if targetImage is missing value then",
            "        try",
            "            set targetImage to first image of docRef whose file is (POSIX file "
            "targetPath)",
            "        end try",
            "    end if",
            "    if targetImage is not missing value then exit repeat",
            "    try",
            "        refresh docRef",
            "    end try",
            "    delay 0.08",
            "end repeat",
            "if targetImage is missing value then",
            "    try",
            "        set primaryImage to parent image of primary variant",
            "        if ((path of primaryImage) as string) is targetPath then set targetImage to "
            "primaryImage",
            "    end try",
            "end if",
            "if targetImage is missing value then",
            "    try",
            "        set selectedVariants to selected variants",
            "        if (count of selectedVariants) > 0 then",
            "            set selectedImage to parent image of (item 1 of selectedVariants)",
            "            if ((path of selectedImage) as string) is targetPath then set targetImage "
            "to selectedImage",
            "        end if",
            "    end try",
            "end if",
            "if targetImage is missing value then return false",
            "set renameOK to true",
            "set tagOK to true",
            "if directName is not \"\" then",
            "    set renameDone to false",
            "    repeat 5 times",
            "        try",
            "            set name of targetImage to directName",
            "            set renameDone to true",
            "            exit repeat",
            "        on error",
            "            delay 0.05",
            "        end try",
            "    end repeat",
            "    if renameDone is false then set renameOK to false",
            "else if renameSuffix is not \"\" then",
            "    set renameDone to false",
            "    repeat 5 times",
            "        try",
            "            set oldName to (name of targetImage) as text",
            "            set newName to my nameWithSuffixAndRawExtension(oldName, renameSuffix, " +
                flag + ")",
            "            set name of targetImage to newName",
            "            set renameDone to true",
            "            exit repeat",
            "        on error",
            "            delay 0.05",
            "        end try",
            "    end repeat",
            "    if renameDone is false then set renameOK to false",
            "end if",
            "if targetTag > 0 then",
            "    set targetVariant to missing value",
            "    repeat 10 times",
            "        try",
            "            set targetVariant to first variant of targetImage",
            "            exit repeat",
            "        on error",
            "            delay 0.05",
            "        end try",
            "    end repeat",
            "    if targetVariant is missing value then",
            "        set tagOK to false",
            "    else",
            "        set tagDone to false",
            "        repeat 5 times",
            "            try",
            "                set color tag of targetVariant to targetTag",
            "                set tagDone to true",
            "                exit repeat",
            "            on error",
            "                delay 0.05",
            "            end try",
            "        end repeat",
            "        if tagDone is false then set tagOK to false",
            "    end if",
            "end if",
            "return (renameOK and tagOK)",
        },
        prelude);
    // These repeat the values written into the text above, so a change to one must be made to the
    // other.
    script.arguments["targetPath"] = request.path;
    script.arguments["directName"] = request.directName;
    script.arguments["renameSuffix"] = request.renameSuffix;
    script.arguments["insertBeforeCounter"] = request.insertBeforeCounter;
    script.arguments["colorTag"] = request.colorTag;
    return script;
}

// Tries its sources in order and returns from the first that yields a path; the try blocks swallow
// failures so that control falls through to the next source.
Script lastCapturedFilePathScript(std::string_view bundleIdentifier, bool fallbackToSelection,
                                  const std::optional<std::string>& documentID) {
    // A named document is never answered from the selection, which may be another document's.
    const bool useSelection = fallbackToSelection && !hasDocumentID(documentID);
    // The alias form works only while the file exists. The text form needs no existing file, so it
    // can still answer for one that has been moved or deleted.
    std::vector<std::string> body = {
        "try",
        "    return (POSIX path of ((last captured file of docRef) as alias)) as string",
        "on error",
        "    try",
        "        return (POSIX path of ((last captured file of docRef) as text)) as string",
        "    end try",
        "end try",
    };
    // Added after the file reads, so the selection is consulted only when neither of them
    // returned. The primary variant is tried first, then the first selected variant.
    if (useSelection) {
        body.insert(body.end(),
                    {
                        "try",
                        "    return (path of (parent image of primary variant)) as string",
                        "on error",
                        "    try",
                        "        set selectedVariantList to selected variants",
                        "        if (count of selectedVariantList) > 0 then return (path of "
                        "(parent image of (item 1 of selectedVariantList))) as string",
                        "    end try",
                        "end try",
                    });
    }
    // Has to stay the last line: it is the answer when every source before it failed, and without
    // it the script would end with no return of its own.
    body.push_back("return \"\"");
    Script script = captureFrameScript(templates::lastCapturedFilePath, bundleIdentifier,
                                       documentID, "\"\"", body);
    // Holds the choice in effect, not the one requested: with fallbackToSelection true and a
    // document id "D1" it is false.
    script.arguments["fallbackToSelection"] = useSelection;
    return script;
}

}  // namespace lumora::scripts
