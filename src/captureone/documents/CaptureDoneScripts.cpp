/*
 * Builds the script that points Capture One at a capture-done file; its last line reads the
 * setting back, so CaptureDoneHook can take a reply that isn't blank as success.
 */
#include "captureone/documents/CaptureDoneScripts.h"

namespace lumora::scripts {

Script registerCaptureDoneScriptScript(std::string_view bundleIdentifier,
                                       std::string_view scriptPath) {
    Script script = tellApplicationScript(
        templates::registerCaptureDoneScript, bundleIdentifier,
        {
            "    set capture done script to (POSIX file " + appleScriptString(scriptPath) + ")",
            "    return capture done script as text",
        });
    script.arguments["scriptPath"] = std::string(scriptPath);
    return script;
}

}  // namespace lumora::scripts
