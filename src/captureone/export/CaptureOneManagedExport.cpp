/*
 * Holds the settings of the two managed recipes, builds the AppleScript that prepares or runs
 * them, and reads the reply of an export. The script builders put a body together from small line
 * helpers and hand it to usingTermsScript. The export script answers with "OK", a count and the
 * document name on separate lines, or with one "ERROR:" code and its detail. managedExportReply
 * takes exactly these forms apart, so the codes and the line order in the script and in the parser
 * belong together.
 */
#include "captureone/export/CaptureOneManagedExport.h"

#include "captureone/runner/detail/ScriptReplyFields.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "text/Text.h"

namespace lumora {

namespace {

// The search resumes behind the inserted text, so a replacement that contains the search text is
// not replaced again. The search text must not be empty, as it would then match everywhere and the
// loop would not end.
std::string replacingAll(std::string text, std::string_view search, std::string_view replacement) {
    std::size_t position = 0;
    while ((position = text.find(search, position)) != std::string::npos) {
        text.replace(position, search.size(), replacement);
        position += replacement.size();
    }
    return text;
}

ManagedExportReply failedExportReply(std::string message) {
    ManagedExportReply reply;
    reply.failure = std::move(message);
    return reply;
}

}  // namespace

// Each entry is an AppleScript term and its value as source text, which is why string values carry
// their own quotes while numbers and constants do not. The tables are built on first use and live
// until the program ends, so the returned reference stays valid.
const ManagedRecipeSettings& managedRecipeCreationSettings(bool forReferenceFiles) {
    static const ManagedRecipeSettings airDrop = {
        {"output format", "JPEG_QuickProof"},
        {"JPEG quality", "85"},
        {"color profile", "\"sRGB Color Space Profile\""},
        {"export crop method", "respect"},
        {"sharpening", "for screen"},
        {"sharpening amount", "60"},
        {"sharpening radius", "0.6"},
        {"sharpening threshold", "0"},
        {"pixels per inch", "300"},
        {"include Camera Metadata", "true"},
        {"include copyright", "true"},
        {"include annotations", "true"},
        {"output name format", "\"[Image Name]\""},
        {"existing files", "overwrite"},
    };
    static const ManagedRecipeSettings referenceFiles = {
        {"output format", "JPEG_QuickProof"},
        {"JPEG quality", "100"},
        {"pixels per inch", "300"},
        {"color profile", "\"sRGB Color Space Profile\""},
        {"export crop method", "respect"},
        {"sharpening", "no output sharpening"},
        {"include adjustments", "true"},
        {"include Camera Metadata", "true"},
        {"include copyright", "true"},
        {"include GPS", "true"},
        {"include Other Metadata", "true"},
        {"include keywords", "{\"All\"}"},
        {"include ratings", "true"},
        {"include annotations", "false"},
        {"include overlay", "false"},
        {"include guides", "false"},
        {"output name format", "\"[Image Name]\""},
        {"existing files", "overwrite"},
    };
    return forReferenceFiles ? referenceFiles : airDrop;
}

// The name is joined to the export folder and the result is deleted before an export. An empty
// name or "." would delete the export folder itself, ".." its parent, and a name with a slash
// could lead elsewhere. A zero byte would cut the path short in system calls.
bool isValidExportSubfolderName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// A reply with text in it decides the result, and runnerFailure is used only when there is none.
// For example, "OK", "3" and "Wedding" on three lines give a count of 3 and the document name
// Wedding.
ManagedExportReply managedExportReply(const std::optional<std::string>& reply,
                                      const std::optional<std::string>& runnerFailure) {
    const std::string trimmed = text::trimmedWhiteSpace(reply.value_or(""));
    if (trimmed.empty()) {
        return failedExportReply(runnerFailure.value_or("Capture One did not start the export"));
    }
    if (trimmed.starts_with("ERROR:")) {
        // These two codes get fixed messages because the user can put them right; the codes
        // handled below carry detail from Capture One that is kept.
        if (trimmed.starts_with("ERROR:NO_DOCUMENT")) {
            return failedExportReply("Open a Capture One session first");
        }
        if (trimmed.starts_with("ERROR:NO_SELECTION")) {
            return failedExportReply("Select one or more images in Capture One first");
        }
        // "ERROR:RECIPE:no access" becomes "Capture One could not prepare the recipe: no access".
        // At most one code is expected, and a text with none of the three passes through
        // unchanged.
        std::string message =
            replacingAll(trimmed, "ERROR:RECIPE:", "Capture One could not prepare the recipe: ");
        message = replacingAll(std::move(message), "ERROR:DESTINATION:",
                               "Capture One could not set the export destination: ");
        message =
            replacingAll(std::move(message),
                         "ERROR:PROCESS:", "Capture One could not export the selected images: ");
        return failedExportReply(std::move(message));
    }
    const auto lines = detail::splitAtSeparator(trimmed, "\n");
    // Two lines are enough: with an empty document name the script ends in a line feed, and
    // trimming has already removed it, leaving just "OK" and the count.
    if (lines.size() < 2 || lines[0] != "OK") {
        return failedExportReply("Capture One returned an unexpected export response");
    }
    // A count that cannot be read becomes 0 and so fails the same test as zero or a negative
    // number. A successful reply therefore has a count of at least 1.
    const std::int64_t count =
        detail::strictDecimalInteger(text::trimmedWhiteSpace(lines[1])).value_or(0);
    if (count <= 0) {
        return failedExportReply("Capture One returned an unexpected export response");
    }
    std::string documentName;
    // A document name may itself contain line feeds, so everything from the third line on is
    // joined again: "A" and "B" on lines three and four give one name of two lines.
    for (std::size_t index = 2; index < lines.size(); ++index) {
        if (index > 2) {
            documentName += '\n';
        }
        documentName += lines[index];
    }
    documentName = text::trimmedWhiteSpace(documentName);
    ManagedExportReply outcome;
    outcome.processedCount = count;
    if (!documentName.empty()) {
        outcome.documentName = std::move(documentName);
    }
    return outcome;
}

namespace scripts {

namespace {

using detail::appleScriptString;

// The pair of "JPEG quality" and "85" becomes the line "set JPEG quality to 85". The lines have no
// target of their own and work only inside a tell block for the recipe.
std::vector<std::string> creationSettingLines(bool forReferenceFiles) {
    std::vector<std::string> lines;
    for (const auto& [term, value] : managedRecipeCreationSettings(forReferenceFiles)) {
        lines.push_back("set " + std::string(term) + " to " + std::string(value));
    }
    return lines;
}

// `tell <recipe>` around the lines, at the given depth.
std::vector<std::string> tellRecipeLines(std::string_view recipeVariable,
                                         const std::vector<std::string>& lines) {
    std::vector<std::string> block = {"tell " + std::string(recipeVariable)};
    for (const auto& line : lines) {
        block.push_back("    " + line);
    }
    block.emplace_back("end tell");
    return block;
}

// The root folder must stay the first line, since the export script replaces that one with an
// alias it has already resolved. The alias conversion fails for a folder that does not exist, so
// callers create it first.
std::vector<std::string> destinationLines(std::string_view folderPath,
                                          std::string_view outputSubFolder) {
    return {
        "set root folder location to ((POSIX file " + appleScriptString(folderPath) + ") as alias)",
        "set root folder type to custom location",
        "set output sub folder to " + appleScriptString(outputSubFolder),
        "set enabled to false",
    };
}

// Finds the recipe by name in `recipes of docRef` or makes it with its settings, then points it
// at the folder.
std::vector<std::string> preparedRecipeLines(std::string_view variable, std::string_view recipeName,
                                             bool forReferenceFiles, std::string_view folderPath) {
    // The creation settings sit inside the "missing value" branch and the destination lines after
    // it. An existing recipe thus keeps the settings it has, including those changed by the user,
    // and only its destination is written again.
    const std::string name = appleScriptString(recipeName);
    // The try block inside the loop skips a recipe whose name cannot be read. "contents of" stores
    // the recipe itself and not the loop variable, which is only a reference to a position in the
    // list.
    std::vector<std::string> lines = {
        "set " + std::string(variable) + " to missing value",
        "repeat with candidateRecipe in (recipes of docRef)",
        "    try",
        "        if ((name of candidateRecipe) as text) is " + name + " then",
        "            set " + std::string(variable) + " to contents of candidateRecipe",
        "            exit repeat",
        "        end if",
        "    end try",
        "end repeat",
        "if " + std::string(variable) + " is missing value then",
        "    set " + std::string(variable) +
            " to make new recipe at end of recipes of docRef with properties {name:" + name + "}",
    };
    for (const auto& line : tellRecipeLines(variable, creationSettingLines(forReferenceFiles))) {
        lines.push_back("    " + line);
    }
    lines.emplace_back("end if");
    for (const auto& line :
         tellRecipeLines(variable, destinationLines(folderPath, "[Document Name]"))) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// No try block surrounds the recipe steps, so a Capture One error ends the script and comes back
// as a runner failure. The AirDrop recipe is handled first, so an error there leaves the reference
// recipe untouched.
Script prepareManagedRecipesScript(std::string_view bundleIdentifier,
                                   const std::filesystem::path& airDropFolder,
                                   const std::filesystem::path& referenceFilesFolder) {
    const std::string airDropPath = standardizedPath(airDropFolder.string());
    const std::string referencePath = standardizedPath(referenceFilesFolder.string());
    std::vector<std::string> body = {
        "if (count of documents) is 0 then return \"DEFERRED\"",
        "set docRef to current document",
    };
    for (const auto& line :
         preparedRecipeLines("airDropRecipe", managedRecipes::airDrop, false, airDropPath)) {
        body.push_back(line);
    }
    for (const auto& line : preparedRecipeLines("referenceRecipe", managedRecipes::referenceFiles,
                                                true, referencePath)) {
        body.push_back(line);
    }
    body.emplace_back("return \"OK\"");
    Script script =
        detail::usingTermsScript(templates::prepareManagedRecipes, bundleIdentifier, {}, body);
    // The arguments repeat the standardized paths written into the script text, so both describe
    // the same folders.
    script.arguments["airDropFolder"] = airDropPath;
    script.arguments["referenceFilesFolder"] = referencePath;
    return script;
}

// The order of the body matters: document, selection, recipe, destination, and processing last.
// Every check that can return an error thus comes before the first image is submitted, apart from
// failures of the processing itself.
Script exportSelectionWithManagedRecipeScript(std::string_view bundleIdentifier,
                                              const std::filesystem::path& exportFolder,
                                              std::string_view subfolderName,
                                              bool forReferenceFiles,
                                              const std::optional<std::string>& documentID) {
    const std::string folderPath = standardizedPath(exportFolder.string());
    const std::string folder = appleScriptString(folderPath);
    const std::string recipeName(forReferenceFiles ? managedRecipes::referenceFiles
                                                   : managedRecipes::airDrop);
    const std::string outputSubFolder =
        forReferenceFiles ? std::string(subfolderName) : std::string("[Document Name]");

    // The selection is asked for twice: first from the application, then, if that fails or is
    // empty, by filtering the variants of docRef. The document name and the processing queue have
    // try blocks that ignore errors, since neither is a reason to stop. The recipe is looked up by
    // name and made only when the lookup leaves "missing value".
    std::vector<std::string> body = {
        "if (count of documents) is 0 then return \"ERROR:NO_DOCUMENT\"",
        documentReferenceScript(documentID, "return \"ERROR:NO_DOCUMENT\""),
        "set selectedVariantList to {}",
        "try",
        "    set selectedVariantList to get selected variants",
        "end try",
        "if (count of selectedVariantList) is 0 then",
        "    try",
        "        set selectedVariantList to (variants of docRef whose selected is true)",
        "    end try",
        "end if",
        "if (count of selectedVariantList) is 0 then return \"ERROR:NO_SELECTION\"",
        "set documentName to \"\"",
        "try",
        "    set documentName to (name of docRef) as text",
        "end try",
        "try",
        "    set processing queue enabled of docRef to true",
        "end try",
        "set exportRecipe to missing value",
        "try",
        "    set exportRecipe to first recipe of docRef whose name is " +
            appleScriptString(recipeName),
        "end try",
        "if exportRecipe is missing value then",
        "    try",
        "        set exportRecipe to make new recipe at end of recipes of docRef with properties "
        "{name:" +
            appleScriptString(recipeName) + "}",
    };
    // These lines land inside the try block opened above, so a setting that Capture One refuses is
    // reported as "ERROR:RECIPE:" with its message.
    for (const auto& line :
         tellRecipeLines("exportRecipe", creationSettingLines(forReferenceFiles))) {
        body.push_back("        " + line);
    }
    // Closes the recipe blocks and opens the try block for the destination, which stays open
    // across the next lines until "ERROR:DESTINATION:" closes it.
    body.insert(body.end(),
                {
                    "    on error errMsg",
                    "        return \"ERROR:RECIPE:\" & errMsg",
                    "    end try",
                    "end if",
                    "try",
                    "    set destinationAlias to ((POSIX file " + folder + ") as alias)",
                });
    std::vector<std::string> destination = destinationLines(folderPath, outputSubFolder);
    // Swaps the inline conversion for the alias resolved just before, outside the recipe's tell
    // block.
    destination.front() = "set root folder location to destinationAlias";
    for (const auto& line : tellRecipeLines("exportRecipe", destination)) {
        body.push_back("    " + line);
    }
    // The folder is read back from the recipe, so the checks below test what Capture One really
    // holds and not what it was asked to set.
    body.insert(body.end(), {
                                "    set resolvedRoot to POSIX path of ((root folder location of "
                                "exportRecipe) as alias)",
                                "on error errMsg",
                                "    return \"ERROR:DESTINATION:\" & errMsg",
                                "end try",
                            });
    if (forReferenceFiles) {
        // The root must be exactly the export folder, because the caller clears and watches one
        // fixed sub-folder of it. The path is accepted with or without a closing slash, as
        // AppleScript writes folder paths with one.
        body.push_back("if resolvedRoot is not " + folder + " and resolvedRoot is not (" + folder +
                       " & \"/\") then return \"ERROR:DESTINATION:Capture One did not accept "
                       "Lumora's export folder\"");
    } else {
        // Inside the folder means the folder itself or below it, never a sibling whose name
        // merely starts the same way.
        body.push_back("if resolvedRoot is not " + folder +
                       " and resolvedRoot does not start with (" + folder +
                       " & \"/\") then return \"ERROR:DESTINATION:" +
                       std::string(managedRecipes::sharingFolderRefused) + "\"");
    }
    // Each variant is submitted by itself and the first failure ends the script, though those
    // before it have already been handed over. A result that starts with "ERROR" counts as a
    // failure as well, while one that cannot be read as text counts as none. The count returned is
    // the number of selected variants, and the caller waits for that many files.
    body.insert(body.end(), {
                                "set resolvedRecipeName to (name of exportRecipe) as text",
                                "repeat with variantRef in selectedVariantList",
                                "    try",
                                "        set processResult to process variantRef recipe "
                                "resolvedRecipeName",
                                "        set processText to \"\"",
                                "        try",
                                "            set processText to processResult as text",
                                "        end try",
                                "        if processText starts with \"ERROR\" then return "
                                "\"ERROR:PROCESS:\" & processText",
                                "    on error errMsg",
                                "        return \"ERROR:PROCESS:\" & errMsg",
                                "    end try",
                                "end repeat",
                                "return \"OK\" & linefeed & ((count of selectedVariantList) as "
                                "text) & linefeed & documentName",
                            });
    Script script = detail::usingTermsScript(templates::exportSelectionWithManagedRecipe,
                                             bundleIdentifier, {}, body);
    script.arguments["exportFolder"] = folderPath;
    // This is the sub-folder the recipe really gets: for an AirDrop export it is "[Document
    // Name]", and the subfolderName passed in is not used.
    script.arguments["subfolderName"] = outputSubFolder;
    script.arguments["recipeName"] = recipeName;
    script.arguments["forReferenceFiles"] = forReferenceFiles;
    // Left out entirely when no document was asked for, so an absent argument differs from an
    // empty id.
    if (documentID) {
        script.arguments["documentID"] = *documentID;
    }
    return script;
}

}  // namespace scripts

}  // namespace lumora
