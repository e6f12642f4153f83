/*
 * Hands out the scripts built into the application, either singly through a lookup function or all
 * together as a map of copied strings.
 */
#include "scripter/ScripterResources.h"

namespace lumora {

ScripterResourceLookup embeddedScripterResources() {
    return [](std::string_view name) -> std::optional<ScripterResourceBytes> {
        if (auto bytes = embeddedScripterResource(name)) {
            return std::string(*bytes);
        }
        return std::nullopt;
    };
}

std::map<std::string, std::string, std::less<>> embeddedScripterScripts() {
    std::map<std::string, std::string, std::less<>> scripts;
    for (const auto name : scripterDefaultScriptNames) {
        // A name without built-in bytes still gets an entry, with an empty text.
        scripts.emplace(name, embeddedScripterResource(name).value_or(""));
    }
    scripts.emplace(scripterSupportScriptName,
                    embeddedScripterResource(scripterSupportScriptName).value_or(""));
    return scripts;
}

}  // namespace lumora
