/*
 * Trims text through the text helpers and turns an empty result into no value.
 */
#include "model/TrimmedText.h"

#include "text/Text.h"

namespace lumora {

std::optional<std::string> trimmedNonEmpty(std::string_view text) {
    auto trimmed = text::trimmedWhiteSpace(text);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return trimmed;
}

}  // namespace lumora
