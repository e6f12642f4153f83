/*
 * Compares the complete AppleScript for listing enabled export recipes with a literal, so a change
 * to the script, even in its indentation, must be made here too.
 */
#include <gtest/gtest.h>

#include "captureone/adjust/ExportRecipeScripts.h"

namespace lumora {
namespace {

TEST(ExportRecipeScriptsTests, EnabledExportRecipeNames) {
    const Script script = scripts::enabledExportRecipeNamesScript("com.captureone.captureone16");
    EXPECT_EQ(script.templateName, "enabledExportRecipeNames");
    EXPECT_EQ(script.textArgument("bundleIdentifier"), "com.captureone.captureone16");
    // Status and data share one reply: an ERROR code, or OK followed by one recipe name per line.
    // The inner try skips a recipe that cannot be read. The text item delimiters are restored
    // because they outlast the join. With no enabled recipe the reply is OK and a line break.
    EXPECT_EQ(
        script.text,
        "tell application id \"com.captureone.captureone16\"\n"
        "    if (count of documents) is 0 then return \"ERROR:NO_DOCUMENT\"\n"
        "    try\n"
        "        set docRef to current document\n"
        "    on error\n"
        "        return \"ERROR:NO_DOCUMENT\"\n"
        "    end try\n"
        "    set enabledNames to {}\n"
        "    repeat with recipeRef in recipes of docRef\n"
        "        try\n"
        "            if enabled of recipeRef is true then\n"
        "                set recipeName to (name of recipeRef) as string\n"
        "                if recipeName is not \"\" then set end of enabledNames to recipeName\n"
        "            end if\n"
        "        end try\n"
        "    end repeat\n"
        "    set savedDelimiters to AppleScript's text item delimiters\n"
        "    set AppleScript's text item delimiters to linefeed\n"
        "    set joinedNames to enabledNames as string\n"
        "    set AppleScript's text item delimiters to savedDelimiters\n"
        "    return \"OK\" & linefeed & joinedNames\n"
        "end tell");
}

}  // namespace
}  // namespace lumora
