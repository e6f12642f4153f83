/*
 * Builds AppleScript texts that query Capture One's documents or bring one, a folder or a file
 * into view. Nothing runs here: each function passes its body lines to tellApplicationScript and
 * returns the resulting Script, in some cases after recording the values it wrote into the text as
 * arguments. How a failure reaches the caller is therefore fixed in the script lines: the name
 * query answers an empty text, the folder query raises, activation answers false for a document
 * that isn't open, and the show scripts answer a text starting with "ERROR:". The functions share
 * no state.
 */
#include "captureone/documents/CaptureOneDocumentScripts.h"

#include <filesystem>
#include <vector>

#include "captureone/runner/detail/ScriptReplyFields.h"
#include "model/CaptureOneSessionDescriptor.h"

namespace lumora::scripts {

namespace {

std::string indented(std::string_view lines) {
    return indentedScriptLines(lines);
}

// Expects a path without a trailing slash, because parent_path of "/a/b/" is "/a/b" and not "/a".
// The fallback serves a path with no folder part: "b.jpg" gives "/", while "/b.jpg" already has
// "/" as its parent.
std::string parentPath(const std::string& standardized) {
    std::string parent = std::filesystem::path(standardized).parent_path().string();
    return parent.empty() ? std::string("/") : parent;
}

}  // namespace

Script applicationNameScript(std::string_view bundleIdentifier) {
    return tellApplicationScript(templates::applicationName, bundleIdentifier, {"    return name"});
}

// No open document and a name that cannot be read both answer the empty text, so a caller cannot
// tell them apart.
Script currentDocumentNameScript(std::string_view bundleIdentifier) {
    return tellApplicationScript(templates::currentDocumentName, bundleIdentifier,
                                 {
                                     "    if (count of documents) is 0 then return \"\"",
                                     "",
                                     "    try",
                                     "        return (name of current document) as string",
                                     "    on error",
                                     "        return \"\"",
                                     "    end try",
                                 });
}

Script documentFoldersScript(std::string_view bundleIdentifier,
                             const std::optional<std::string>& documentID) {
    std::vector<std::string> lines = {
        "    if (count of documents) is 0 then error \"No Capture One document is open\"",
        indented(documentReferenceScript(documentID, "error \"Capture One document is not open\"")),
        "    set docName to name of docRef as text",
        "    set docPath to \"\"",
        "    set capPath to \"\"",
        "    set selPath to \"\"",
        "    set outPath to \"\"",
    };
    // Pairs each script variable with the document property that fills it. The variable names must
    // match the ones set to "" above and joined below; the reply's field order comes from the
    // return line, not from this table.
    const std::pair<const char*, const char*> folders[] = {
        {"docPath", "folder"},
        {"capPath", "captures"},
        {"selPath", "selects"},
        {"outPath", "output"},
    };
    // Each folder gets its own try block, so one that cannot be read keeps its "" and the others
    // are still filled. The reply then still has its five fields: without a readable output folder
    // it simply ends in a tab.
    for (const auto& [variable, property] : folders) {
        lines.push_back("    try");
        lines.push_back(std::string("        set ") + variable + " to POSIX path of (" + property +
                        " of docRef as alias)");
        lines.push_back("    end try");
    }
    lines.push_back(
        "    return docName & tab & docPath & tab & capPath & tab & selPath & tab & outPath");
    Script script =
        tellApplicationScript(templates::documentFolders, bundleIdentifier, std::move(lines));
    if (documentID) {
        script.arguments["documentID"] = *documentID;
    }
    return script;
}

// An already current document returns true before anything is changed. Otherwise setting the
// current document and raising its window are tried separately, so a failure of the first does not
// prevent the second. Neither outcome is reported directly: the closing comparison of ids decides
// the answer.
Script activateDocumentScript(std::string_view bundleIdentifier, std::string_view documentID) {
    Script script = tellApplicationScript(
        templates::activateDocument, bundleIdentifier,
        {
            "    if (count of documents) is 0 then return false",
            indented(documentReferenceScript(std::string(documentID), "return false")),
            "    try",
            "        if (id of current document) is (id of docRef) then return true",
            "    end try",
            "    try",
            "        set current document to docRef",
            "    end try",
            "    try",
            "        set index of document window of docRef to 1",
            "    end try",
            "    return (id of current document) is (id of docRef)",
        });
    script.arguments["documentID"] = std::string(documentID);
    return script;
}

// The activate line precedes the document check, so Capture One is brought forward even when the
// answer is "ERROR:NO_DOCUMENT".
Script showFolderScript(std::string_view folderPath, std::string_view bundleIdentifier) {
    const std::string folder = standardizedPath(folderPath);
    Script script = tellApplicationScript(
        templates::showFolder, bundleIdentifier,
        {
            "    activate",
            "    if (count of documents) is 0 then return \"ERROR:NO_DOCUMENT\"",
            "    try",
            "        set docRef to current document",
            "        browse docRef to path " + appleScriptString(folder),
            "        return \"OK\"",
            "    on error errMsg",
            "        return \"ERROR:\" & errMsg",
            "    end try",
        });
    script.arguments["folderPath"] = folder;
    return script;
}

// Browses to the file's folder first, then pauses a quarter of a second before walking the
// document's images. An image is compared by its path, and by the POSIX path of its file only when
// that differs; a failed lookup just moves on to the next image. The first match ends the walk and
// its variant 1 is selected. A failing show still answers "OK", since the selection has been made
// by then.
Script showFileScript(std::string_view filePath, std::string_view bundleIdentifier) {
    const std::string file = standardizedPath(filePath);
    const std::string folder = parentPath(file);
    // Quoted once for both comparisons in the loop, so they test against the same text.
    const std::string quotedFile = detail::appleScriptString(file);
    Script script = tellApplicationScript(
        templates::showFile, bundleIdentifier,
        {
            "    activate",
            "    if (count of documents) is 0 then return \"ERROR:NO_DOCUMENT\"",
            "    try",
            "        set docRef to current document",
            "        browse docRef to path " + appleScriptString(folder),
            "        delay 0.25",
            "        set targetVariant to missing value",
            "        repeat with imageRef in images of docRef",
            "            set imagePath to \"\"",
            "            try",
            "                set imagePath to path of imageRef as text",
            "            end try",
            "            if imagePath is not " + quotedFile + " then",
            "                try",
            "                    set imagePath to POSIX path of (file of imageRef)",
            "                end try",
            "            end if",
            "            try",
            "                if imagePath is " + quotedFile + " then",
            "                    set targetVariant to variant 1 of imageRef",
            "                    exit repeat",
            "                end if",
            "            end try",
            "        end repeat",
            "        if targetVariant is missing value then return \"ERROR:File was not found in "
            "the current Capture One collection\"",
            "        select docRef variant targetVariant",
            "        try",
            "            show targetVariant",
            "        end try",
            "        return \"OK\"",
            "    on error errMsg",
            "        return \"ERROR:\" & errMsg",
            "    end try",
        });
    script.arguments["filePath"] = file;
    script.arguments["folderPath"] = folder;
    return script;
}

}  // namespace lumora::scripts
