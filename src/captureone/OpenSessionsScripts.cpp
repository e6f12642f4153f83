/*
 * Builds the AppleScript texts that list the open documents, and a clause that checks a camera's
 * identity. Both listing scripts walk the documents, keep those of kind session and return rows
 * joined by rowMarker, or noDocumentsReply when there is no document or no row. makeScript wraps
 * their lines in the tell block and records the bundle identifier beside the text.
 * cameraMismatchClause stands apart: it returns bare lines for a larger script that must already
 * have set camID and camName.
 */
#include "captureone/OpenSessionsScripts.h"

#include <vector>

#include "text/Text.h"

namespace lumora::scripts {

namespace {

// The text goes in without escaping, so it must hold no quote or backslash.
std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

Script makeScript(std::string_view templateName, std::string_view bundleIdentifier,
                  std::vector<std::string> lines) {
    Script script;
    script.templateName = std::string(templateName);
    script.arguments["bundleIdentifier"] = std::string(bundleIdentifier);
    // The tell line goes in front here, which is why callers pass lines already indented by one
    // level.
    lines.insert(lines.begin(), tellApplicationLine(bundleIdentifier));
    lines.push_back("end tell");
    script.text = joinedScriptLines(lines);
    return script;
}

}  // namespace

Script openSessionDocumentsScript(std::string_view bundleIdentifier) {
    // A kind that cannot be read stays empty, so that document is skipped like a catalog instead
    // of ending the script with an error.
    std::vector<std::string> lines = {
        "    if (count of documents) is 0 then return " + quoted(noDocumentsReply),
        "    set fieldDelimiter to " + quoted(fieldMarker),
        "    set rowDelimiter to " + quoted(rowMarker),
        "    set responseText to \"\"",
        "    repeat with docRef in documents",
        "        set docKind to \"\"",
        "        try",
        "            set docKind to kind of docRef as text",
        "        end try",
        "        -- Lumora workflows are session-only. Catalogs do not",
        "        -- expose the same Capture/Selects/Output folder contract and must",
        "        -- not prevent the only open session from being auto-assigned.",
        "        if docKind is \"session\" then",
    };
    // Variable name and the expression that fills it; the names must match those in the row text
    // below, which sets the order of the fields.
    const std::pair<const char*, const char*> fields[] = {
        {"docID", "id of docRef as text"},
        {"docName", "name of docRef as text"},
        {"docPath", "POSIX path of (folder of docRef as alias)"},
        {"capPath", "POSIX path of (captures of docRef as alias)"},
        {"selPath", "POSIX path of (selects of docRef as alias)"},
        {"outPath", "POSIX path of (output of docRef as alias)"},
    };
    // All six are cleared for each session first: a failed read would otherwise leave the previous
    // document's value in the variable.
    for (const auto& [variable, value] : fields) {
        lines.push_back(std::string("            set ") + variable + " to \"\"");
    }
    // A try of its own for each field lets one unreadable folder empty only that field; the row
    // still has its six places.
    for (const auto& [variable, value] : fields) {
        lines.push_back("            try");
        lines.push_back(std::string("                set ") + variable + " to " + value);
        lines.push_back("            end try");
    }
    lines.insert(lines.end(),
                 {
                     "            set rowText to docID & fieldDelimiter & docName & "
                     "fieldDelimiter & docPath & fieldDelimiter & capPath & "
                     "fieldDelimiter & selPath & fieldDelimiter & outPath",
                     "            if responseText is \"\" then",
                     "                set responseText to rowText",
                     "            else",
                     "                set responseText to responseText & "
                     "rowDelimiter & rowText",
                     "            end if",
                     "        end if",
                     "    end repeat",
                     "    if responseText is \"\" then return " + quoted(noDocumentsReply),
                     "    return responseText",
                 });
    return makeScript(templates::openSessionDocuments, bundleIdentifier, std::move(lines));
}

// The key is the document's id, or its folder path when the id is unreadable or empty; a session
// with neither adds no row. A row is a single field, so no field delimiter is needed.
Script openSessionKeysScript(std::string_view bundleIdentifier) {
    return makeScript(
        templates::openSessionKeys, bundleIdentifier,
        {
            "    if (count of documents) is 0 then return " + quoted(noDocumentsReply),
            "    set rowDelimiter to " + quoted(rowMarker),
            "    set responseText to \"\"",
            "    repeat with docRef in documents",
            "        set docKind to \"\"",
            "        try",
            "            set docKind to kind of docRef as text",
            "        end try",
            "        if docKind is \"session\" then",
            "            set sessionKey to \"\"",
            "            try",
            "                set sessionKey to id of docRef as text",
            "            end try",
            "            if sessionKey is \"\" then",
            "                try",
            "                    set sessionKey to POSIX path of (folder of docRef "
            "as alias)",
            "                end try",
            "            end if",
            "            if sessionKey is not \"\" then",
            "                if responseText is \"\" then",
            "                    set responseText to sessionKey",
            "                else",
            "                    set responseText to responseText & rowDelimiter & "
            "sessionKey",
            "                end if",
            "            end if",
            "        end if",
            "    end repeat",
            "    if responseText is \"\" then return " + quoted(noDocumentsReply),
            "    return responseText",
        });
}

std::string cameraMismatchClause(const std::optional<std::string>& expectedCameraKey) {
    if (!expectedCameraKey) {
        return {};
    }
    const auto key = text::trimmedWhiteSpace(*expectedCameraKey);
    if (key.empty()) {
        return {};
    }
    const auto lowered = text::lowercased(key);
    std::string test;
    if (lowered.starts_with("serial:")) {
        // A key of "Serial: 00123" ends up as 123, and the test is whether camID contains it, so
        // zeros or other text around the number in camID do not count as a mismatch.
        auto serial = text::lowercased(text::trimmedWhiteSpace(std::string_view(key).substr(7)));
        // With only zeros find_first_not_of gives npos, so everything is erased and no check is
        // made.
        serial.erase(0, serial.find_first_not_of('0'));
        if (serial.empty()) {
            return {};
        }
        test = "if camID does not contain \"" + escapedForAppleScript(serial) + "\" then";
    } else if (lowered.starts_with("uuid:")) {
        // Capture One does not report a camera's UUID, so there is nothing to compare.
        return {};
    } else {
        test = "if camID is not \"" + escapedForAppleScript(key) + "\" then";
    }
    return "    " + test +
           "\n        return \"CAMERA_MISMATCH||\" & camID & \"||\" & camName\n    end if";
}

}  // namespace lumora::scripts
