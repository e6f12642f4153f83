/*
 * Builds the AppleScript text that lists Capture One's open sessions, either as six-field rows or
 * as single keys. Each public function prepares the lines for one session and passes them to
 * sessionListingLines, which wraps them in the shared loop over documents. The body then goes
 * through tellApplicationScript, and the field-cleaning handler is put in front of the finished
 * script. The replies use the markers that the parsers in OpenSessions split on, so the markers
 * and the field order must change on both sides together.
 */
#include "captureone/documents/OpenSessionsScripts.h"

#include <vector>

#include "captureone/runner/detail/ScriptReplyFields.h"

namespace lumora::scripts {

namespace {

// The text goes in without escaping, so this suits only constants free of quotes and backslashes,
// as the reply markers are.
std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Both listings walk every document, act only on sessions, and join one text per session into
// responseText with the row delimiter; no session at all gives the no-documents reply.
std::vector<std::string> sessionListingLines(const std::vector<std::string>& delimiterLines,
                                             const std::vector<std::string>& beforeKindTest,
                                             const std::vector<std::string>& sessionLines) {
    // The delimiter lines come before the loop because the row lines inside it read those
    // variables. The session lines run only within the kind test and may use docRef, the document
    // of the current round.
    std::vector<std::string> lines = {"    if (count of documents) is 0 then return " +
                                      quoted(noDocumentsReply)};
    lines.insert(lines.end(), delimiterLines.begin(), delimiterLines.end());
    // docKind is cleared in each round, so a document whose kind cannot be read is skipped instead
    // of inheriting the kind of the one before it.
    lines.insert(lines.end(), {
                                  "    set responseText to \"\"",
                                  "    repeat with docRef in documents",
                                  "        set docKind to \"\"",
                                  "        try",
                                  "            set docKind to kind of docRef as text",
                                  "        end try",
                              });
    lines.insert(lines.end(), beforeKindTest.begin(), beforeKindTest.end());
    lines.push_back("        if docKind is \"session\" then");
    lines.insert(lines.end(), sessionLines.begin(), sessionLines.end());
    // The second test for an empty responseText covers documents that are open but are all
    // catalogs, which the count at the top lets through.
    lines.insert(lines.end(),
                 {
                     "        end if",
                     "    end repeat",
                     "    if responseText is \"\" then return " + quoted(noDocumentsReply),
                     "    return responseText",
                 });
    return lines;
}

// Appends `row` to responseText, after the row delimiter unless it is the first.
std::vector<std::string> appendRowLines(std::string_view row, const std::string& indent) {
    // An empty responseText stands for "no row yet", so a row must never be empty itself. A
    // document row holds its field markers even when all six values are blank, and the key listing
    // tests its key before it appends.
    return {
        indent + "if responseText is \"\" then",
        indent + "    set responseText to " + std::string(row),
        indent + "else",
        indent + "    set responseText to responseText & rowDelimiter & " + std::string(row),
        indent + "end if",
    };
}

}  // namespace

Script openSessionDocumentsScript(std::string_view bundleIdentifier) {
    // Each pair is a script variable and the expression that fills it. The variable names appear
    // again in the joined row below and must match.
    const std::pair<const char*, const char*> fields[] = {
        {"docID", "id of docRef as text"},
        {"docName", "name of docRef as text"},
        {"docPath", "POSIX path of (folder of docRef as alias)"},
        {"capPath", "POSIX path of (captures of docRef as alias)"},
        {"selPath", "POSIX path of (selects of docRef as alias)"},
        {"outPath", "POSIX path of (output of docRef as alias)"},
    };
    std::vector<std::string> sessionLines;
    // The variables outlive a round of the loop, so without this reset a failed read would report
    // the previous session's value.
    for (const auto& [variable, value] : fields) {
        sessionLines.push_back(std::string("            set ") + variable + " to \"\"");
    }
    // Each read has a try block of its own, so an unreadable selects folder, for example, leaves
    // only selPath empty and the other five fields still arrive.
    for (const auto& [variable, value] : fields) {
        sessionLines.push_back("            try");
        sessionLines.push_back(std::string("                set ") + variable + " to " + value);
        sessionLines.push_back("            end try");
    }
    // openSessionDescriptor reads these fields by position, from docID at index 0 to outPath at
    // index 5, and drops rows with fewer than six.
    sessionLines.push_back(
        "            set rowText to " +
        detail::cleanedFieldsJoined(
            {"docID", "docName", "docPath", "capPath", "selPath", "outPath"}, "fieldDelimiter"));
    const auto append = appendRowLines("rowText", "            ");
    sessionLines.insert(sessionLines.end(), append.begin(), append.end());
    Script script = tellApplicationScript(
        templates::openSessionDocuments, bundleIdentifier,
        sessionListingLines(
            {
                "    set fieldDelimiter to " + quoted(fieldMarker),
                "    set rowDelimiter to " + quoted(rowMarker),
            },
            {
                "        -- Lumora workflows are session-only. Catalogs do not",
                "        -- expose the same Capture/Selects/Output folder contract and must",
                "        -- not prevent the only open session from being auto-assigned.",
            },
            sessionLines));
    detail::prependHandlers(script, {detail::cleanFieldHandler({fieldMarker, rowMarker})});
    return script;
}

Script openSessionKeysScript(std::string_view bundleIdentifier) {
    // The key follows the same first choices as the session id of the document listing, id and
    // then folder, so the two agree wherever either is readable. There is no fallback to the name
    // here.
    std::vector<std::string> sessionLines = {
        "            set sessionKey to \"\"",
        "            try",
        "                set sessionKey to id of docRef as text",
        "            end try",
        "            if sessionKey is \"\" then",
        "                try",
        "                    set sessionKey to POSIX path of (folder of docRef as alias)",
        "                end try",
        "            end if",
        "            if sessionKey is not \"\" then",
    };
    const auto append = appendRowLines(detail::cleanField("sessionKey"), "                ");
    sessionLines.insert(sessionLines.end(), append.begin(), append.end());
    sessionLines.push_back("            end if");
    Script script = tellApplicationScript(
        templates::openSessionKeys, bundleIdentifier,
        sessionListingLines({"    set rowDelimiter to " + quoted(rowMarker)}, {}, sessionLines));
    // The handler receives the field marker too, although this reply has no fields, so a key is
    // cleaned just as an id or folder is in the document listing.
    detail::prependHandlers(script, {detail::cleanFieldHandler({fieldMarker, rowMarker})});
    return script;
}

}  // namespace lumora::scripts
