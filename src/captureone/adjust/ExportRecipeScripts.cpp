/*
 * Builds the AppleScript that collects the names of the current document's enabled recipes and
 * joins them into one line-separated reply, handed to tellApplicationScript together with the
 * template name and bundle identifier.
 */
#include "captureone/adjust/ExportRecipeScripts.h"

namespace lumora::scripts {

// The try inside the loop skips a recipe whose properties cannot be read, so one failure doesn't
// lose the rest. The text item delimiters are put back after the join because they outlive it.
Script enabledExportRecipeNamesScript(std::string_view bundleIdentifier) {
    return tellApplicationScript(
        templates::enabledExportRecipeNames, bundleIdentifier,
        {
            "    if (count of documents) is 0 then return \"ERROR:NO_DOCUMENT\"",
            "    try",
            "        set docRef to current document",
            "    on error",
            "        return \"ERROR:NO_DOCUMENT\"",
            "    end try",
            "    set enabledNames to {}",
            "    repeat with recipeRef in recipes of docRef",
            "        try",
            "            if enabled of recipeRef is true then",
            "                set recipeName to (name of recipeRef) as string",
            "                if recipeName is not \"\" then set end of enabledNames to recipeName",
            "            end if",
            "        end try",
            "    end repeat",
            "    set savedDelimiters to AppleScript's text item delimiters",
            "    set AppleScript's text item delimiters to linefeed",
            "    set joinedNames to enabledNames as string",
            "    set AppleScript's text item delimiters to savedDelimiters",
            "    return \"OK\" & linefeed & joinedNames",
        });
}

}  // namespace lumora::scripts
