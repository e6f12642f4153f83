/*
 * Builds the script that sets Capture One's capture done script to a file and returns the setting
 * as text, so the caller can compare the reply with the path it asked for.
 */
#include "captureone/CaptureDoneScripts.h"

namespace lumora::scripts {

Script registerCaptureDoneScriptScript(std::string_view bundleIdentifier,
                                       std::string_view scriptPath) {
    Script script;
    script.templateName = std::string(templates::registerCaptureDoneScript);
    script.arguments["bundleIdentifier"] = std::string(bundleIdentifier);
    // The argument keeps the raw path; only the copy inside the script text is escaped.
    script.arguments["scriptPath"] = std::string(scriptPath);
    script.text = joinedScriptLines({
        tellApplicationLine(bundleIdentifier),
        "    set capture done script to (POSIX file \"" + escapedForAppleScript(scriptPath) + "\")",
        "    return capture done script as text",
        "end tell",
    });
    return script;
}

}  // namespace lumora::scripts
