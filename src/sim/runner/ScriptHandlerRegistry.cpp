/*
 * Builds the output, error text and exit status of a simulated script run, and keeps the handlers
 * by template name. Handlers are added first and looked up with find when a script arrives.
 */
#include "sim/runner/ScriptHandlerRegistry.h"

#include <fmt/format.h>

#include <cassert>

namespace lumora::sim {

SimulatedReply SimulatedReply::returning(std::string_view result) {
    return {std::string(result) + "\n", {}, 0};
}

SimulatedReply SimulatedReply::raising(std::string_view message, int errorNumber) {
    return {{}, fmt::format("execution error: {} ({})\n", message, errorNumber), 1};
}

SimulatedReply SimulatedReply::lost() {
    return {{}, {}, 0, true};
}

void ScriptHandlerRegistry::add(std::string templateName, ScriptHandler handler) {
    // emplace keeps the first handler when a name comes twice; with assertions disabled the second
    // is dropped silently.
    [[maybe_unused]] const bool added =
        handlers_.emplace(std::move(templateName), std::move(handler)).second;
    assert(added && "a template has one handler");
}

// The pointer stays valid while the registry lives, as adding to a map does not move its entries.
const ScriptHandler* ScriptHandlerRegistry::find(std::string_view templateName) const {
    auto found = handlers_.find(templateName);
    return found == handlers_.end() ? nullptr : &found->second;
}

std::vector<std::string> ScriptHandlerRegistry::templateNames() const {
    std::vector<std::string> names;
    for (const auto& [name, handler] : handlers_) {
        names.push_back(name);
    }
    return names;
}

}  // namespace lumora::sim
