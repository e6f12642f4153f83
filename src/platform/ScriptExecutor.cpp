/*
 * Reads a script's stored values back by name through one typed lookup; a missing name and a value
 * of another type both give none.
 */
#include "platform/ScriptExecutor.h"

namespace lumora::platform {

namespace {

template <typename T>
std::optional<T> argumentOf(const ScriptArguments& arguments, std::string_view name) {
    auto found = arguments.find(name);
    if (found == arguments.end()) {
        return std::nullopt;
    }
    // Matches the stored alternative exactly and converts nothing, so the integer 1 is not read as
    // a boolean.
    if (const T* value = std::get_if<T>(&found->second)) {
        return *value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Script::textArgument(std::string_view name) const {
    return argumentOf<std::string>(arguments, name);
}

std::optional<bool> Script::booleanArgument(std::string_view name) const {
    return argumentOf<bool>(arguments, name);
}

std::optional<std::int64_t> Script::integerArgument(std::string_view name) const {
    return argumentOf<std::int64_t>(arguments, name);
}

// Tries the integer first, so a stored 5 reads as 5.0; magnitudes above 2^53 may round. The
// reverse does not hold: integerArgument gives none for a stored 5.0.
std::optional<double> Script::numberArgument(std::string_view name) const {
    if (auto integer = integerArgument(name)) {
        return static_cast<double>(*integer);
    }
    return argumentOf<double>(arguments, name);
}

std::optional<std::vector<std::string>> Script::listArgument(std::string_view name) const {
    return argumentOf<std::vector<std::string>>(arguments, name);
}

}  // namespace lumora::platform
