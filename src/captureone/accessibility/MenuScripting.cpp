/*
 * Builds what is needed to reach the Save Style dialog by name: its menu path, the test for its
 * title, and the AppleScript that clicks a path through System Events. The click line is made
 * first and placed inside the script, so a path too short for a line gives no script either. The
 * script answers with short fixed words that the caller compares literally, so both sides must
 * change together.
 */
#include "captureone/accessibility/MenuScripting.h"

#include <algorithm>

#include "captureone/accessibility/CaptureOneInterfaceNames.h"
#include "captureone/runner/detail/ScriptReplyFields.h"
#include "text/Text.h"

namespace lumora {

const std::vector<std::string>& saveStyleMenuPath() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> path(captureone_names::saveCustomStyleMenuPath.begin(),
                                               captureone_names::saveCustomStyleMenuPath.end());
    return path;
}

bool isSaveStyleDialogTitle(const std::optional<std::string>& title) {
    // A missing title becomes blank text and matches none of the known titles. The whole title
    // must agree: " save as " matches, "Save As Copy" does not.
    const std::string folded = text::lowercased(text::trimmedWhiteSpace(title.value_or("")));
    return std::ranges::any_of(
        captureone_names::saveStyleDialogTitles,
        [&](std::string_view known) { return text::lowercased(known) == folded; });
}

std::optional<std::string> systemEventsMenuClickLine(const std::vector<std::string>& menuPath) {
    if (menuPath.size() < 2) {
        return std::nullopt;
    }
    std::string line = "click menu item " + detail::appleScriptString(menuPath.back());
    // AppleScript names the innermost item first, so the path is written backwards. A, B, C gives:
    // click menu item "C" of menu 1 of menu item "B" of menu 1 of menu bar item "A" of menu bar 1.
    // With two titles the index starts at 0 and the loop is skipped.
    for (std::size_t index = menuPath.size() - 2; index >= 1; --index) {
        line += " of menu 1 of menu item " + detail::appleScriptString(menuPath[index]);
    }
    line += " of menu 1 of menu bar item " + detail::appleScriptString(menuPath.front()) +
            " of menu bar 1";
    return line;
}

namespace scripts {

std::optional<Script> systemEventsMenuClickScript(std::string_view processName,
                                                  std::string_view bundleIdentifier,
                                                  const std::vector<std::string>& menuPath) {
    const auto clickLine = systemEventsMenuClickLine(menuPath);
    if (!clickLine) {
        return std::nullopt;
    }
    Script script;
    script.templateName = std::string(templates::systemEventsMenuClick);
    script.arguments["bundleIdentifier"] = std::string(bundleIdentifier);
    script.arguments["processName"] = std::string(processName);
    script.arguments["menuPath"] = menuPath;
    // The two checks come before the click so that each has its own answer, and the try block
    // turns a failing click into a reply instead of a script error.
    script.text = joinedScriptLines({
        "set appProcessName to " + detail::appleScriptString(processName),
        "",
        tellApplicationLine(bundleIdentifier),
        "    activate",
        "end tell",
        "delay 0.20",
        "",
        "tell application \"System Events\"",
        "    if UI elements enabled is false then return \"NO_ACCESSIBILITY\"",
        "    if not (exists process appProcessName) then return \"NO_PROCESS\"",
        "    tell process appProcessName",
        "        set frontmost to true",
        "        delay 0.12",
        "        try",
        "            " + *clickLine,
        "            return \"OK\"",
        "        on error errMsg",
        "            return \"MENU_FAILED:\" & errMsg",
        "        end try",
        "    end tell",
        "end tell",
    });
    return script;
}

}  // namespace scripts

}  // namespace lumora
